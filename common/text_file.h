// Sequential 8-bit text files as the programs use them: lines end in CR LF
// when written, and CR LF or a lone LF ends a line when read. Bytes pass
// through unchanged. Every open is guarded the same way: only regular files
// are read or written, nothing opened can block (a FIFO or a device is
// refused before a byte moves), a reader stops at the size and line-length
// limits of its kind of file, and links are followed only as the kernel's
// protected_symlinks rule would follow them. AtomicFile writes a whole file
// beside the target and puts it in place only when every write succeeded.
// Each failure carries a message for the user; showing it is the caller's
// business. No Qt.
#pragma once

#include "common/outcome.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace common {

inline constexpr const char* line_break = "\r\n";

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

using FileOutcome = Outcome<FileFailure>;

// True for a file refused for what it is (a special file, a planted link, a
// size or line beyond its limits), as against one that is merely missing,
// unreadable or not writable: the programs that report nothing about files
// still report these, since they look like files that ought to work.
bool is_refusal(FileFailure failure);

// Where a link leads, following it only where protected_symlinks would: in a
// folder that anyone may write to and that has the sticky bit (like /tmp), a
// link is followed only when it belongs to the user or to the folder's owner.
// A path that is no link resolves to itself. exists tells whether the final
// path is there; failure is LinkRefused (with the offending link in path)
// or unreadable (a loop or an unreadable link) when it cannot be followed.
struct ResolvedPath {
    std::string path;
    bool exists { false };
    bool through_link { false };
    FileFailure failure { FileFailure::None };
};
ResolvedPath resolve_links(const std::string& path);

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

    // False, with failure() and message() telling why, unless path is a
    // regular file (or a permitted link to one) that can be read and is
    // within limits.max_bytes.
    bool open(const std::string& path, ReadLimits limits = settings_file_limits);
    bool is_open() const { return m_file != nullptr; }
    // Reads one line without its line end; false at the end of the file,
    // when nothing is open, or when a limit is passed (then failure() says
    // so and the reader stays at its end), leaving line untouched.
    bool read_line(std::string& line);
    // Reads the rest of the file into bytes in large blocks, as one piece;
    // the same limits hold as for read_line. False, with failure() telling
    // why (and problem_line() the first line too long), leaving bytes
    // untouched.
    bool read_rest(std::string& bytes);
    bool at_end();
    void close();

    FileFailure failure() const { return m_failure; }
    // A message for the user naming the file and what is wrong; "" when
    // nothing is.
    const std::string& message() const { return m_message; }
    // The system's error number behind an unreadable file; 0 otherwise.
    int system_error() const { return m_system_error; }
    // The number of the first line too long, counted from where read_rest
    // began; 0 for any other failure.
    std::size_t problem_line() const { return m_problem_line; }

private:
    bool fail(FileFailure failure);

    std::FILE* m_file { nullptr };
    std::string m_path;
    ReadLimits m_limits { settings_file_limits };
    std::uint64_t m_consumed { 0 };
    FileFailure m_failure { FileFailure::None };
    std::string m_message;
    int m_system_error { 0 };
    std::size_t m_problem_line { 0 };
};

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

    FileFailure failure() const { return m_failure; }
    const std::string& message() const { return m_message; }
    // Why, as a clause for a message of the caller's own (see failure_reason).
    std::string reason() const;

private:
    int m_fd { -1 };
    std::string m_path;
    FileFailure m_failure { FileFailure::None };
    std::string m_message;
    int m_system_error { 0 };
};

// A save that either replaces the whole file or leaves the old one as it was.
//
// The new contents go to a file with no name in the target's folder
// (O_TMPFILE), which gets a name only at commit, just before it is renamed
// over the target, so a save killed part-way leaves nothing behind. Where the
// file system has no unnamed files, a hidden ".vandra-save-XXXXXX" file is
// used instead, locked while it is written; each save first removes such
// files of the user's that no living save holds (left by a save that was
// killed).
//
// A target that is a link is saved where the link leads, and the link stays,
// but only a link the protected_symlinks rule lets the user follow, and only
// to a regular file. A folder, or an existing file the user may not write to,
// is refused. A FIFO, socket or device node under the target's own name is
// replaced by the new file, never opened or written into. The new file keeps the old one's permission
// bits (less set-user-ID and set-group-ID) and, where the user may set them,
// its owner and group.
//
// Hard links: the new contents are a new file put in place of the target's
// name, so other names of a hard-linked target keep the old contents, and the
// target has a link count of one afterwards. A save never writes into a file
// that another name still shares.
enum class TemporaryKind {
    UnnamedWherePossible,
    Named, // the hidden named file even where unnamed ones work
};

// A save on its own, or one of many files a writer puts in one folder. A
// batch save leaves two things to the writer: syncing (one sync of the folder
// at the end rather than one per file: a file committed without it is still
// complete or absent to every other program, but may be lost if the machine
// itself stops before that sync), and clearing the save files killed saves
// left (remove_stale_saves once at the start, not a search of the whole
// folder for every file).
enum class SaveMode {
    Single,
    Batch,
};

// Removes the user's hidden save files in folder that no living save holds.
void remove_stale_saves(const std::string& folder);

class AtomicFile {
public:
    // Prepares the new file; ok() tells whether that worked and message() why not.
    explicit AtomicFile(std::string target, TemporaryKind kind = TemporaryKind::UnnamedWherePossible,
        SaveMode mode = SaveMode::Single);
    ~AtomicFile(); // the new contents are dropped unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return m_file != nullptr && m_failure == FileFailure::None; }
    bool write_line(const std::string& text);
    bool write(const std::string& text);
    // Flushes, syncs and puts the new file in place of the target. False,
    // with the target left untouched, when any write failed or the file
    // could not be put in place.
    bool commit();

    FileFailure failure() const { return m_failure; }
    const std::string& message() const { return m_message; }
    // Why, as a clause for a message of the caller's own (see failure_reason).
    std::string reason() const;

private:
    bool fail(FileFailure failure);
    bool open_unnamed(const std::string& folder);
    bool open_named(const std::string& folder);

    std::string m_target;
    std::string m_temporary; // the hidden name, once the new file has one
    std::FILE* m_file { nullptr };
    bool m_unnamed { false };
    bool m_committed { false };
    SaveMode m_mode { SaveMode::Single };
    FileFailure m_failure { FileFailure::None };
    std::string m_message;
    int m_system_error { 0 };
};

// Removes the user's own hidden ".vandra-save-XXXXXX" files in folder that
// no living save holds, as left by a save killed before it put its file in
// place. Links, other users' files and anything but regular files are left
// alone. Every save does this in its folder; a program does it as well when
// it starts in a folder it writes to, so that a killed save's full-size file
// does not wait for the next save there.
void remove_stale_temporaries(const std::string& folder);

// Why a write failed, as a clause to stand in a message of the caller's own:
// the system's reason for a failed write or open ("No space left on device"),
// the refusal for a file refused for what it is, and "" when the system gave
// no reason.
std::string failure_reason(FileFailure failure, int system_error);

// The message with the reason in brackets before its closing full stop:
// "The page p.html cannot be written (No space left on device)."; the
// message as it is when the reason is "".
std::string with_system_reason(std::string message, const std::string& reason);

// Why a file was refused, as a clause to stand after its name ("it is
// larger than 4 MB"); system_error gives the reason of an unreadable one.
std::string file_failure_reason(
    FileFailure failure, int system_error = 0, ReadLimits limits = settings_file_limits);

// The message for a problem with the file at path.
std::string file_failure_message(
    FileFailure failure, const std::string& path, ReadLimits limits = settings_file_limits);

// Reads every line of a file into lines, which change only when the whole
// file was read: a failure when it cannot be opened or passes a limit.
FileOutcome read_all_lines(
    const std::string& path, std::vector<std::string>& lines, ReadLimits limits = settings_file_limits);
// The outcome of a save, with the reason apart for callers that word their
// own message (see failure_reason); message already holds it.
struct SaveOutcome : FileOutcome {
    std::string reason;
};

// Writes the lines, each ending in CR LF, through an AtomicFile.
SaveOutcome save_lines_atomically(const std::string& path, const std::vector<std::string>& lines);

// Copies the file byte for byte through an AtomicFile, so that the copy is
// whole or absent; the source is read as a file of its kind (limits). A new
// copy gets the permission bits a new file gets, whatever the source's are;
// a file it replaces keeps its own.
SaveOutcome copy_file_atomically(
    const std::string& source, const std::string& target, ReadLimits limits = word_file_limits);

// Joins a folder and a name with exactly one "/" between them.
std::string join_path(const std::string& folder, const std::string& name);

} // namespace common
