// Where bogus finds the word files it ships with and where it keeps its
// working files (the word files the user may edit, random.txt and the pages).
// In a build tree both are the program's own folder; once installed the
// shipped files lie in a read-only share folder, and the working files go to
// the user's data folder, copied from the shipped ones on first use. Plain
// C++: the program's folder and the user's data folder come from the caller.
#pragma once

#include "common/outcome.h"

#include <functional>
#include <string>
#include <vector>

namespace bogus {

struct Folders {
    std::string shipped;
    std::string working;
};

// The shipped files lie beside the program when words.txt is there (a build
// tree), else in "<program folder>/../share/bogus" (an installed program).
std::string shipped_folder(const std::string& program_dir);

// The working folder is the program's own while the files lie there and it
// can be written, else "bogus" in data_home (the user's data folder,
// XDG_DATA_HOME): an installed program never writes into its prefix.
Folders choose_folders(const std::string& program_dir, const std::string& data_home,
    const std::function<bool(const std::string&)>& writable);

// True when the current user may create files in the folder.
bool folder_writable(const std::string& folder);

enum class SeedFailure {
    None,
    FolderNotMade,
    FileNotCopied,
};

// Makes the working folder when it is apart from the shipped one, and copies
// into it each shipped word file it lacks; a file already there, edited or
// not, is left alone. Each copy is whole or absent, even when the disk fills
// up part-way. A failure, with a message that gives the system's reason,
// when that fails.
common::Outcome<SeedFailure> seed_working_folder(const Folders& folders);

// The names of the working copies that look cut short: shorter than the
// shipped file and ending in the middle of a line, as a copy the disk filled
// up under is left. Links and anything but regular files are not looked at.
// None when the working folder is the shipped one.
std::vector<std::string> cut_working_copies(const Folders& folders);

// Replaces the working copy of the named file with the shipped one, whole or
// not at all.
common::Outcome<SeedFailure> restore_working_copy(const Folders& folders, const std::string& name);

} // namespace bogus
