#include "tobrin/folder_lock.h"

#include <QDir>

namespace tobrin {

std::optional<QString> take_folder_lock(QLockFile& lock)
{
    // Held for the program's whole life: only a lock whose process has
    // ended is stale, never one that is merely old.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return std::nullopt;
    const QString folder = QDir::toNativeSeparators(QDir::currentPath());
    if (lock.error() == QLockFile::LockFailedError) {
        return QString("tobrin already runs in %1 and starts the jobs of its tobrin.ini.\r\n"
                       "This second tobrin ends without starting any job.")
            .arg(folder);
    }
    return QString(
        "tobrin cannot make its lock file %1 in %2, so it cannot make sure that it is the only tobrin there.\r\nIt needs a folder it may write to, for its jobs and its log; this tobrin ends without starting any job.")
        .arg(lock_file_name, folder);
}

} // namespace tobrin
