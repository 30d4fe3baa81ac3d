#include "common/text_reader.h"

#include "common/file_paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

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

} // namespace

TextReader::~TextReader() { close(); }

bool TextReader::fail(FileFailure failure)
{
    int error = errno;
    close();
    m_outcome = file_failure(failure, m_path, failure == FileFailure::Unreadable ? error : 0, m_limits);
    return false;
}

bool TextReader::open(const std::string& path, ReadLimits limits)
{
    close();
    m_path = path;
    m_limits = limits;
    m_consumed = 0;
    m_outcome = {};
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
    if (!reader.outcome().ok())
        return reader.outcome();
    lines = std::move(read);
    return {};
}

} // namespace common
