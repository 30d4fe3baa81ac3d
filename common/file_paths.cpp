#include "common/file_paths.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace common {

namespace {

// Enough for any chain a person makes; the kernel stops at the same count.
constexpr int max_link_hops = 40;

// A link the protected_symlinks rule would not follow: one in a sticky folder
// anyone may write to, owned neither by the user nor by the folder's owner.
bool link_is_refused(const struct stat& link, const std::string& folder)
{
    struct stat info { };
    if (stat(folder.c_str(), &info) != 0)
        return true;
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != geteuid() && link.st_uid != info.st_uid;
}

} // namespace

ResolvedPath resolve_links(const std::string& path)
{
    // Every link on the way is judged, not only the last: a planted link to a
    // folder redirects as surely as one to the file.
    ResolvedPath resolved;
    std::vector<std::string> pending; // components still to walk, last first
    auto push_components = [&pending](const std::string& text) {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= text.size()) {
            size_t slash = std::min(text.find('/', start), text.size());
            if (slash > start)
                parts.push_back(text.substr(start, slash - start));
            start = slash + 1;
        }
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    };
    std::string done = !path.empty() && path.front() == '/' ? "/" : "";
    push_components(path);
    int hops = 0;
    bool exists = true;
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".")
            continue;
        std::string candidate = done.empty() ? name : join_path(done, name);
        struct stat info { };
        if (lstat(candidate.c_str(), &info) != 0) {
            if (errno != ENOENT)
                resolved.failure = FileFailure::Unreadable;
            // What follows a missing part cannot be a link.
            for (; !pending.empty(); pending.pop_back())
                candidate = join_path(candidate, pending.back());
            done = candidate;
            exists = false;
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            done = candidate;
            continue;
        }
        const std::string folder = done.empty() ? "." : done;
        if (link_is_refused(info, folder)) {
            resolved.path = candidate;
            resolved.failure = FileFailure::LinkRefused;
            return resolved;
        }
        std::string target(4096, '\0');
        ssize_t length = readlink(candidate.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size() || ++hops > max_link_hops) {
            resolved.path = candidate;
            resolved.failure = FileFailure::Unreadable; // an unreadable link, or a loop of links
            return resolved;
        }
        target.resize(static_cast<size_t>(length));
        if (target.front() == '/')
            done = "/";
        resolved.through_link = resolved.through_link || pending.empty();
        push_components(target);
    }
    resolved.path = done.empty() ? "." : done;
    resolved.exists = exists && resolved.failure == FileFailure::None;
    return resolved;
}

std::string join_path(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string folder_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace common
