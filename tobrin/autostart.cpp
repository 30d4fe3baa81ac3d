#include "tobrin/autostart.h"

#include "tobrin/run_keeper.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace tobrin {

namespace {

std::string user_config_home()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return config;
    const char* home = std::getenv("HOME");
    std::string folder = home != nullptr && home[0] == '/' ? home : "";
    if (folder.empty()) {
        if (const passwd* entry = getpwuid(getuid()))
            folder = entry->pw_dir;
    }
    return common::join_path(folder, ".config");
}

} // namespace

std::string exec_argument(const std::string& word)
{
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string text;
    bool quote = word.empty();
    for (char c : word) {
        if (reserved.find(c) != std::string_view::npos)
            quote = true;
        // Inside quotes these four keep their meaning only behind a backslash.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            text += '\\';
        text += c == '%' ? "%%" : std::string(1, c);
    }
    if (!quote) {
        // Without quotes no character needed a backslash.
        return text;
    }
    return "\"" + text + "\"";
}

std::string desktop_string(const std::string& value)
{
    std::string text;
    for (char c : value) {
        switch (c) {
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\r':
            text += "\\r";
            break;
        default:
            text += c;
        }
    }
    // A blank at the start would be taken for the blank after the "=".
    if (!text.empty() && text.front() == ' ')
        text.replace(0, 1, "\\s");
    return text;
}

std::string autostart_entry_path(const std::string& jobs_folder)
{
    return common::join_path(common::join_path(user_config_home(), "autostart"),
        "au.com.vandra.tobrin-" + folder_key(jobs_folder) + ".desktop");
}

std::string autostart_entry(const std::string& program, const std::string& jobs_folder)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=tobrin ("
        + desktop_string(jobs_folder)
        + ")\n"
          "Comment=Starts the tobrin job scheduler for the jobs in "
        + desktop_string(jobs_folder)
        + "\n"
          "Exec="
        + desktop_string(exec_argument(program))
        + "\n"
          "Path="
        + desktop_string(jobs_folder)
        + "\n"
          "Icon=au.com.vandra.tobrin\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n";
}

bool has_autostart_entry(const std::string& jobs_folder)
{
    std::error_code error;
    return std::filesystem::exists(autostart_entry_path(jobs_folder), error);
}

common::FileOutcome write_autostart_entry(const std::string& program, const std::string& jobs_folder)
{
    const std::string path = autostart_entry_path(jobs_folder);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    common::AtomicFile file(path);
    if (file.ok())
        file.write(autostart_entry(program, jobs_folder));
    if (!file.commit())
        return { file.outcome().ok() ? common::FileFailure::WriteFailed : file.outcome().failure,
            file.outcome().message };
    return {};
}

common::FileOutcome remove_autostart_entry(const std::string& jobs_folder)
{
    const std::string path = autostart_entry_path(jobs_folder);
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return { common::FileFailure::WriteFailed,
            "The entry " + path + " could not be removed (" + std::strerror(errno) + ")." };
    return {};
}

} // namespace tobrin
