// Whether a help text names every key of a window: the shortcuts of its
// menus (Ctrl+Q) and its access keys (Alt+F for the File menu, Alt+I for a
// "Calculate &Ideal" button), each written as Qt writes it ("Ctrl+Shift+Z").
// Tests hold a program's keyboard help to the window it describes.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace common::test_support {

// Every shortcut of every item in the window's menus, submenus included.
QStringList menu_shortcuts(const QWidget& window);

// The access keys of the window's menu-bar menus and of its buttons, check
// boxes and labels that give the focus to a control.
QStringList access_keys(const QWidget& window);

// Those of keys that text does not name; a key counts as named only where it
// stands alone ("Alt+F" is not named by "Alt+F4").
QStringList keys_not_in_text(const QStringList& keys, const QString& text);

} // namespace common::test_support
