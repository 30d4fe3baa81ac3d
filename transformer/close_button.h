// The "&Close" button the help and diagram windows share: alone at the right
// of a row at the foot of the window, it closes (and so destroys) its window.
// It is no default button, so Enter in the window's other controls does not close it.
#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

namespace transformer {

QPushButton* add_close_button(QWidget* window, QBoxLayout* layout);

// Esc closes a side window that is a window of its own, as it closes a dialog.
void close_on_escape(QWidget* window);

} // namespace transformer
