// Paths as the file readers, writers and saves walk them: a folder joined to
// a name, and links followed only as the kernel's protected_symlinks rule
// would follow them. Opening anything is left to the readers and writers.
// No Qt.
#pragma once

#include "common/file_failure.h"

#include <string>

namespace common {

// Where a link leads, following it only where protected_symlinks would: in a
// folder that anyone may write to and that has the sticky bit (like /tmp), a
// link is followed only when it belongs to the user or to the folder's owner.
// A path that is no link resolves to itself. exists tells whether the final
// path is there; failure is LinkRefused (with the offending link in path)
// or unreadable (a loop or an unreadable link) when it cannot be followed.
struct ResolvedPath {
    std::string path;
    bool exists { false };
    bool through_link { false };
    FileFailure failure { FileFailure::None };
};
ResolvedPath resolve_links(const std::string& path);

// Joins a folder and a name with exactly one "/" between them.
std::string join_path(const std::string& folder, const std::string& name);

// The folder a path names its file in: "." for a bare name, "/" for a file
// in the root.
std::string folder_of(const std::string& path);

} // namespace common
