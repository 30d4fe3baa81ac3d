// Sequential 8-bit text files as the programs use them: lines end in CR LF
// when written, and CR LF or a lone LF ends a line when read. Bytes pass
// through unchanged. AtomicFile writes a whole file beside the target and
// renames it over the target only when every write succeeded, so a failed or
// interrupted save leaves the old file as it was. No Qt.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace common {

inline constexpr const char* line_break = "\r\n";

class TextReader {
public:
    TextReader() = default;
    explicit TextReader(const std::string& path) { open(path); }
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // False when the file is missing or cannot be read.
    bool open(const std::string& path);
    bool is_open() const { return m_file != nullptr; }
    // Reads one line without its line end; false at the end of the file (or
    // when nothing is open), leaving line untouched.
    bool read_line(std::string& line);
    bool at_end();
    void close();

private:
    std::FILE* m_file { nullptr };
};

enum class WriteMode { Create, Append };

class TextWriter {
public:
    TextWriter() = default;
    TextWriter(const std::string& path, WriteMode mode) { open(path, mode); }
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Create truncates or creates the file; Append creates it when missing.
    bool open(const std::string& path, WriteMode mode);
    bool is_open() const { return m_file != nullptr; }
    // Writes the text followed by CR LF.
    bool write_line(const std::string& text);
    // Writes the text with no line end, so the next write continues the line.
    bool write(const std::string& text);
    // Flushes and closes; false when any write since open failed.
    bool close();

private:
    std::FILE* m_file { nullptr };
    bool m_failed { false };
};

class AtomicFile {
public:
    // Opens a temporary file in the target's folder; ok() tells whether that
    // worked. A target that is a link is saved where the link points; an
    // existing target the user may not write to is refused (ok() is false).
    explicit AtomicFile(std::string target);
    ~AtomicFile(); // removes the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return m_file != nullptr && !m_failed; }
    bool write_line(const std::string& text);
    bool write(const std::string& text);
    // Flushes, syncs and renames over the target. False, with the target left
    // untouched, when any write failed or the rename did not happen.
    bool commit();

private:
    std::string m_target;
    std::string m_temporary;
    std::FILE* m_file { nullptr };
    bool m_failed { false };
    bool m_committed { false };
};

// Reads every line of a file; false when it cannot be opened.
bool read_all_lines(const std::string& path, std::vector<std::string>& lines);
// Writes the lines, each ending in CR LF, through an AtomicFile.
bool save_lines_atomically(const std::string& path, const std::vector<std::string>& lines);

// Joins a folder and a name with exactly one "/" between them.
std::string join_path(const std::string& folder, const std::string& name);

} // namespace common
