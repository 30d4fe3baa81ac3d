// What a window manager reads of a window on X11: the properties Qt's xcb
// platform sets, read back through xprop as any other X client sees them.
// Tests that need it run under Xvfb (the _x11 runs of suite_add_x11_run).
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace common::test_support {

// Whether windows are real X11 windows here (the xcb platform).
bool on_x11();

// The window's WM_TRANSIENT_FOR and _NET_WM_WINDOW_TYPE as xprop shows them:
// "" when the property is not set, "xprop failed: ..." when it cannot be read.
struct WindowManagerHints {
    QString transient_for;
    QString window_type;
};
WindowManagerHints window_manager_hints(QWidget& window);

// What keeps the window from being a side window as a window manager sees it
// (a normal window, transient for no window), one entry a fault after the
// window's objectName; empty when there is none.
QStringList side_window_faults(QWidget& window);

} // namespace common::test_support
