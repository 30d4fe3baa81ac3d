// The user's base folders as the XDG Base Directory rules give them: a
// variable such as XDG_DATA_HOME counts only when it holds an absolute path;
// unset, empty or relative, its default under the home folder is taken, so
// that no program writes relative to whatever folder it was started in.
// Making the folders is left to the caller. No Qt.
#pragma once

#include <string>

namespace common {

// value when it is an absolute path, else fallback (a path under the home
// folder, "/.local/share" for data) joined to home.
std::string base_folder(const char* value, const std::string& home, const std::string& fallback);

// The user's home folder: HOME when it is absolute, else the password
// database's entry for the user.
std::string home_folder();

// XDG_DATA_HOME, or ~/.local/share.
std::string data_home();

} // namespace common
