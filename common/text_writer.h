// Writes sequential 8-bit text files as the programs use them: lines end in
// CR LF, bytes pass through unchanged. Only regular files are written, links
// are followed only as file_paths allows, and each failure is a FileOutcome;
// showing it is the caller's business. For a whole file that must be all
// new or all old, use AtomicFile instead. No Qt.
#pragma once

#include "common/file_failure.h"

#include <string>

namespace common {

inline constexpr const char* line_break = "\r\n";

enum class WriteMode { Create, Append };

// Writes straight to the file with no buffering of its own, so that each line
// of an appended log reaches the file in one write. The file is opened
// without blocking and refused unless it is regular, so a log replaced by a
// FIFO or a device fails at once instead of stopping the caller, and a full
// disk is a failed write.
class TextWriter {
public:
    TextWriter() = default;
    TextWriter(const std::string& path, WriteMode mode) { open(path, mode); }
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Create truncates or creates the file; Append creates it when missing.
    bool open(const std::string& path, WriteMode mode);
    bool is_open() const { return m_fd >= 0; }
    // Writes the text followed by CR LF, in one write.
    bool write_line(const std::string& text);
    // Writes the text with no line end, so the next write continues the line.
    bool write(const std::string& text);
    // Closes; false when the open or any write since it failed.
    bool close();

    // What went wrong, the message naming the file and the system's reason
    // apart; ok() when nothing did.
    const FileOutcome& outcome() const { return m_outcome; }

private:
    bool fail(FileFailure failure, int system_error);

    int m_fd { -1 };
    std::string m_path;
    FileOutcome m_outcome;
};

} // namespace common
