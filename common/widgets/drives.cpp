/*
 * Lists the roots of the mounted file systems, finds the root that holds a path, spells out the
 * folder chain from the root down and lists subfolders, all through QStorageInfo and QDir. Enter
 * in a folder list goes to the caller's open action through on_key.
 */
#include "common/widgets/drives.h"

#include "common/desktop.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QWidget>

namespace common {

QStringList drive_roots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots << volume.rootPath();
    // Two volumes can report the same root, so duplicates are dropped before sorting. The system
    // root is then put first if no volume reported it.
    roots.removeDuplicates();
    roots.sort();
    if (!roots.contains(QDir::rootPath()))
        roots.prepend(QDir::rootPath());
    return roots;
}

QString drive_of(const QString& path)
{
    QStorageInfo storage(path);
    const QString root = storage.isValid() ? storage.rootPath() : QString();
    return root.isEmpty() ? QDir::rootPath() : root;
}

QStringList folders_down_to(const QString& folder)
{
    QStringList chain;
    for (QDir dir(folder);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    return chain;
}

QStringList subfolders(const QString& folder, QDir::Filters extra)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | extra, QDir::Name);
}

void open_folders_on_enter(QWidget* folder_list, std::function<void()> open_current)
{
    on_key(folder_list, { Qt::Key_Return, Qt::Key_Enter }, KeyModifiers::Any, std::move(open_current));
}

} // namespace common
