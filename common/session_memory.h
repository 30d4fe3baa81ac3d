// What a program keeps of its last session, per user, through QSettings in
// $XDG_CONFIG_HOME/vandra/PROGRAM.conf: the main window's place and size, the
// texts of the fields the user typed and the recent files. A settings file
// that cannot be read is set aside under another name and the program starts
// as on its first day, saying so once. Which fields a window keeps and what a
// recent file opens are the window's business (RememberedWindow).
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
class QSettings;
class QWidget;

namespace common {

// Field texts by the field's objectName.
using FieldTexts = std::vector<std::pair<QString, QString>>;

// How many files File > Recent lists.
inline constexpr qsizetype recent_file_limit = 8;

// The parts of a main window kept besides its place; each window overrides
// those it has.
class RememberedWindow {
public:
    virtual ~RememberedWindow() = default;
    virtual FieldTexts typed_fields() const { return {}; }
    virtual void restore_fields(const FieldTexts&) { }
    virtual QStringList recent_files() const { return {}; }
    virtual void set_recent_files(const QStringList&) { }
};

enum class SessionStart { Restore, Fresh };

struct CommandLineOutcome;
// A fresh start when the command line asked for one (fresh_option), a
// restored one otherwise.
SessionStart session_start(const CommandLineOutcome& read);

class SessionMemory {
public:
    // The program's settings in the user's config folder.
    SessionMemory(const QString& program, SessionStart start);
    // The settings in the file at path.
    SessionMemory(const QString& program, const QString& path, SessionStart start);
    ~SessionMemory();
    SessionMemory(const SessionMemory&) = delete;
    SessionMemory& operator=(const SessionMemory&) = delete;

    static QString settings_path(const QString& program);
    const QString& path() const { return m_path; }
    // Why the settings file was set aside; empty when nothing was wrong.
    const QString& problem() const { return m_problem; }

    // Gives window its last place and size (moved onto a screen when it lies
    // off them all) and remembered its fields and recent files. Does nothing
    // for a fresh start.
    void restore(QWidget& window, RememberedWindow* remembered) const;
    // Writes the window's place and its remembered parts; false when the
    // settings could not be written.
    bool keep(const QWidget& window, const RememberedWindow* remembered);
    // Shows problem(), if any, in a message box over window.
    void report_problem(QWidget* window) const;

private:
    void set_aside(const QString& reason);

    QString m_program;
    QString m_path;
    SessionStart m_start { SessionStart::Restore };
    QString m_problem;
    bool m_writable { true };
    std::unique_ptr<QSettings> m_settings;
};

// Where a window whose frame was at window goes: where it was while a strip
// of its top edge, where the title bar is, lies on one of the screens (their
// available areas); otherwise onto the screen nearest to it, shrunk to fit.
QRect place_on_screen(const QRect& window, const QList<QRect>& screens);

// The texts of fields, by objectName, and back into the fields of window
// that have those names; names not among fields are left alone.
FieldTexts field_texts(const QList<QLineEdit*>& fields);
void restore_field_texts(const QList<QLineEdit*>& fields, const FieldTexts& texts);

// Restores window, shows it, reports a settings file set aside, runs then
// (opening a file named on the command line, say), runs the program and
// keeps the session when it ends. Returns the exit status.
int run_remembered(
    QWidget& window, RememberedWindow* remembered, SessionMemory& memory, std::function<void()> then = {});

} // namespace common
