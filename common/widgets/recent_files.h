// File > Recent: the last files a window opened or saved, newest first, as a
// submenu of its File menu. Choosing one hands it to the window to open; a
// file that is no longer there is removed from the list with a message
// instead. Keeping the list between sessions is SessionMemory's business.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

namespace common {

// files with path (made absolute) first and only once, at most
// recent_file_limit long.
QStringList with_recent(QStringList files, const QString& path);

class RecentFiles {
public:
    // Adds the submenu "&Recent" (objectName "file_recent") to file; its
    // items are "file_recent_1" and on. open gets a chosen file that exists.
    RecentFiles(QWidget& window, QMenu& file, std::function<void(const QString&)> open);

    void add(const QString& path);
    const QStringList& files() const { return m_files; }
    void set_files(const QStringList& files);
    QMenu* menu() const { return m_menu; }

private:
    void rebuild();
    void choose(const QString& path);

    QWidget& m_window;
    QMenu* m_menu { nullptr };
    QStringList m_files;
    std::function<void(const QString&)> m_open;
};

} // namespace common
