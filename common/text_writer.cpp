/*
 * Opens a regular file for writing through a raw descriptor, sends each string with write calls
 * until every byte is out, and keeps the first failure in m_outcome. open must come first; after a
 * failure, write does nothing and returns false until the next open resets the outcome, and close
 * reports whether anything failed since that open.
 */
#include "common/text_writer.h"

#include "common/file_paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// Loops because write may take only part of the bytes: with 10 bytes and a first write of 6, those
// 6 are dropped from the view and the last 4 go in the next call. An interrupted call is retried;
// any other error, or a write of nothing, ends with false.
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

TextWriter::~TextWriter() { close(); }

bool TextWriter::fail(FileFailure failure, int system_error)
{
    m_outcome = file_failure(failure, m_path, system_error);
    return false;
}

bool TextWriter::open(const std::string& path, WriteMode mode)
{
    close();
    m_path = path;
    m_outcome = {};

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
    return fail(failure, error);
}

bool TextWriter::write(const std::string& text)
{
    if (!m_outcome.ok())
        return false;
    if (m_fd < 0 || !write_all(m_fd, text))
        return fail(FileFailure::WriteFailed, m_fd < 0 ? 0 : errno);
    return true;
}

bool TextWriter::write_line(const std::string& text) { return write(text + line_break); }

bool TextWriter::close()
{
    // Only the first failure is kept, so a close error after a failed write leaves the write's
    // message in place.
    if (m_fd >= 0 && ::close(m_fd) != 0 && m_outcome.ok())
        fail(FileFailure::WriteFailed, errno);
    m_fd = -1;
    return m_outcome.ok();
}

} // namespace common
