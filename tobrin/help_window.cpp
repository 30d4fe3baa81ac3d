#include "tobrin/help_window.h"

#include "common/widgets/text_window.h"
#include "tobrin/quick_help.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tobrin {

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("tobrin - Quick Help");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    m_help_text
        = common::add_text_field(this, layout, "Quick Help", quick_help_text(), common::TextAccess::ReadOnly);
    m_ok_button = common::add_button_row(this, layout, "Command1", "&Ok");
    m_ok_button->setDefault(true);
    connect(m_ok_button, &QPushButton::clicked, this, &HelpWindow::ok_clicked);
    resize(446, 396);
}

void HelpWindow::ok_clicked() { hide(); }

void HelpWindow::reject() { ok_clicked(); }

} // namespace tobrin
