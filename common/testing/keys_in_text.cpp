/*
 * Collects the keys a window offers: menu shortcuts from every menu bar and its submenus, and the
 * access keys of menu titles, buttons and labels with a buddy. Each key is kept once, as portable
 * key text. keys_not_in_text then lists the keys a given text never names on their own.
 */
#include "common/testing/keys_in_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace common::test_support {

namespace {

void add_once(QStringList& keys, const QKeySequence& key)
{
    // PortableText spells a key the same way on every platform, as in "Ctrl+S"; an empty sequence
    // and a key already listed are skipped.
    const QString text = key.toString(QKeySequence::PortableText);
    if (!text.isEmpty() && !keys.contains(text))
        keys << text;
}

void add_menu_shortcuts(const QMenu& menu, QStringList& keys)
{
    for (QAction* item : menu.actions()) {
        for (const QKeySequence& key : item->shortcuts())
            add_once(keys, key);
        // Follows submenus recursively, so their shortcuts join the list.
        if (item->menu() != nullptr)
            add_menu_shortcuts(*item->menu(), keys);
    }
}

} // namespace

QStringList menu_shortcuts(const QWidget& window)
{
    QStringList keys;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (QAction* menu : bar->actions())
            if (menu->menu() != nullptr)
                add_menu_shortcuts(*menu->menu(), keys);
    return keys;
}

QStringList access_keys(const QWidget& window)
{
    QStringList keys;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (QAction* menu : bar->actions())
            add_once(keys, QKeySequence::mnemonic(menu->text()));
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->window() == &window)
            add_once(keys, QKeySequence::mnemonic(button->text()));
    // Only a label with a buddy has an access key that moves focus, so other labels are skipped.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->window() == &window && label->buddy() != nullptr)
            add_once(keys, QKeySequence::mnemonic(label->text()));
    return keys;
}

QStringList keys_not_in_text(const QStringList& keys, const QString& text)
{
    QStringList missing;
    for (const QString& key : keys) {
        // The key must stand alone: a letter, digit, underscore or plus next to it breaks the
        // match, so "Ctrl+S" is not found inside "Ctrl+Shift+S", and "Alt+F" is not found inside
        // "Ctrl+Alt+F".
        const QRegularExpression alone(
            QStringLiteral("(^|[^\\w+])%1($|[^\\w+])").arg(QRegularExpression::escape(key)));
        if (!alone.match(text).hasMatch())
            missing << key;
    }
    return missing;
}

} // namespace common::test_support
