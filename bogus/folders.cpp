#include "bogus/folders.h"

#include "bogus/page_generator.h"
#include "common/text_file.h"

#include <filesystem>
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

common::Outcome<SeedFailure> seed_working_folder(const Folders& folders)
{
    if (folders.working == folders.shipped)
        return {};
    std::error_code error;
    std::filesystem::create_directories(folders.working, error);
    if (error) {
        return common::failed(SeedFailure::FolderNotMade,
            "The folder " + folders.working + " for the word files and pages cannot be made.");
    }
    for (const char* name : { words_file, random_file, basewords_file, html_file, copyright_file }) {
        std::string target = common::join_path(folders.working, name);
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error)))
            continue;
        std::string source = common::join_path(folders.shipped, name);
        // A shipped file that is missing is reported when a run needs it.
        if (!std::filesystem::exists(source, error))
            continue;
        if (!std::filesystem::copy_file(source, target, error)) {
            return common::failed(SeedFailure::FileNotCopied,
                "The file " + source + " cannot be copied to " + folders.working + ".");
        }
        // Shipped files may be read-only; the user's copies are theirs to edit.
        std::filesystem::permissions(target,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::add, error);
    }
    return {};
}

} // namespace bogus
