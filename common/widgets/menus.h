// Menus and their items, built the same way in every window: each menu and
// item carries an objectName that tests and scripts find it by, and an item
// runs its handler when triggered.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <utility>

namespace common {

// Adds a menu named `name` to the bar, with its caption ("&File").
inline QMenu* add_menu(QMenuBar& bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar.addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

// A submenu of `parent`; the submenu and the item that opens it share the name.
inline QMenu* add_submenu(QMenu& parent, const QString& name, const QString& caption)
{
    QMenu* menu = parent.addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// Adds an item that calls `handler` (any callable, or a member function of
// `context`) while `context` lives. A checkable item's handler may take the
// new state as a bool.
template <typename Context, typename Handler>
QAction* add_item(QMenu& menu, const QString& name, const QString& caption, Context* context,
    Handler&& handler, const QKeySequence& shortcut = {})
{
    QAction* item = menu.addAction(caption);
    item->setObjectName(name);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    QObject::connect(item, &QAction::triggered, context, std::forward<Handler>(handler));
    return item;
}

} // namespace common
