// Help that follows the keyboard as it follows the mouse: a hook that runs
// when the keyboard brings the focus to a control. What to show is the
// caller's.
#pragma once

#include <QWidget>
#include <functional>

namespace common {

// Calls handler when the keyboard brings the focus to target (Tab, Shift+Tab
// or an access key); focus given by a click or by the window's activation
// does not call it, so a window opens with its help line as it was.
void on_keyboard_focus(QWidget* target, std::function<void()> handler);

} // namespace common
