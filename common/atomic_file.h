// Saves a whole file atomically: AtomicFile writes the new contents beside
// the target and puts them in place only when every write succeeded, so the
// file is all new or all old; the helpers below save lines or copy a file
// through it. Each failure is a FileOutcome; showing it is the caller's
// business. No Qt.
#pragma once

#include "common/file_failure.h"

#include <cstdio>
#include <string>
#include <vector>

namespace common {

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
// left (remove_stale_temporaries once at the start, not a search of the whole
// folder for every file).
enum class SaveMode {
    Single,
    Batch,
};

class AtomicFile {
public:
    // Prepares the new file; ok() tells whether that worked and outcome() why not.
    explicit AtomicFile(std::string target, TemporaryKind kind = TemporaryKind::UnnamedWherePossible,
        SaveMode mode = SaveMode::Single);
    ~AtomicFile(); // the new contents are dropped unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return m_file != nullptr && m_outcome.ok(); }
    bool write_line(const std::string& text);
    bool write(const std::string& text);
    // Flushes, syncs and puts the new file in place of the target. False,
    // with the target left untouched, when any write failed or the file
    // could not be put in place.
    bool commit();

    // What went wrong, the message naming the file and the system's reason
    // apart; ok() when nothing did.
    const FileOutcome& outcome() const { return m_outcome; }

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
    FileOutcome m_outcome;
};

// Writes the lines, each ending in CR LF, through an AtomicFile.
SaveOutcome save_lines_atomically(const std::string& path, const std::vector<std::string>& lines);

// Copies the file byte for byte through an AtomicFile, so that the copy is
// whole or absent; the source is read as a file of its kind (limits). A new
// copy gets the permission bits a new file gets, whatever the source's are;
// a file it replaces keeps its own.
SaveOutcome copy_file_atomically(
    const std::string& source, const std::string& target, ReadLimits limits = word_file_limits);

} // namespace common
