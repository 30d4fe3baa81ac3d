#include "transformer/help_window.h"

#include "common/widgets/text_window.h"
#include "transformer/close_button.h"
#include "transformer/help_text.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace transformer {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Transformer Help"));

    auto* layout = new QVBoxLayout(this);
    m_text = common::add_text_field(
        this, layout, QStringLiteral("Help text"), help_text(), common::TextAccess::ReadOnly);
    close_on_escape(this);
    setTabOrder(m_text, add_close_button(this, layout));
    resize(600, 460);
}

} // namespace transformer
