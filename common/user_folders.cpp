/*
 * Works out the user's home and data folders from the environment, falling back to the password
 * database and then to the root folder.
 */
#include "common/user_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace common {

namespace {

bool is_absolute(const char* path) { return path != nullptr && path[0] == '/'; }

} // namespace

std::string base_folder(const char* value, const std::string& home, const std::string& fallback)
{
    if (is_absolute(value))
        return value;
    // The trailing slash is dropped so that a home of "/" gives "/.local/share" rather than
    // "//.local/share".
    if (!home.empty() && home.back() == '/')
        return home.substr(0, home.size() - 1) + fallback;
    return home + fallback;
}

std::string home_folder()
{
    if (const char* home = std::getenv("HOME"); is_absolute(home))
        return home;
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && is_absolute(entry->pw_dir))
        return entry->pw_dir;
    return "/";
}

std::string data_home() { return base_folder(std::getenv("XDG_DATA_HOME"), home_folder(), "/.local/share"); }

} // namespace common
