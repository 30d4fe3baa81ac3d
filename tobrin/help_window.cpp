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
    m_text1 = common::add_text_field(
        this, layout, "Quick Help", quick_help_text(), common::TextAccess::ReadOnly);
    m_command1 = common::add_button_row(this, layout, "Command1", "&Ok");
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &HelpWindow::command1_click);
    resize(446, 396);
}

void HelpWindow::command1_click() { hide(); }

void HelpWindow::reject() { command1_click(); }

} // namespace tobrin
