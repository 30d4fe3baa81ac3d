// The File menu items of a calculator that keeps its designs in files (see
// design_file.h): New, Open..., Save, Save As... and Recent. It asks for file
// names, reads and writes the files and shows what went wrong; the window
// gives the texts of its fields and takes them back. The window's title names
// the open file.
#pragma once

#include "common/design_file.h"
#include "common/widgets/recent_files.h"

#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace common {

struct DesignFileRules {
    DesignKind kind;
    QString suffix; // "zrv", without the dot
    QString description; // "zarvel designs", for the file dialogs
    QString title; // the window's own title
};

class DesignFiles {
public:
    // What the window gives: the texts to save, taking texts back from an
    // opened file, emptying its fields for File > New.
    struct Fields {
        std::function<DesignValues()> texts;
        std::function<void(const DesignValues&)> set_texts;
        std::function<void()> clear;
    };
    // Asks for a file name to open or save (suggested is a name to start
    // from); an empty answer cancels. The file dialogs unless a test sets
    // another.
    using PathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;

    // Adds file_new, file_open, file_save, file_save_as and file_recent to file.
    DesignFiles(QWidget& window, QMenu& file, DesignFileRules rules, Fields fields);

    void set_choosers(PathChooser open, PathChooser save);
    // Opens the design at path; false, after a message, when it cannot.
    bool open(const QString& path);
    // Saves the fields at path; false, after a message, when it cannot.
    bool save_as(const QString& path);
    void new_design();
    const QString& current_path() const { return m_path; }
    RecentFiles& recent() { return *m_recent; }
    const RecentFiles& recent() const { return *m_recent; }

private:
    void open_clicked();
    void save_clicked();
    void save_as_clicked();
    void set_current(const QString& path);
    QString dialog_filter() const;

    QWidget& m_window;
    DesignFileRules m_rules;
    Fields m_fields;
    QString m_path;
    PathChooser m_choose_open;
    PathChooser m_choose_save;
    std::unique_ptr<RecentFiles> m_recent;
};

} // namespace common
