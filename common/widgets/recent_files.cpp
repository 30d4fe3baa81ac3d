/*
 * Keeps the recent-file list as absolute paths, newest first, and mirrors it in a Recent submenu
 * that is rebuilt after each change. Choosing an entry opens it through the given callback, or
 * drops it from the list when the file has gone.
 */
#include "common/widgets/recent_files.h"

#include "common/desktop.h"
#include "common/session_memory.h"

#include <QFileInfo>
#include <QMenu>

namespace common {

QStringList with_recent(QStringList files, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    // A path that is already listed moves to the front and appears once. With [a, b], adding b
    // gives [b, a], cut to recent_file_limit entries.
    return files.mid(0, recent_file_limit);
}

RecentFiles::RecentFiles(QWidget& window, QMenu& file, std::function<void(const QString&)> open)
    : m_window(window)
    , m_open(std::move(open))
{
    m_menu = file.addMenu(QStringLiteral("&Recent"));
    m_menu->setObjectName("file_recent");
    m_menu->menuAction()->setObjectName("file_recent");
    rebuild();
}

void RecentFiles::add(const QString& path)
{
    m_files = with_recent(m_files, path);
    rebuild();
}

void RecentFiles::set_files(const QStringList& files)
{
    m_files.clear();
    // Adding from the back puts the first given entry on top, so the stored order is kept, and
    // empty entries are skipped.
    for (auto file = files.crbegin(); file != files.crend(); ++file)
        if (!file->isEmpty())
            m_files = with_recent(m_files, *file);
    rebuild();
}

void RecentFiles::rebuild()
{
    m_menu->clear();
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        const QString path = m_files[i];
        // "&1 filter.zrv  (/home/me/designs)": the name first, the folder to tell like names apart.
        QString caption = QStringLiteral("&%1 %2  (%3)")
                              .arg(i + 1)
                              .arg(QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&")),
                                  QFileInfo(path).absolutePath().replace(u'&', QStringLiteral("&&")));
        QAction* item = m_menu->addAction(caption, [this, path] { choose(path); });
        item->setObjectName(QStringLiteral("file_recent_%1").arg(i + 1));
        item->setToolTip(path);
    }
    // An empty list leaves Recent greyed out rather than opening to nothing.
    m_menu->setEnabled(!m_files.isEmpty());
}

void RecentFiles::choose(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        m_files.removeAll(path);
        rebuild();
        show_message(&m_window,
            QStringLiteral("The file %1 is no longer there, so it has been removed from the recent files.")
                .arg(path));
        return;
    }
    m_open(path);
}

} // namespace common
