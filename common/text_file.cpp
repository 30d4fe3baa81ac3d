#include "common/text_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// Enough for any chain a person makes; the kernel stops at the same count.
constexpr int max_link_hops = 40;
constexpr std::string_view temporary_prefix = ".vandra-save-";
constexpr int temporary_suffix_length = 6;

std::string folder_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The number of the first line longer than max_line (a CR before its LF not
// counted), or 0 when there is none. Rather than visit every line it jumps
// from a line start to the last LF within reach of the longest line.
std::size_t first_long_line(std::string_view text, std::size_t max_line)
{
    const std::size_t reach = max_line + 2; // the line, a CR and its LF
    std::size_t start = 0;
    while (text.size() - start > max_line) {
        std::size_t span = std::min(reach, text.size() - start);
        const void* found = memrchr(text.data() + start, '\n', span);
        std::size_t lf = found == nullptr
            ? std::string_view::npos
            : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        // A LF at the very end of the reach ends a line that fills it, unless
        // a CR comes before it or another LF ended a line earlier.
        bool too_long = lf == std::string_view::npos
            || (lf - start == max_line + 1 && text[lf - 1] != '\r'
                && std::memchr(text.data() + start, '\n', lf - start) == nullptr);
        if (too_long)
            return static_cast<std::size_t>(
                       std::count(text.begin(), text.begin() + static_cast<long>(start), '\n'))
                + 1;
        start = lf + 1;
    }
    return 0;
}

std::string with_reason(std::string message, int error)
{
    return with_system_reason(std::move(message), error == 0 ? "" : std::strerror(error));
}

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

std::string random_suffix()
{
    static constexpr std::string_view letters
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string suffix;
    for (int i = 0; i < temporary_suffix_length; ++i)
        suffix += letters[device() % letters.size()];
    return suffix;
}

bool is_temporary_name(std::string_view name)
{
    return name.size() == temporary_prefix.size() + temporary_suffix_length
        && name.starts_with(temporary_prefix);
}

mode_t creation_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

// Each living save keeps an exclusive lock on its own hidden file, so a file
// whose lock can be taken was left by a save that was killed.
void remove_stale_temporaries(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int dir_fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (!is_temporary_name(entry->d_name))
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

std::string with_system_reason(std::string message, const std::string& reason)
{
    if (reason.empty())
        return message;
    if (!message.empty() && message.back() == '.')
        message.pop_back(); // the full stop goes after the reason
    return message + " (" + reason + ").";
}

std::string failure_reason(FileFailure failure, int system_error)
{
    if ((failure == FileFailure::WriteFailed || failure == FileFailure::Unreadable) && system_error == 0)
        return {};
    return file_failure_reason(failure, system_error);
}

std::string file_failure_message(FileFailure failure, const std::string& path, ReadLimits limits)
{
    switch (failure) {
    case FileFailure::None:
        return {};
    case FileFailure::Missing:
        return "The file " + path + " does not exist.";
    case FileFailure::Unreadable:
        return "The file " + path + " cannot be opened.";
    case FileFailure::NotRegular:
        return path
            + " is not a plain file (it is a folder, a device or a pipe, or a link to one), so it is neither read nor written.";
    case FileFailure::LinkRefused:
        return path
            + " is a link that another user made in a folder that anyone may write to, so it is not followed: it could lead to a file of yours.";
    case FileFailure::TooLarge:
        return "The file " + path + " is larger than " + megabytes(limits.max_bytes)
            + ", far more than a file of its kind holds, so it is not read.";
    case FileFailure::LineTooLong:
        return "The file " + path + " has a line longer than " + std::to_string(limits.max_line)
            + " characters, far more than a file of its kind holds, so it is not read.";
    case FileFailure::NotWritable:
        return "The file " + path + " may not be written by you, so it is left as it is.";
    case FileFailure::WriteFailed:
        return "The file " + path + " could not be written, so it keeps what it held before.";
    }
    return {};
}

std::string file_failure_reason(FileFailure failure, int system_error, ReadLimits limits)
{
    switch (failure) {
    case FileFailure::None:
        return {};
    case FileFailure::Missing:
        return "it does not exist";
    case FileFailure::Unreadable:
        return system_error != 0 ? std::strerror(system_error) : "it cannot be opened";
    case FileFailure::NotRegular:
        return "it is not a regular file";
    case FileFailure::LinkRefused:
        return "it is a link that another user made in a folder anyone may write to";
    case FileFailure::TooLarge:
        return "it is larger than " + megabytes(limits.max_bytes);
    case FileFailure::LineTooLong:
        return "it has a line longer than " + std::to_string(limits.max_line) + " characters";
    case FileFailure::NotWritable:
        return "you may not write to it";
    case FileFailure::WriteFailed:
        return system_error != 0 ? std::strerror(system_error) : "it could not be written";
    }
    return {};
}

bool is_refusal(FileFailure failure)
{
    return failure == FileFailure::NotRegular || failure == FileFailure::LinkRefused
        || failure == FileFailure::TooLarge || failure == FileFailure::LineTooLong;
}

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

TextReader::~TextReader() { close(); }

bool TextReader::fail(FileFailure failure)
{
    int error = errno;
    close();
    m_failure = failure;
    m_system_error = failure == FileFailure::Unreadable ? error : 0;
    m_message = file_failure_message(failure, m_path, m_limits);
    if (failure == FileFailure::Unreadable)
        m_message = with_reason(m_message, error);
    return false;
}

bool TextReader::open(const std::string& path, ReadLimits limits)
{
    close();
    m_path = path;
    m_limits = limits;
    m_consumed = 0;
    m_failure = FileFailure::None;
    m_message.clear();
    m_system_error = 0;
    m_problem_line = 0;

    errno = 0;
    ResolvedPath resolved = resolve_links(path);
    if (resolved.failure != FileFailure::None)
        return fail(resolved.failure);
    if (!resolved.exists)
        return fail(FileFailure::Missing);
    // Anything but a regular file is refused before it is opened: opening
    // some devices already does something.
    struct stat info { };
    if (lstat(resolved.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return fail(FileFailure::NotRegular);
    // Opening without blocking returns at once even for a FIFO with no
    // writer, and O_NOFOLLOW refuses a link put in place since it was resolved.
    int fd = ::open(resolved.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ELOOP ? FileFailure::NotRegular : FileFailure::Unreadable);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(FileFailure::NotRegular);
    }
    if (static_cast<std::uint64_t>(info.st_size) > m_limits.max_bytes) {
        ::close(fd);
        return fail(FileFailure::TooLarge);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file = fdopen(fd, "rb");
    if (m_file == nullptr) {
        ::close(fd);
        return fail(FileFailure::Unreadable);
    }
    return true;
}

bool TextReader::read_line(std::string& line)
{
    if (m_file == nullptr || at_end())
        return false;
    std::string text;
    int c;
    do {
        c = getc_unlocked(m_file);
        // Counted as read, so that a file that grows while it is read is
        // held to its limit as well.
        if (c != EOF && ++m_consumed > m_limits.max_bytes)
            return fail(FileFailure::TooLarge);
        if (c == EOF || c == '\n')
            break;
        // One more than the limit, for the CR that may end the line.
        if (text.size() > m_limits.max_line)
            return fail(FileFailure::LineTooLong);
        text += static_cast<char>(c);
    } while (true);
    if (c == '\n' && !text.empty() && text.back() == '\r')
        text.pop_back();
    if (text.size() > m_limits.max_line)
        return fail(FileFailure::LineTooLong);
    line = std::move(text);
    return true;
}

bool TextReader::read_rest(std::string& bytes)
{
    if (m_file == nullptr)
        return false;
    std::string text;
    constexpr std::size_t block = 1u << 20;
    for (;;) {
        std::size_t filled = text.size();
        text.resize(filled + block);
        std::size_t got = std::fread(text.data() + filled, 1, block, m_file);
        text.resize(filled + got);
        // Counted as read, so that a file that grows while it is read is
        // held to its limit as well.
        m_consumed += got;
        if (m_consumed > m_limits.max_bytes)
            return fail(FileFailure::TooLarge);
        if (got < block) {
            if (std::ferror(m_file))
                return fail(FileFailure::Unreadable);
            break;
        }
    }
    if (std::size_t line = first_long_line(text, m_limits.max_line); line != 0) {
        fail(FileFailure::LineTooLong);
        m_problem_line = line;
        return false;
    }
    bytes = std::move(text);
    return true;
}

bool TextReader::at_end()
{
    if (m_file == nullptr)
        return true;
    int c = getc_unlocked(m_file);
    if (c == EOF)
        return true;
    std::ungetc(c, m_file);
    return false;
}

void TextReader::close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

TextWriter::~TextWriter() { close(); }

bool TextWriter::open(const std::string& path, WriteMode mode)
{
    close();
    m_path = path;
    m_failure = FileFailure::None;
    m_message.clear();
    m_system_error = 0;

    ResolvedPath resolved = resolve_links(path);
    FileFailure failure = resolved.failure;
    struct stat info { };
    if (failure == FileFailure::None && resolved.through_link && !resolved.exists)
        failure = FileFailure::NotRegular; // a link to nothing
    else if (failure == FileFailure::None && resolved.exists
        && (lstat(resolved.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
        failure = FileFailure::NotRegular;
    int error = 0;
    if (failure == FileFailure::None) {
        const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC
            | (mode == WriteMode::Append ? O_APPEND : 0);
        m_fd = ::open(resolved.path.c_str(), flags, 0666);
        error = errno;
        if (m_fd < 0)
            failure = error == ELOOP || error == ENXIO || error == EISDIR ? FileFailure::NotRegular
                                                                          : FileFailure::Unreadable;
        else if (fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
            failure = FileFailure::NotRegular;
        // Truncated only once known to be a regular file.
        else if (mode == WriteMode::Create && ftruncate(m_fd, 0) != 0) {
            failure = FileFailure::WriteFailed;
            error = errno;
        }
    }
    if (failure == FileFailure::None)
        return true;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_failure = failure;
    m_message = file_failure_message(failure, path);
    if (failure == FileFailure::Unreadable || failure == FileFailure::WriteFailed) {
        m_system_error = error;
        m_message = with_reason(m_message, error);
    }
    return false;
}

bool TextWriter::write(const std::string& text)
{
    if (m_failure != FileFailure::None)
        return false;
    if (m_fd < 0 || !write_all(m_fd, text)) {
        m_failure = FileFailure::WriteFailed;
        m_system_error = m_fd < 0 ? 0 : errno;
        m_message = with_reason(file_failure_message(m_failure, m_path), m_system_error);
        return false;
    }
    return true;
}

bool TextWriter::write_line(const std::string& text) { return write(text + line_break); }

bool TextWriter::close()
{
    if (m_fd >= 0 && ::close(m_fd) != 0 && m_failure == FileFailure::None) {
        m_failure = FileFailure::WriteFailed;
        m_system_error = errno;
        m_message = with_reason(file_failure_message(m_failure, m_path), m_system_error);
    }
    m_fd = -1;
    return m_failure == FileFailure::None;
}

std::string TextWriter::reason() const { return failure_reason(m_failure, m_system_error); }

AtomicFile::AtomicFile(std::string target, TemporaryKind kind, SaveMode mode)
    : m_target(std::move(target))
    , m_mode(mode)
{
    const std::string named_target = m_target;
    ResolvedPath resolved = resolve_links(m_target);
    if (resolved.failure != FileFailure::None) {
        m_target = resolved.failure == FileFailure::LinkRefused ? resolved.path : named_target;
        fail(resolved.failure);
        return;
    }
    // The new file takes the place of the file the link leads to; the link stays.
    m_target = resolved.path;
    struct stat existing { };
    const bool exists = resolved.exists && lstat(m_target.c_str(), &existing) == 0;
    // A link must lead to a regular file. A FIFO, socket or device node under
    // the name itself is replaced as a whole, never opened or written into;
    // a folder cannot be.
    const bool regular = exists && S_ISREG(existing.st_mode);
    if ((exists && S_ISDIR(existing.st_mode)) || (resolved.through_link && !regular)) {
        fail(FileFailure::NotRegular);
        return;
    }
    if (regular && faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) {
        fail(FileFailure::NotWritable);
        return;
    }

    const std::string folder = folder_of(m_target);
    if (m_mode == SaveMode::Single)
        remove_stale_temporaries(folder);
    const bool unnamed = kind == TemporaryKind::UnnamedWherePossible && open_unnamed(folder);
    if (!unnamed && m_failure == FileFailure::None && !open_named(folder))
        return;
    if (m_file == nullptr)
        return;
    int fd = fileno(m_file);
    if (regular) {
        // Where the user may not give the file away (anyone but root), the
        // group alone may still be kept; the permission bits are set after
        // the owner, as a change of owner clears set-ID bits.
        // Where neither can be kept, the new file is simply the user's.
        if ((existing.st_uid != geteuid() || existing.st_gid != getegid())
            && fchown(fd, existing.st_uid, existing.st_gid) != 0
            && fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) { }
        // Set-ID bits are not carried over to contents no one has checked.
        fchmod(fd, existing.st_mode & 01777);
    } else {
        fchmod(fd, creation_mode());
    }
}

bool AtomicFile::fail(FileFailure failure)
{
    int error = errno;
    if (m_failure != FileFailure::None)
        return false;
    m_failure = failure;
    m_message = file_failure_message(failure, m_target);
    if (failure == FileFailure::WriteFailed || failure == FileFailure::Unreadable) {
        m_system_error = error;
        m_message = with_reason(m_message, error);
    }
    return false;
}

std::string AtomicFile::reason() const { return failure_reason(m_failure, m_system_error); }

// An unnamed file in the folder: false, with no failure set, where the file
// system does not have them (so that a named one is tried instead).
bool AtomicFile::open_unnamed(const std::string& folder)
{
    // The name is given at commit through /proc, so without it there is no
    // way to give one.
    if (access("/proc/self/fd", X_OK) != 0)
        return false;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return false;
        return fail(FileFailure::WriteFailed);
    }
    m_file = fdopen(fd, "wb");
    if (m_file == nullptr) {
        ::close(fd);
        return fail(FileFailure::WriteFailed);
    }
    m_unnamed = true;
    return true;
}

bool AtomicFile::open_named(const std::string& folder)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = join_path(folder, std::string(temporary_prefix) + "XXXXXX");
        int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(FileFailure::WriteFailed);
        // The lock tells other saves that this file is in use. A save that
        // cleared stale files in between may have taken the name away first:
        // then the file is let go and another one made.
        struct stat opened { };
        struct stat named { };
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && lstat(name.c_str(), &named) == 0
            && same_file(opened, named)) {
            m_temporary = name;
            m_file = fdopen(fd, "wb");
            if (m_file != nullptr)
                return true;
            ::close(fd);
            std::remove(m_temporary.c_str());
            m_temporary.clear();
            return fail(FileFailure::WriteFailed);
        }
        ::close(fd);
    }
    return fail(FileFailure::WriteFailed);
}

AtomicFile::~AtomicFile()
{
    if (!m_committed && !m_temporary.empty())
        std::remove(m_temporary.c_str());
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool AtomicFile::write(const std::string& text)
{
    if (!ok())
        return false;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        return fail(FileFailure::WriteFailed);
    return true;
}

bool AtomicFile::write_line(const std::string& text) { return write(text) && write(line_break); }

bool AtomicFile::commit()
{
    if (m_committed)
        return true;
    if (!ok())
        return false;
    const int fd = fileno(m_file);
    if (std::fflush(m_file) != 0 || (m_mode == SaveMode::Single && fsync(fd) != 0))
        return fail(FileFailure::WriteFailed);
    const std::string folder = folder_of(m_target);
    if (m_unnamed) {
        // Locked before it has a name, so that no other save takes the named
        // file for one left behind.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
            return fail(FileFailure::WriteFailed);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100 && m_temporary.empty(); ++attempt) {
            std::string name = join_path(folder, std::string(temporary_prefix) + random_suffix());
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                m_temporary = name;
            else if (errno != EEXIST)
                return fail(FileFailure::WriteFailed);
        }
        if (m_temporary.empty())
            return fail(FileFailure::WriteFailed);
    }
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return fail(FileFailure::WriteFailed);
    m_committed = true;
    // The rename itself reaches the disk once the folder is synced.
    int dir_fd = m_mode == SaveMode::Single ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir_fd >= 0) {
        fsync(dir_fd);
        ::close(dir_fd);
    }
    std::fclose(m_file); // everything is on the disk already, or the caller syncs it
    m_file = nullptr;
    return true;
}

void remove_stale_saves(const std::string& folder) { remove_stale_temporaries(folder); }

FileOutcome read_all_lines(const std::string& path, std::vector<std::string>& lines, ReadLimits limits)
{
    TextReader reader;
    std::vector<std::string> read;
    if (reader.open(path, limits)) {
        std::string line;
        while (reader.read_line(line))
            read.push_back(line);
    }
    // Lines are handed over only when the whole file was read.
    if (reader.failure() != FileFailure::None)
        return { reader.failure(), reader.message() };
    lines = std::move(read);
    return {};
}

namespace {

SaveOutcome failed_save(const AtomicFile& file)
{
    SaveOutcome failed;
    failed.failure = file.failure();
    failed.message = file.message();
    failed.reason = file.reason();
    return failed;
}

} // namespace

SaveOutcome save_lines_atomically(const std::string& path, const std::vector<std::string>& lines)
{
    AtomicFile file(path);
    for (const auto& line : lines)
        file.write_line(line);
    if (!file.commit())
        return failed_save(file);
    return {};
}

SaveOutcome copy_file_atomically(const std::string& source, const std::string& target, ReadLimits limits)
{
    TextReader reader;
    std::string bytes;
    if (!reader.open(source, limits) || !reader.read_rest(bytes)) {
        SaveOutcome failed;
        failed.failure = reader.failure();
        failed.message = reader.message();
        failed.reason = file_failure_reason(reader.failure(), reader.system_error(), limits);
        return failed;
    }
    reader.close();
    AtomicFile file(target);
    file.write(bytes);
    if (!file.commit())
        return failed_save(file);
    return {};
}

std::string join_path(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace common
