#include "common/widgets/text_window.h"

#include "common/desktop.h"
#include "common/widgets/controls.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace common {

QPlainTextEdit* add_text_field(
    QWidget* window, QBoxLayout* layout, const QString& caption, std::string_view text, TextAccess access)
{
    auto* field = new QPlainTextEdit(window);
    name_control(field, QStringLiteral("Text1"), caption);
    if (access == TextAccess::ReadOnly) {
        field->setReadOnly(true);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The document keeps one paragraph per line; CR LF would count as two.
    field->setPlainText(to_qt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    field->moveCursor(QTextCursor::Start);
    layout->addWidget(field, 1);
    return field;
}

QPushButton* add_button_row(QWidget* window, QBoxLayout* layout, const QString& name, const QString& caption)
{
    auto* button = make_button(window, name, caption);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    layout->addLayout(row);
    return button;
}

} // namespace common
