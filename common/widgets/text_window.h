// The parts of a text window (a help text, a reference list): the scrolling
// text field Text1 that fills the window, and the row at its foot with the
// one button that closes or hides it. The window decides its own title,
// flags and what the button and Esc do.
#pragma once

#include <QString>
#include <string_view>

class QBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace common {

enum class TextAccess { ReadOnly, Editable };

// Text1 under window, added to layout so that it takes the spare height: the
// text (paragraphs ended by CR LF or LF) with the cursor at its start, a
// vertical scroll bar always shown, and caption as its accessible name. A
// read-only text can still be selected with the mouse and the keyboard.
QPlainTextEdit* add_text_field(
    QWidget* window, QBoxLayout* layout, const QString& caption, std::string_view text, TextAccess access);

// A button alone at the right of a new row at the foot of layout.
QPushButton* add_button_row(QWidget* window, QBoxLayout* layout, const QString& name, const QString& caption);

} // namespace common
