// Factories for the plain controls every window builds: a named label with
// its look, a named field, a named button and a rule. They set what the
// windows share (objectName, accessible name, font, wrapping); sizes, order
// and what a control does stay with the window.
#pragma once

#include <QString>
#include <Qt>
#include <initializer_list>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace common {

// How a label's text looks. The font follows the window's unless a field
// here changes it.
struct LabelLook {
    qreal points { 0 }; // the size in points; 0 keeps the window's
    qreal larger_by { 0 }; // points more (or fewer) than the size above
    bool bold { false };
    bool italic { false };
    bool wrap { false };
    bool plain { false }; // shows "<b>" as written rather than as markup
    Qt::Alignment alignment {};
};

QLabel* make_label(QWidget* parent, const QString& name, const QString& text, const LabelLook& look = {});
// A one-line field whose accessible name is its caption.
QLineEdit* make_field(QWidget* parent, const QString& name, const QString& caption);
// A push button with its caption (access-key marker and all) and the caption
// without the marker as its accessible name.
QPushButton* make_button(QWidget* parent, const QString& name, const QString& caption);
// A row of buttons at the right of the window, in the order given.
QHBoxLayout* make_button_row(std::initializer_list<QPushButton*> buttons);
// A sunken line across (Qt::Horizontal) or down (Qt::Vertical) the window.
QFrame* make_rule(QWidget* parent, const QString& name, Qt::Orientation orientation);

} // namespace common
