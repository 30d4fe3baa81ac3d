#include "common/save_files.h"

#include "common/file_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

constexpr std::string_view save_file_prefix = ".vandra-save-";
constexpr int save_file_suffix_length = 6;

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool is_save_file_name(std::string_view name)
{
    return name.size() == save_file_prefix.size() + save_file_suffix_length
        && name.starts_with(save_file_prefix);
}

} // namespace

std::string new_save_file_name(const std::string& folder)
{
    static constexpr std::string_view letters
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string name(save_file_prefix);
    for (int i = 0; i < save_file_suffix_length; ++i)
        name += letters[device() % letters.size()];
    return join_path(folder, name);
}

std::string save_file_template(const std::string& folder)
{
    return join_path(folder, std::string(save_file_prefix) + std::string(save_file_suffix_length, 'X'));
}

bool lock_save_file(int fd, const std::string& path)
{
    struct stat opened { };
    struct stat named { };
    return flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0
        && same_file(opened, named);
}

// Each living save keeps an exclusive lock on its own hidden file, so a file
// whose lock can be taken was left by a save that was killed.
void remove_stale_temporaries(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int dir_fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (!is_save_file_name(entry->d_name))
            continue;
        struct stat named { };
        if (fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
            || named.st_uid != geteuid())
            continue;
        int fd = openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat opened { };
        // Only once the lock is held is the name checked again, so a file
        // that a save has just created and not yet locked is never removed.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0
            && fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(opened, named))
            unlinkat(dir_fd, entry->d_name, 0);
        ::close(fd);
    }
    closedir(dir);
}

} // namespace common
