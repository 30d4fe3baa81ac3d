// What the drive, folder and file lists of a picker window show: the drives
// (mounted file systems), the drive that holds a folder, the way down from
// the drive to a folder and the folders inside it; and Enter in the folder
// list. The windows lay out and name the lists and decide what a choice does.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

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

// Enter (or Return) in the folder list calls open_current, to open the folder
// under the cursor, and does no more: the window's default button waits
// until a file is chosen.
void open_folders_on_enter(QWidget* folder_list, std::function<void()> open_current);

} // namespace common
