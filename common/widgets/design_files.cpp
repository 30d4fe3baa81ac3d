/*
 * Connects a window's File menu to loading and saving one design: the New, Open, Save and Save As
 * items and the recent-files list call the handlers here, which move texts between the fields and
 * design files and report failures in a message box. m_path holds the absolute path of the design
 * shown, empty for a new one; set_current keeps the window title in step with it, and Save falls
 * back to Save As while it is empty. Choosers given to set_choosers stand in for the file dialogs.
 */
#include "common/widgets/design_files.h"

#include "common/desktop.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace common {

DesignFiles::DesignFiles(QWidget& window, QMenu& file, DesignFileRules rules, Fields fields)
    : m_window(window)
    , m_rules(std::move(rules))
    , m_fields(std::move(fields))
{
    auto add = [&](const char* name, const QString& caption, QKeySequence keys, auto handler) {
        // With the window as context, an item's handler is disconnected once the window is
        // destroyed.
        QAction* item = file.addAction(caption, &window, handler);
        item->setObjectName(name);
        // The same keys on every desktop, whatever its own bindings say.
        item->setShortcut(keys);
        return item;
    };
    add("file_new", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { new_design(); });
    add("file_open", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { open_clicked(); });
    add("file_save", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save_clicked(); });
    add("file_save_as", QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { save_as_clicked(); });
    m_recent = std::make_unique<RecentFiles>(window, file, [this](const QString& path) { open(path); });
}

void DesignFiles::set_choosers(PathChooser open, PathChooser save)
{
    m_choose_open = std::move(open);
    m_choose_save = std::move(save);
}

QString DesignFiles::dialog_filter() const
{
    // A description of Designs and a suffix of dsn give "Designs (*.dsn);;All files (*)".
    return QStringLiteral("%1 (*.%2);;All files (*)").arg(m_rules.description, m_rules.suffix);
}

void DesignFiles::set_current(const QString& path)
{
    m_path = path;
    m_window.setWindowTitle(
        path.isEmpty() ? m_rules.title : m_rules.title + QStringLiteral(" - ") + QFileInfo(path).fileName());
}

void DesignFiles::new_design()
{
    m_fields.clear();
    set_current({});
}

bool DesignFiles::open(const QString& path)
{
    DesignOutcome loaded = load_design(to_text(path), m_rules.kind);
    if (!loaded.ok()) {
        // The fields keep what they held.
        show_message(&m_window, to_qt(loaded.message), m_rules.title);
        return false;
    }
    m_fields.set_texts(loaded.values);
    // Stored absolute, so a later Save reaches the same file even after the current folder
    // changes.
    set_current(QFileInfo(path).absoluteFilePath());
    m_recent->add(path);
    return true;
}

bool DesignFiles::save_as(const QString& path)
{
    auto saved = save_design(to_text(path), m_rules.kind, m_fields.texts());
    if (!saved.ok()) {
        show_message(&m_window,
            QStringLiteral("The design could not be saved as %1. ").arg(path) + to_qt(saved.message)
                + QStringLiteral(" A file already there is as it was."),
            m_rules.title);
        return false;
    }
    // From here on, Save writes to this path without asking.
    set_current(QFileInfo(path).absoluteFilePath());
    m_recent->add(path);
    return true;
}

void DesignFiles::open_clicked()
{
    // Starts in the folder of the design shown, or in the process's current folder for a new one;
    // an empty answer from a chooser or the dialog means cancel, and nothing is opened.
    const QString start = m_path.isEmpty() ? QDir::currentPath() : QFileInfo(m_path).absolutePath();
    const QString path = m_choose_open
        ? m_choose_open(&m_window, start)
        : QFileDialog::getOpenFileName(&m_window, QStringLiteral("Open Design"), start, dialog_filter());
    if (!path.isEmpty())
        open(path);
}

void DesignFiles::save_clicked()
{
    if (m_path.isEmpty())
        save_as_clicked();
    else
        save_as(m_path);
}

void DesignFiles::save_as_clicked()
{
    const QString suggested
        = m_path.isEmpty() ? QDir::current().filePath(QStringLiteral("design.") + m_rules.suffix) : m_path;
    const QString path = m_choose_save ? m_choose_save(&m_window, suggested) : [&] {
        QFileDialog dialog(&m_window, QStringLiteral("Save Design As"), suggested, dialog_filter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog appends the suffix when the name typed has none.
        dialog.setDefaultSuffix(m_rules.suffix);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }();
    if (!path.isEmpty())
        save_as(path);
}

} // namespace common
