// Edit > Undo and Redo for what the program writes into its fields: a
// calculation, a snap, a file opened, a design chosen elsewhere. Each such
// change is one step. Undoing a step puts back what the fields held before
// it, except in a field the user has typed into since: the user's text is
// never thrown away, there or on Redo.
//
// Typing has its own undo inside each field. Ctrl+Z in a field first undoes
// the typing there; once the field has nothing of its own left to undo, the
// same keys undo the program's last step.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QUndoStack;

namespace common {

class FieldUndo final : public QObject {
public:
    // Everything a step may change beyond the fields' texts (a setting, the
    // values asked for) goes through `extra`: `read` gives it as texts,
    // `write` puts such texts back. Without it only the fields are kept.
    struct Extra {
        std::function<QStringList()> read;
        std::function<void(const QStringList&)> write;
    };

    FieldUndo(QObject* owner, std::vector<QLineEdit*> fields, Extra extra = {});

    // Runs `change` and keeps it as one step called `what` ("Snap to E24")
    // when it changed anything.
    void record(const QString& what, const std::function<void()>& change);

    // Adds Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z, Ctrl+Y) to `menu`, named
    // "edit_undo" and "edit_redo"; their captions name the step.
    void add_actions(QMenu& menu);

    QUndoStack& stack() { return *m_stack; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State {
        QStringList texts;
        QStringList extra;
    };
    State read_state() const;
    // Moves the fields from `from` to `to`, leaving alone every field whose
    // text is no longer what `from` says.
    void move_state(const State& from, const State& to);

    class Step;
    std::vector<QLineEdit*> m_fields;
    Extra m_extra;
    QUndoStack* m_stack;
};

} // namespace common
