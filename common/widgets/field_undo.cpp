/*
 * Keeps changes the program makes to a set of line edits as undoable steps on a QUndoStack. record
 * snapshots every field's text and the extra texts before and after the change, and pushes a Step
 * only when the two snapshots differ. Step then swaps between the snapshots through move_state on
 * undo and redo. An event filter on each field lets Ctrl+Z and Ctrl+Y pass on to the Edit menu
 * once the field's own typing history is used up.
 */
#include "common/widgets/field_undo.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QUndoStack>
#include <utility>

namespace common {

class FieldUndo::Step final : public QUndoCommand {
public:
    Step(FieldUndo& owner, const QString& what, State before, State after)
        : QUndoCommand(what)
        , m_owner(owner)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }

    void undo() override { m_owner.move_state(m_after, m_before); }

    void redo() override
    {
        // The change itself has already been made when the step is pushed.
        if (m_done_once)
            m_owner.move_state(m_before, m_after);
        m_done_once = true;
    }

private:
    FieldUndo& m_owner;
    State m_before;
    State m_after;
    bool m_done_once { false };
};

FieldUndo::FieldUndo(QObject* owner, std::vector<QLineEdit*> fields, Extra extra)
    : QObject(owner)
    , m_fields(std::move(fields))
    , m_extra(std::move(extra))
    , m_stack(new QUndoStack(this))
{
    // Every field gets the filter, so the shortcut hand-off in eventFilter covers each of them.
    for (QLineEdit* field : m_fields)
        field->installEventFilter(this);
}

FieldUndo::State FieldUndo::read_state() const
{
    State state;
    for (const QLineEdit* field : m_fields)
        state.texts.append(field->text());
    if (m_extra.read)
        state.extra = m_extra.read();
    return state;
}

void FieldUndo::move_state(const State& from, const State& to)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const auto index = static_cast<qsizetype>(i);
        // A field that no longer holds from's text has been typed into since, so it keeps the
        // user's text. For example, undoing a snap from 10k to 12k resets only a field that still
        // reads 12k.
        if (m_fields[i]->text() == from.texts.at(index))
            m_fields[i]->setText(to.texts.at(index));
    }
    if (m_extra.write && from.extra != to.extra)
        m_extra.write(to.extra);
}

void FieldUndo::record(const QString& what, const std::function<void()>& change)
{
    State before = read_state();
    change();
    State after = read_state();
    if (before.texts != after.texts || before.extra != after.extra)
        m_stack->push(new Step(*this, what, std::move(before), std::move(after)));
}

void FieldUndo::add_actions(QMenu& menu)
{
    QAction* undo = m_stack->createUndoAction(&menu, "&Undo");
    undo->setObjectName("edit_undo");
    undo->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Z) });
    QAction* redo = m_stack->createRedoAction(&menu, "&Redo");
    redo->setObjectName("edit_redo");
    redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    menu.addAction(undo);
    menu.addAction(redo);
}

bool FieldUndo::eventFilter(QObject* watched, QEvent* event)
{
    // A field claims Ctrl+Z and Ctrl+Y for its own typing. Once it has
    // nothing to undo (or redo), the keys go on to the window's Edit menu.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* field = static_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Filtering the override out stops the field from claiming the key, so the menu action's
        // shortcut fires instead.
        if ((key->matches(QKeySequence::Undo) && !field->isUndoAvailable())
            || (key->matches(QKeySequence::Redo) && !field->isRedoAvailable()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace common
