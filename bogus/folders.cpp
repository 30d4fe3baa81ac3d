#include "bogus/folders.h"

#include "bogus/page_generator.h"
#include "common/text_file.h"

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace bogus {

std::string shipped_folder(const std::string& program_dir)
{
    std::error_code error;
    if (std::filesystem::exists(common::join_path(program_dir, words_file), error))
        return program_dir;
    return (std::filesystem::path(program_dir) / ".." / "share" / "bogus").lexically_normal().string();
}

Folders choose_folders(const std::string& program_dir, const std::string& data_home,
    const std::function<bool(const std::string&)>& writable)
{
    Folders folders;
    folders.shipped = shipped_folder(program_dir);
    // Only a program folder that holds its own files (a build tree, a copy
    // unpacked by hand) is worked in; an installed share folder never is,
    // even where the user may write to it, as root may to /usr/share.
    bool beside_program = folders.shipped == program_dir;
    folders.working = beside_program && writable(folders.shipped) ? folders.shipped
                                                                  : common::join_path(data_home, "bogus");
    return folders;
}

bool folder_writable(const std::string& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

namespace {

constexpr const char* seeded_files[] = { words_file, random_file, basewords_file, html_file, copyright_file };

common::Outcome<SeedFailure> copy_shipped(const Folders& folders, const std::string& name)
{
    const std::string source = common::join_path(folders.shipped, name);
    const common::SaveOutcome copied
        = common::copy_file_atomically(source, common::join_path(folders.working, name));
    if (!copied.ok()) {
        return common::failed(SeedFailure::FileNotCopied,
            common::with_system_reason(
                "The file " + source + " cannot be copied to " + folders.working + ".", copied.reason));
    }
    return {};
}

// The size of a regular file that is no link, and its last byte; none for
// anything else.
struct FileEnd {
    std::uint64_t size { 0 };
    char last { '\0' };
};
std::optional<FileEnd> file_end(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    std::optional<FileEnd> end;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        end = FileEnd { static_cast<std::uint64_t>(info.st_size) };
        if (info.st_size > 0 && pread(fd, &end->last, 1, info.st_size - 1) != 1)
            end.reset();
    }
    ::close(fd);
    return end;
}

} // namespace

common::Outcome<SeedFailure> seed_working_folder(const Folders& folders)
{
    if (folders.working == folders.shipped)
        return {};
    std::error_code error;
    std::filesystem::create_directories(folders.working, error);
    if (error) {
        return common::failed(SeedFailure::FolderNotMade,
            common::with_system_reason(
                "The folder " + folders.working + " for the word files and pages cannot be made.",
                error.message()));
    }
    for (const char* name : seeded_files) {
        std::string target = common::join_path(folders.working, name);
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error)))
            continue;
        // A shipped file that is missing is reported when a run needs it.
        if (!std::filesystem::exists(common::join_path(folders.shipped, name), error))
            continue;
        if (auto copied = copy_shipped(folders, name); !copied.ok())
            return copied;
    }
    return {};
}

std::vector<std::string> cut_working_copies(const Folders& folders)
{
    std::vector<std::string> cut;
    if (folders.working == folders.shipped)
        return cut;
    for (const char* name : seeded_files) {
        const auto copy = file_end(common::join_path(folders.working, name));
        const auto shipped = file_end(common::join_path(folders.shipped, name));
        // An empty copy ends no line part-way: the user may have emptied it.
        if (copy && shipped && copy->size > 0 && copy->size < shipped->size && copy->last != '\n')
            cut.emplace_back(name);
    }
    return cut;
}

common::Outcome<SeedFailure> restore_working_copy(const Folders& folders, const std::string& name)
{
    return copy_shipped(folders, name);
}

} // namespace bogus
