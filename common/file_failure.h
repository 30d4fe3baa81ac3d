// Why a text file was not read or written, and the one catalogue of what the
// user reads about it: each failure as a sentence naming the file and as a
// clause for a message of the caller's own, with the system's reason added
// where it gave one. The readers, writers and saves report through
// FileOutcome; showing the message is the caller's business. No Qt.
#pragma once

#include "common/outcome.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace common {

// How much a reader takes from one kind of file before it gives up: a file
// above max_bytes, or a line above max_line bytes, is refused rather than
// read into memory.
struct ReadLimits {
    std::uint64_t max_bytes;
    std::size_t max_line;
};
// Settings files and transformer data files: a few dozen short lines.
inline constexpr ReadLimits settings_file_limits { 4u << 20, 64u << 10 };
// Word and phrase lists: tens of thousands of short lines.
inline constexpr ReadLimits word_file_limits { 64u << 20, 64u << 10 };

// Why a file was not read or written.
enum class FileFailure {
    None,
    Missing, // no such file (also a link that points to nothing)
    Unreadable, // the system refused it (permissions, a missing folder, ...)
    NotRegular, // a folder, FIFO, device or socket, or a link to one
    LinkRefused, // a link another user planted in a shared sticky folder
    TooLarge, // above the size limit of its kind
    LineTooLong, // a line above the line-length limit of its kind
    NotWritable, // an existing file the user may not write to
    WriteFailed, // a write, the sync or the final rename failed
};

// The message names the file, with the system's reason in brackets where it
// gave one. reason is why, as a clause to stand in a message of the caller's
// own: the system's reason ("No space left on device"), or the refusal for a
// file refused for what it is ("it is larger than 4 MB"); "" when nothing
// failed or the system gave no reason, so that none is made up.
struct FileOutcome : Outcome<FileFailure> {
    FileOutcome() = default;
    FileOutcome(FileFailure failure, std::string message, std::string reason = {})
        : Outcome<FileFailure> { failure, std::move(message) }
        , reason(std::move(reason))
    {
    }

    std::string reason;
};

// A save's outcome: a file outcome like any other.
using SaveOutcome = FileOutcome;

// The outcome of failure with the file at path; system_error is the
// system's error number behind an unreadable file or a failed write (0 when
// there is none), limits those of the file's kind.
FileOutcome file_failure(FileFailure failure, const std::string& path, int system_error = 0,
    ReadLimits limits = settings_file_limits);

// Why, as a clause to stand after the file's name: the reason, or where the
// system gave none the catalogue's general words ("it cannot be opened"); ""
// when nothing failed.
std::string failure_clause(const FileOutcome& outcome);

// True for a file refused for what it is (a special file, a planted link, a
// size or line beyond its limits), as against one that is merely missing,
// unreadable or not writable: the programs that report nothing about files
// still report these, since they look like files that ought to work.
bool is_refusal(FileFailure failure);

// The message with the reason in brackets before its closing full stop:
// "The page p.html cannot be written (No space left on device)."; the
// message as it is when the reason is "".
std::string with_system_reason(std::string message, const std::string& reason);

} // namespace common
