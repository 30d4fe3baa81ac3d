// Starting tobrin at login: the XDG autostart entry that starts tobrin in a
// jobs folder, where it lives, and writing and removing it. Each jobs folder
// has an entry of its own, so several folders can each start their tobrin.
// Asking the user is left to the window. No Qt.
#pragma once

#include "common/text_file.h"

#include <string>

namespace tobrin {

// A word of an Exec line, quoted where the desktop entry rules ask for it.
std::string exec_argument(const std::string& word);
// A string value of a desktop entry, with its backslashes, tabs and line
// ends escaped.
std::string desktop_string(const std::string& value);

// $XDG_CONFIG_HOME/autostart (when that is an absolute path), else
// ~/.config/autostart, and in it the entry of this jobs folder.
std::string autostart_entry_path(const std::string& jobs_folder);

// The entry's text: starts program with the jobs folder as its working folder.
std::string autostart_entry(const std::string& program, const std::string& jobs_folder);

bool has_autostart_entry(const std::string& jobs_folder);
// Writes the entry through an atomic save, making the folder when missing.
common::FileOutcome write_autostart_entry(const std::string& program, const std::string& jobs_folder);
// Removes the entry; ok when there was none.
common::FileOutcome remove_autostart_entry(const std::string& jobs_folder);

} // namespace tobrin
