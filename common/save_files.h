// The hidden files a save writes under a name beside its target
// (".vandra-save-XXXXXX"): how they are named, how a living save marks its
// own (an exclusive lock held while it writes), and clearing those that a
// killed save left. Writing them and putting them in place is AtomicFile's
// business. No Qt.
#pragma once

#include <string>

namespace common {

// A new name for a save file in folder, its last six letters drawn at random.
std::string new_save_file_name(const std::string& folder);
// The same with "XXXXXX" in place of the letters, for mkostemp.
std::string save_file_template(const std::string& folder);

// Takes the lock that marks the save file open at fd as a living save's, and
// then checks that path still names that file: a save that cleared stale
// files in between may have taken the name away. False when either fails.
bool lock_save_file(int fd, const std::string& path);

// Removes the user's own hidden save files in folder that no living save
// holds, as left by a save killed before it put its file in place. Links,
// other users' files and anything but regular files are left alone. Every
// save does this in its folder; a program does it as well when it starts in a
// folder it writes to, so that a killed save's full-size file does not wait
// for the next save there.
void remove_stale_temporaries(const std::string& folder);

} // namespace common
