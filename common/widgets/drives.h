// What the drive, folder and file lists of a picker window show: the drives
// (mounted file systems), the drive that holds a folder, the way down from
// the drive to a folder and the folders inside it. The windows lay out and
// name the lists; this only reads the file system.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace common {

// The root folders of the mounted file systems that are folders (a file
// mounted on its own is no drive), sorted, "/" always first.
QStringList drive_roots();

// The root of the mounted file system that holds path; "/" when none does.
QString drive_of(const QString& path);

// The folder's ancestors from the root down, the folder itself last.
QStringList folders_down_to(const QString& folder);

// The folders inside folder, by name; hidden ones only with QDir::Hidden in extra.
QStringList subfolders(const QString& folder, QDir::Filters extra = {});

} // namespace common
