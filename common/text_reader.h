// Reads sequential 8-bit text files as the programs use them: CR LF or a
// lone LF ends a line, and bytes pass through unchanged. Only regular files
// are read (a FIFO or a device is refused before a byte moves, so nothing
// opened can block), a reader stops at the size and line-length limits of
// its kind of file, and links are followed only as file_paths allows. Each
// failure is a FileOutcome; showing it is the caller's business. No Qt.
#pragma once

#include "common/file_failure.h"

#include <cstdio>
#include <string>
#include <vector>

namespace common {

class TextReader {
public:
    TextReader() = default;
    explicit TextReader(const std::string& path, ReadLimits limits = settings_file_limits)
    {
        open(path, limits);
    }
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // False, with outcome() telling why, unless path is a regular file (or a
    // permitted link to one) that can be read and is within
    // limits.max_bytes.
    bool open(const std::string& path, ReadLimits limits = settings_file_limits);
    bool is_open() const { return m_file != nullptr; }
    // Reads one line without its line end; false at the end of the file,
    // when nothing is open, or when a limit is passed (then outcome() says
    // so and the reader stays at its end), leaving line untouched.
    bool read_line(std::string& line);
    // Reads the rest of the file into bytes in large blocks, as one piece;
    // the same limits hold as for read_line. False, with outcome() telling
    // why (and problem_line() the first line too long), leaving bytes
    // untouched.
    bool read_rest(std::string& bytes);
    bool at_end();
    void close();

    // What went wrong, with a message naming the file; ok() when nothing did.
    const FileOutcome& outcome() const { return m_outcome; }
    // The number of the first line too long, counted from where read_rest
    // began; 0 for any other failure.
    std::size_t problem_line() const { return m_problem_line; }

private:
    bool fail(FileFailure failure);

    std::FILE* m_file { nullptr };
    std::string m_path;
    ReadLimits m_limits { settings_file_limits };
    std::uint64_t m_consumed { 0 };
    FileOutcome m_outcome;
    std::size_t m_problem_line { 0 };
};

// Reads every line of a file into lines, which change only when the whole
// file was read: a failure when it cannot be opened or passes a limit.
FileOutcome read_all_lines(
    const std::string& path, std::vector<std::string>& lines, ReadLimits limits = settings_file_limits);

} // namespace common
