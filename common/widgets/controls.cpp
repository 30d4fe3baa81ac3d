/*
 * Creates labels, fields, buttons, button rows and rules, each widget with the parent passed in,
 * which under Qt owns and deletes it.
 */
#include "common/widgets/controls.h"

#include "common/desktop.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace common {

QLabel* make_label(QWidget* parent, const QString& name, const QString& text, const LabelLook& look)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // The font is touched only when some look field asks for it; then bold and italic are both set
    // as given, so a false clears a bold or italic the window's font had.
    if (look.points > 0 || look.larger_by != 0 || look.bold || look.italic) {
        QFont font = label->font();
        if (look.points > 0)
            font.setPointSizeF(look.points);
        // Added after points, so points 10 with larger_by 2 gives 12; without points it adds to
        // the window's own size.
        if (look.larger_by != 0)
            font.setPointSizeF(font.pointSizeF() + look.larger_by);
        font.setBold(look.bold);
        font.setItalic(look.italic);
        label->setFont(font);
    }
    if (look.wrap)
        label->setWordWrap(true);
    if (look.plain)
        label->setTextFormat(Qt::PlainText);
    if (look.alignment)
        label->setAlignment(look.alignment);
    return label;
}

QLineEdit* make_field(QWidget* parent, const QString& name, const QString& caption)
{
    auto* field = new QLineEdit(parent);
    name_control(field, name, caption);
    return field;
}

QPushButton* make_button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    name_control(button, name, caption);
    return button;
}

QHBoxLayout* make_button_row(std::initializer_list<QPushButton*> buttons)
{
    // Made without a parent: the caller must add it to a layout, which then owns it. The leading
    // stretch pushes the buttons to the right.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

QFrame* make_rule(QWidget* parent, const QString& name, Qt::Orientation orientation)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace common
