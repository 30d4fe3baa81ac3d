// How the desktop knows each program of the suite: one desktop file id names
// its menu entry, its icon and its metainfo, and the icon drawn for the menu
// is compiled in as the windows' icon too. The files themselves are installed
// by the build; this only names them.
#pragma once

#include <QIcon>
#include <QString>

namespace common {

// "au.com.vandra.zarvel" for "zarvel".
QString desktop_file_id(const QString& name);

// The program's own icon; a null icon for a name that has none.
QIcon program_icon(const QString& name);

// Gives the running application the program's name, the suite's version, its
// desktop file name and its icon, which every window without its own takes.
// It also ends the program after its first paint when asked to (below).
void identify_program(const QString& name);

// With VANDRA_QUIT_AFTER_FIRST_PAINT set, the running application ends once
// its first window is painted: start-up benchmarks and the install check
// measure and check a start up to the first picture the user sees.
void quit_after_first_paint_if_asked();

} // namespace common
