#include "common/atomic_file.h"

#include "common/file_paths.h"
#include "common/save_files.h"
#include "common/text_reader.h"
#include "common/text_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

mode_t creation_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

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
    if (!unnamed && m_outcome.ok() && !open_named(folder))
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
    if (!m_outcome.ok())
        return false;
    m_outcome = file_failure(failure, m_target, error);
    return false;
}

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
        std::string name = save_file_template(folder);
        int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(FileFailure::WriteFailed);
        // The lock tells other saves that this file is in use. A save that
        // cleared stale files in between may have taken the name away first:
        // then the file is let go and another one made.
        if (lock_save_file(fd, name)) {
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
            std::string name = new_save_file_name(folder);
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

SaveOutcome save_lines_atomically(const std::string& path, const std::vector<std::string>& lines)
{
    AtomicFile file(path);
    for (const auto& line : lines)
        file.write_line(line);
    if (!file.commit())
        return file.outcome();
    return {};
}

SaveOutcome copy_file_atomically(const std::string& source, const std::string& target, ReadLimits limits)
{
    TextReader reader;
    std::string bytes;
    if (!reader.open(source, limits) || !reader.read_rest(bytes)) {
        SaveOutcome failed = reader.outcome();
        // A copy always says why the source was not read.
        failed.reason = failure_clause(failed);
        return failed;
    }
    reader.close();
    AtomicFile file(target);
    file.write(bytes);
    if (!file.commit())
        return file.outcome();
    return {};
}

} // namespace common
