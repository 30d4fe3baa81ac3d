#include "common/testing/accessible_text.h"

#include "common/desktop.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QTextDocument>

namespace common::test_support {

namespace {

// The text a label shows, as the eye reads it: a rich text without its
// markup, a buddy's mnemonic without its marker, runs of blanks as one.
QString shown_text(const QLabel& label)
{
    QString text = label.text();
    if (label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    if (label.buddy() != nullptr)
        text = common::caption_without_markers(text);
    return text.simplified();
}

// What the tree exposes of each widget it reaches, name and value together.
// Items without an object of their own (a table's cells) hold no labels, so
// the walk does not enter them.
void walk(QAccessibleInterface* node, QHash<const QObject*, QString>& read, int depth)
{
    if (node == nullptr || !node->isValid() || depth > 64)
        return;
    const QObject* object = node->object();
    if (object == nullptr || read.contains(object))
        return;
    read.insert(object, (node->text(QAccessible::Name) + '\n' + node->text(QAccessible::Value)).simplified());
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), read, depth + 1);
}

} // namespace

QStringList unreadable_label_texts(QWidget& window)
{
    QHash<const QObject*, QString> read;
    walk(QAccessible::queryAccessibleInterface(&window), read, 0);
    QList<QLabel*> labels = window.findChildren<QLabel*>();
    if (auto* label = qobject_cast<QLabel*>(&window))
        labels.prepend(label);
    QStringList unreadable;
    for (QLabel* label : labels) {
        // A label of a window of its own (a dialog that has this window as
        // its parent) is read with that window.
        if (label->window() != &window || (!label->isVisibleTo(&window) && label != &window))
            continue;
        QString text = shown_text(*label);
        if (text.isEmpty())
            continue;
        auto found = read.constFind(label);
        if (found == read.constEnd() || !found->contains(text))
            unreadable << QStringLiteral("%1: %2").arg(label->objectName(), text);
    }
    return unreadable;
}

QStringList unreadable_label_texts_of_open_windows()
{
    QStringList unreadable;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            for (const QString& entry : unreadable_label_texts(*window))
                unreadable << QStringLiteral("%1 / %2").arg(window->objectName(), entry);
    return unreadable;
}

} // namespace common::test_support
