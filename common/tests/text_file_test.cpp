/*
 * Exercises the text file layer: a writer that ends each line with CR LF, a reader that accepts CR
 * LF or a lone LF and enforces a size limit and a line-length limit, an atomic saver that writes a
 * temporary and puts it in the target's place only on commit, an atomic copy, and the catalogue
 * that turns a failure kind, a file name and an error number into a reason and a message. Fixture
 * tests work in a fresh folder, and several compare the folder's full listing to show that no
 * temporary is left. Cases that make other users' files run only as root; cases that rely on a
 * denied permission are skipped as root.
 */
#include "common/text_file.h"

#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace common;
using common::test_support::bytes_of;
using common::test_support::FileSizeLimit;
using common::test_support::put_bytes;
using common::test_support::TemporaryFolder;
namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture for every test, so each test gets its own m_folder and names like
// a.txt never meet across tests.
class TextFileTest : public ::testing::Test {
protected:
    // Both the code under test and the checks such as bytes_of are given this path, so they see
    // the same file.
    std::string path(const std::string& name) const { return m_folder.file(name); }
    // Comparing the whole listing is how tests show that a failed or killed save left no temporary
    // file behind.
    std::vector<std::string> entries() const { return m_folder.names(); }
    // Uses lstat, so a symlink is described as itself and not as its target. EXPECT is used rather
    // than ASSERT because gtest's fatal assertions need a void function.
    static struct stat info_of(const std::string& file)
    {
        // Zero-initialised, so a failing lstat returns zeros and the caller's check fails instead
        // of reading garbage.
        struct stat info { };
        EXPECT_EQ(lstat(file.c_str(), &info), 0) << file;
        return info;
    }

    TemporaryFolder m_folder;
};

// Users other than the one running the tests, for the shared-folder cases.
constexpr uid_t nobody = 65534;
// A second user other than nobody, so a case can give the folder and the link different owners.
constexpr uid_t somebody = 65533;

} // namespace

// write adds no terminator, so "one " and "two" share a line; an empty write_line gives a bare CR
// LF.
TEST_F(TextFileTest, WritesCrLfAndContinuesALineWithoutOne)
{
    TextWriter writer(path("a.txt"), WriteMode::Create);
    ASSERT_TRUE(writer.is_open());
    writer.write("one ");
    writer.write_line("two");
    writer.write_line("");
    writer.write_line("\xe9t\xe9"); // 8-bit bytes pass through
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(bytes_of(path("a.txt")), "one two\r\n\r\n\xe9t\xe9\r\n");
}

TEST_F(TextFileTest, ReadsCrLfAndLoneLfLinesAndTellsTheEnd)
{
    // The input mixes CR LF, a lone LF, trailing spaces, an empty line and a final line with no
    // terminator. The expected lines show that only the terminator is stripped and that the spaces
    // stay.
    put_bytes(path("b.txt"), "first\r\nsecond\nthird  \r\n\r\nlast");
    TextReader reader;
    ASSERT_TRUE(reader.open(path("b.txt")));
    std::vector<std::string> lines;
    std::string line;
    // at_end must be true right after "last" is read; if it waited for a failed read, the ASSERT
    // inside the loop would fire.
    while (!reader.at_end()) {
        ASSERT_TRUE(reader.read_line(line));
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string> { "first", "second", "third  ", "", "last" }));
    // Seeds the output so the check below shows that a failed read leaves the string untouched.
    line = "kept";
    EXPECT_FALSE(reader.read_line(line)); // reading past the end fails
    EXPECT_EQ(line, "kept");
}

TEST_F(TextFileTest, MissingFileOrFolderFailsToOpen)
{
    TextReader reader;
    EXPECT_FALSE(reader.open(path("missing.txt")));
    // A folder path is refused just like a missing file.
    EXPECT_FALSE(reader.open(m_folder.path()));
    std::vector<std::string> lines;
    EXPECT_FALSE(read_all_lines(path("missing.txt"), lines).ok());
}

TEST_F(TextFileTest, AppendCreatesAndThenAppends)
{
    {
        TextWriter writer(path("log.txt"), WriteMode::Append);
        ASSERT_TRUE(writer.write_line("a"));
    }
    {
        TextWriter writer(path("log.txt"), WriteMode::Append);
        ASSERT_TRUE(writer.write_line("b"));
    }
    EXPECT_EQ(bytes_of(path("log.txt")), "a\r\nb\r\n");
}

TEST_F(TextFileTest, CreateTruncates)
{
    // The old contents are longer than the new ones. Without truncation the file would read
    // "new\r\nld old\r\n", because only the first 5 of the 13 bytes would be overwritten.
    put_bytes(path("c.txt"), "old old old\r\n");
    TextWriter writer(path("c.txt"), WriteMode::Create);
    writer.write_line("new");
    writer.close();
    EXPECT_EQ(bytes_of(path("c.txt")), "new\r\n");
}

TEST_F(TextFileTest, AtomicSaveReplacesOnlyWhenCommitted)
{
    put_bytes(path("d.txt"), "old\r\n");
    {
        // Leaving this scope without commit must remove the temporary and leave the target
        // untouched.
        AtomicFile file(path("d.txt"));
        ASSERT_TRUE(file.ok());
        file.write_line("half written");
        // destroyed without commit, as when a save is interrupted
    }
    EXPECT_EQ(bytes_of(path("d.txt")), "old\r\n");
    // A count of 1 means only d.txt is in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator {}), 1)
        << "the temporary file is removed";

    ASSERT_TRUE(save_lines_atomically(path("d.txt"), { "x", "y" }).ok());
    EXPECT_EQ(bytes_of(path("d.txt")), "x\r\ny\r\n");
}

TEST_F(TextFileTest, AtomicSaveIntoAFolderThatCannotBeWrittenKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere; covered by the missing-folder case";
    put_bytes(path("e.txt"), "old\r\n");
    // With only read and search rights on the folder, no new entry can be made, so the temporary
    // cannot be created.
    fs::permissions(m_folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(save_lines_atomically(path("e.txt"), { "new" }).ok());
    // Restored straight after the save, before the check reads the file.
    fs::permissions(m_folder.path(), fs::perms::owner_all);
    EXPECT_EQ(bytes_of(path("e.txt")), "old\r\n");
}

TEST_F(TextFileTest, AtomicSaveThroughALinkWritesTheFileItPointsTo)
{
    put_bytes(path("real.txt"), "old\r\n");
    // A relative link target, resolved against the link's own folder.
    fs::create_symlink("real.txt", path("link.txt"));
    ASSERT_TRUE(save_lines_atomically(path("link.txt"), { "new" }).ok());
    // The new contents go to real.txt, and the link itself is not replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(path("link.txt"))) << "the link stays a link";
    EXPECT_EQ(bytes_of(path("real.txt")), "new\r\n");
}

TEST_F(TextFileTest, AtomicSaveRefusesAFileTheUserMayNotWrite)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    put_bytes(path("locked.txt"), "old\r\n");
    // The folder stays writable, so a rename over the file would work; the refusal must come from
    // checking the file's own permissions when the AtomicFile is built.
    fs::permissions(path("locked.txt"), fs::perms::owner_read);
    AtomicFile file(path("locked.txt"));
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(bytes_of(path("locked.txt")), "old\r\n");
}

TEST_F(TextFileTest, AtomicSaveOfALongestNameFits)
{
    // A name of 255 characters; the save must still succeed whatever name its temporary gets.
    std::string name(255, 'n');
    ASSERT_TRUE(save_lines_atomically(path(name), { "x" }).ok());
    EXPECT_EQ(bytes_of(path(name)), "x\r\n");
}

TEST_F(TextFileTest, AtomicSaveIntoAMissingFolderFails)
{
    // After a failed construction, every later call fails and reports false.
    AtomicFile file(path("no/such/folder/f.txt"));
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.write_line("x"));
    EXPECT_FALSE(file.commit());
}

TEST_F(TextFileTest, AtomicSaveOntoADirectoryFailsAndLeavesIt)
{
    fs::create_directory(path("target"));
    // The target is a folder, so the save fails; the count at the end shows that no temporary
    // stays beside it.
    EXPECT_FALSE(save_lines_atomically(path("target"), { "x" }).ok());
    EXPECT_TRUE(fs::is_directory(path("target")));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator {}), 1);
}

TEST(JoinPath, OneSeparatorEvenAtTheRoot)
{
    // At the root the separator is not doubled ("/a.txt", not "//a.txt"); a trailing slash is not
    // doubled either; an empty folder gives the bare name.
    EXPECT_EQ(join_path("/", "a.txt"), "/a.txt");
    EXPECT_EQ(join_path("/home/u", "a.txt"), "/home/u/a.txt");
    EXPECT_EQ(join_path("/home/u/", "a.txt"), "/home/u/a.txt");
    EXPECT_EQ(join_path("", "a.txt"), "a.txt");
}

// What a reader makes of each kind of path: only a regular file within its
// limits is read, and nothing blocks.
TEST_F(TextFileTest, ReaderTakesOnlyRegularFilesWithinTheirLimits)
{
    // Both limits are inclusive: at-size (64 bytes) passes and large (65) is refused; the line
    // "12345678" (8 characters) passes and "123456789" (9) is refused.
    constexpr ReadLimits limits { 64, 8 };
    // The CR before the LF does not count toward the 8-character line limit.
    put_bytes(path("plain"), "12345678\r\nab\n");
    // The first line is read before the second breaks the limit. That is why this case opens
    // cleanly and fails only after reading one line.
    put_bytes(path("long-line"), "ok\n123456789\n");
    put_bytes(path("large"), std::string(65, '\n'));
    put_bytes(path("at-size"), std::string(64, '\n'));
    // A FIFO with no writer; a reader that opened it in the usual blocking way would hang here.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink(path("plain"), path("to-plain"));
    // A link to an endless device; refusing it as not regular keeps the reader from reading
    // forever.
    fs::create_symlink("/dev/zero", path("to-zero"));
    fs::create_symlink(path("fifo"), path("to-fifo"));
    fs::create_symlink(path("nothing"), path("to-nothing"));
    // Two links that point at each other cannot be resolved, and the table expects Unreadable
    // rather than Missing.
    fs::create_symlink(path("loop-b"), path("loop-a"));
    fs::create_symlink(path("loop-a"), path("loop-b"));
    fs::create_directory(path("folder"));

    // at_open is the failure expected right after open, after_reading the one left once read_line
    // has returned false.
    struct Case {
        const char* name;
        FileFailure at_open;
        FileFailure after_reading;
        size_t lines;
    };
    const Case cases[] = {
        { "plain", FileFailure::None, FileFailure::None, 2 },
        { "to-plain", FileFailure::None, FileFailure::None, 2 },
        { "at-size", FileFailure::None, FileFailure::None, 64 },
        { "long-line", FileFailure::None, FileFailure::LineTooLong, 1 },
        { "large", FileFailure::TooLarge, FileFailure::TooLarge, 0 },
        { "missing", FileFailure::Missing, FileFailure::Missing, 0 },
        { "to-nothing", FileFailure::Missing, FileFailure::Missing, 0 },
        { "fifo", FileFailure::NotRegular, FileFailure::NotRegular, 0 },
        { "to-fifo", FileFailure::NotRegular, FileFailure::NotRegular, 0 },
        { "to-zero", FileFailure::NotRegular, FileFailure::NotRegular, 0 },
        { "folder", FileFailure::NotRegular, FileFailure::NotRegular, 0 },
        { "loop-a", FileFailure::Unreadable, FileFailure::Unreadable, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextReader reader;
        // open returns true exactly when open itself found no failure.
        EXPECT_EQ(reader.open(path(c.name), limits), c.at_open == FileFailure::None);
        EXPECT_EQ(reader.outcome().failure, c.at_open);
        size_t lines = 0;
        std::string line;
        // For a reader refused at open, read_line fails at once, so lines stays 0.
        while (reader.read_line(line))
            ++lines;
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.outcome().failure, c.after_reading);
        // The message is empty exactly when no failure was recorded.
        EXPECT_EQ(reader.outcome().message.empty(), c.after_reading == FileFailure::None);
        // at_end is true even for a reader whose open failed.
        EXPECT_TRUE(reader.at_end());

        // Pre-filled so the check below shows that a refused file adds nothing. For long-line,
        // this includes the "ok" line that came before the long one.
        std::vector<std::string> all { "kept" };
        const FileOutcome read = read_all_lines(path(c.name), all, limits);
        EXPECT_EQ(read.failure, c.after_reading);
        EXPECT_EQ(read.message.empty(), read.ok());
        if (c.after_reading != FileFailure::None) {
            EXPECT_EQ(all, std::vector<std::string> { "kept" }) << "a refused file gives no lines";
        }
    }
}

TEST_F(TextFileTest, ReaderRefusesDevicesByName)
{
    // Devices named directly, not through a link, are refused as not regular.
    for (const char* device : { "/dev/zero", "/dev/null", "/dev/tty" }) {
        TextReader reader;
        EXPECT_FALSE(reader.open(device)) << device;
        EXPECT_EQ(reader.outcome().failure, FileFailure::NotRegular) << device;
    }
}

TEST_F(TextFileTest, MessagesNameTheFileAndTheLimit)
{
    // 100 bytes with no line end. Under {1 MiB, 10} the size passes, so open succeeds and the
    // first read fails on the line limit.
    put_bytes(path("big.tra"), std::string(100, 'x'));
    TextReader reader;
    reader.open(path("big.tra"), { 1u << 20, 10 });
    std::string line;
    EXPECT_FALSE(reader.read_line(line));
    EXPECT_NE(reader.outcome().message.find(path("big.tra")), std::string::npos) << reader.outcome().message;
    EXPECT_NE(reader.outcome().message.find("10 characters"), std::string::npos) << reader.outcome().message;

    // Reopening the same reader sets a new outcome: 100 bytes against a 50-byte limit gives
    // TooLarge at open.
    reader.open(path("big.tra"), { 50, 1000 });
    EXPECT_NE(reader.outcome().message.find(path("big.tra")), std::string::npos) << reader.outcome().message;
    EXPECT_EQ(reader.outcome().failure, FileFailure::TooLarge);
}

// The writer a log goes through: a FIFO or a device in the log's place fails
// at once, whether or not something reads the FIFO, and nothing reaches it.
TEST_F(TextFileTest, WriterRefusesAnythingButARegularFileWithoutBlocking)
{
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", path("to-null"));
    fs::create_symlink(path("nothing"), path("to-nothing"));
    fs::create_directory(path("folder"));
    // With a reader on the FIFO, a plain open for writing would succeed at the system level, so a
    // refusal must come from the writer's own check of the file type.
    int listener = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(listener, 0);
    for (const char* name : { "fifo", "to-null", "to-nothing", "folder" }) {
        // Append and Create are both checked, since either mode could create or open the path.
        for (WriteMode mode : { WriteMode::Append, WriteMode::Create }) {
            SCOPED_TRACE(name);
            TextWriter writer;
            EXPECT_FALSE(writer.open(path(name), mode));
            EXPECT_EQ(writer.outcome().failure, FileFailure::NotRegular);
            // Writing after a refused open fails instead of reaching the file.
            EXPECT_FALSE(writer.write_line("Error: 14:30  :  job"));
            EXPECT_FALSE(writer.close());
        }
    }
    char byte;
    // With O_NONBLOCK and no writer left, read returns 0 only when the FIFO holds no data.
    EXPECT_EQ(::read(listener, &byte, 1), 0) << "nothing was written into the FIFO";
    ::close(listener);
    // Append mode does not create the file a dangling link points at.
    EXPECT_FALSE(fs::exists(path("nothing"))) << "no file is made where a link points to nothing";
}

// A file size limit stands in for a full disk: writes past it fail, and
// each writer names the system's reason in its message and apart.
TEST_F(TextFileTest, WritersThatCannotGrowTheFileGiveTheSystemsReason)
{
    // Taken before any limit is set, so the expected text does not depend on the limit being in
    // force.
    const std::string reason = FileSizeLimit::reason();
    {
        // 16 bytes is below the 40 x's plus CR LF, so open succeeds but the write fails.
        FileSizeLimit limit(16);
        TextWriter writer(path("tobrin.log"), WriteMode::Append);
        EXPECT_TRUE(writer.is_open());
        EXPECT_FALSE(writer.write_line(std::string(40, 'x')));
        EXPECT_EQ(writer.outcome().failure, FileFailure::WriteFailed);
        EXPECT_EQ(writer.outcome().reason, reason);
        // The reason stands in brackets just before the final full stop, as with_system_reason
        // builds it.
        EXPECT_NE(writer.outcome().message.find("(" + reason + ")."), std::string::npos)
            << writer.outcome().message;
        // close also reports false once a write has failed.
        EXPECT_FALSE(writer.close());
    }

    put_bytes(path("kept.txt"), "old\r\n");
    put_bytes(path("source.txt"), std::string(5000, 'w'));
    SaveOutcome saved;
    SaveOutcome copied;
    {
        // Both the 5000-character line and the 5000-byte source exceed 64 bytes, so each save must
        // fail while writing.
        FileSizeLimit limit(64);
        saved = save_lines_atomically(path("kept.txt"), { std::string(5000, 'n') });
        copied = copy_file_atomically(path("source.txt"), path("copy.txt"));
    }
    for (const SaveOutcome& outcome : { saved, copied }) {
        EXPECT_EQ(outcome.failure, FileFailure::WriteFailed);
        EXPECT_EQ(outcome.reason, reason);
        EXPECT_NE(outcome.message.find("(" + reason + ")."), std::string::npos) << outcome.message;
    }
    EXPECT_EQ(bytes_of(path("kept.txt")), "old\r\n");
    // tobrin.log stays because it was created at open, before the write failed; copy.txt and any
    // hidden temporary are absent.
    EXPECT_EQ(entries(), (std::vector<std::string> { "kept.txt", "source.txt", "tobrin.log" }))
        << "a copy is whole or absent, and no hidden file stays";
}

TEST_F(TextFileTest, ACopyIsByteForByteAndRefusesWhatIsNoPlainFile)
{
    // CR LF, a lone LF, 8-bit bytes and a missing final line end are all kept, so the copy
    // translates nothing.
    const std::string bytes = "one\r\ntwo\n\xe9t\xe9 no end";
    put_bytes(path("source.txt"), bytes);
    ASSERT_TRUE(copy_file_atomically(path("source.txt"), path("copy.txt")).ok());
    EXPECT_EQ(bytes_of(path("copy.txt")), bytes);

    fs::create_directory(path("folder"));
    const SaveOutcome from_folder = copy_file_atomically(path("folder"), path("none.txt"));
    EXPECT_EQ(from_folder.failure, FileFailure::NotRegular);
    // For a refusal, the reason is the refusal's own wording, not a system error text.
    EXPECT_EQ(from_folder.reason, "it is not a regular file");
    const SaveOutcome missing = copy_file_atomically(path("absent.txt"), path("none.txt"));
    EXPECT_EQ(missing.failure, FileFailure::Missing);
    // Neither failed copy creates the destination.
    EXPECT_FALSE(fs::exists(path("none.txt")));
}

TEST(SystemReason, StandsInBracketsBeforeTheFullStop)
{
    // The reason goes into brackets before the final full stop; an empty reason leaves the
    // sentence as it is.
    EXPECT_EQ(with_system_reason("The page p cannot be written.", "No space left on device"),
        "The page p cannot be written (No space left on device).");
    EXPECT_EQ(with_system_reason("The page p cannot be written.", ""), "The page p cannot be written.");
    // ENOSPC yields the C library's text as the reason, and that text ends up in the message.
    const FileOutcome full = file_failure(FileFailure::WriteFailed, "p.html", ENOSPC);
    EXPECT_EQ(full.reason, "No space left on device");
    EXPECT_EQ(full.message,
        "The file p.html could not be written, so it keeps what it held before (No space left on device).");
    // An error number of 0 gives no reason and no brackets.
    const FileOutcome unexplained = file_failure(FileFailure::WriteFailed, "p.html", 0);
    EXPECT_EQ(unexplained.reason, "") << "no reason is made up";
    EXPECT_EQ(unexplained.message, "The file p.html could not be written, so it keeps what it held before.");
    // Without a system reason the clause still says what went wrong.
    EXPECT_EQ(failure_clause(unexplained), "it could not be written") << "a clause that must say why has one";
}

// Every failure has its message and its clause in the one catalogue; a file
// refused for what it is carries the refusal as its reason, and the system's
// error number never stands in for a refusal.
TEST(FileFailureCatalogue, EveryFailureNamesTheFileAndSaysWhy)
{
    // 8u << 20 is 8,388,608 bytes, which the TooLarge reason below renders as "8 MB".
    const ReadLimits limits { 8u << 20, 100 };
    for (FileFailure failure : { FileFailure::Missing, FileFailure::Unreadable, FileFailure::NotRegular,
             FileFailure::LinkRefused, FileFailure::TooLarge, FileFailure::LineTooLong,
             FileFailure::NotWritable, FileFailure::WriteFailed }) {
        // EACCES is passed to every kind, but only Unreadable and WriteFailed may take its text as
        // their reason.
        const FileOutcome outcome = file_failure(failure, "/f/x.txt", EACCES, limits);
        SCOPED_TRACE(outcome.message);
        EXPECT_EQ(outcome.failure, failure);
        EXPECT_NE(outcome.message.find("/f/x.txt"), std::string::npos);
        // Every message is a full sentence ending in a full stop.
        EXPECT_EQ(outcome.message.back(), '.');
        EXPECT_FALSE(failure_clause(outcome).empty());
        const bool system_says = failure == FileFailure::Unreadable || failure == FileFailure::WriteFailed;
        EXPECT_EQ(outcome.reason == std::strerror(EACCES), system_says);
        EXPECT_EQ(outcome.message.find(std::strerror(EACCES)) != std::string::npos, system_says);
    }
    EXPECT_EQ(file_failure(FileFailure::TooLarge, "x", 0, limits).reason, "it is larger than 8 MB");
    EXPECT_EQ(file_failure(FileFailure::LineTooLong, "x", 0, limits).reason,
        "it has a line longer than 100 characters");
    // None is success even when an error number is given, and it has an empty message.
    EXPECT_TRUE(file_failure(FileFailure::None, "x", EACCES).ok());
    EXPECT_EQ(file_failure(FileFailure::None, "x", EACCES).message, "");
}

// A link in a folder anyone may write to is followed only when it belongs to
// the user or to the folder's owner, and only when the folder is sticky.
TEST_F(TextFileTest, LinksInSharedFoldersAreFollowedOnlyWhenTheirOwnerIsTrusted)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of other users";
    // refused is the expected result for both the link to the file and the link to its folder.
    struct Case {
        const char* what;
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        bool refused;
    };
    // A refusal needs all three conditions: the folder is sticky, others may write to it, and the
    // link's owner is neither the user (root, 0) nor the folder's owner. That is why only the
    // first two rows are refused; 0777 lacks the sticky bit and 01775 denies others write.
    const Case cases[] = {
        { "another user's link in a shared sticky folder", 01777, 0, nobody, true },
        { "another user's link in someone else's sticky folder", 01777, nobody, somebody, true },
        { "the user's own link", 01777, nobody, 0, false },
        { "the folder owner's link", 01777, nobody, nobody, false },
        { "a shared folder without the sticky bit", 0777, 0, nobody, false },
        { "a sticky folder others may not write to", 01775, 0, nobody, false },
    };
    put_bytes(path("mine.txt"), "mine\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path shared = path("shared");
        // Each case rebuilds the folder so that its mode and owner start fresh.
        fs::remove_all(shared);
        fs::create_directory(shared);
        chmod(shared.c_str(), c.folder_mode);
        ASSERT_EQ(chown(shared.c_str(), c.folder_owner, 0), 0);
        // A link to the file itself, and a link to its folder on the way to it.
        const std::pair<std::string, std::string> planted[] = {
            { (shared / "planted.txt").string(), (shared / "planted.txt").string() },
            { (shared / "planted-folder").string(), (shared / "planted-folder" / "mine.txt").string() },
        };
        fs::create_symlink(path("mine.txt"), planted[0].first);
        // Opening planted-folder/mine.txt goes through a link in the middle of the path, so the
        // owner check must cover every link on the way, not only the last name.
        fs::create_directory_symlink(m_folder.path(), planted[1].first);
        for (const auto& [link, file] : planted) {
            SCOPED_TRACE(file);
            // lchown changes the owner of the link itself, not of mine.txt.
            ASSERT_EQ(lchown(link.c_str(), c.link_owner, 0), 0);
            TextReader reader;
            EXPECT_EQ(reader.open(file), !c.refused);
            EXPECT_EQ(reader.outcome().failure, c.refused ? FileFailure::LinkRefused : FileFailure::None);
            if (c.refused) {
                EXPECT_NE(reader.outcome().message.find("another user"), std::string::npos)
                    << reader.outcome().message;
            }
            TextWriter writer;
            EXPECT_EQ(writer.open(file, WriteMode::Append), !c.refused);
            writer.close();
            // The same rule must hold for reading, appending and atomic saving alike.
            AtomicFile save(file);
            EXPECT_EQ(save.ok(), !c.refused);
            EXPECT_EQ(save.outcome().failure, c.refused ? FileFailure::LinkRefused : FileFailure::None);
            save.write_line("saved");
            EXPECT_EQ(save.commit(), !c.refused);
            // Whether or not the save was refused, the link stays a link.
            EXPECT_TRUE(fs::is_symlink(link)) << "the link stays";
            EXPECT_EQ(bytes_of(path("mine.txt")), c.refused ? "mine\r\n" : "saved\r\n");
            // Restored so the next planted link starts from the same contents.
            put_bytes(path("mine.txt"), "mine\r\n");
        }
    }
}

// A link must lead to a regular file; a FIFO under the name itself is
// replaced as a whole, never written into.
TEST_F(TextFileTest, AtomicSaveRefusesLinksToSpecialFilesAndReplacesAFifoItself)
{
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink(path("fifo"), path("to-fifo"));
    fs::create_symlink("/dev/null", path("to-null"));
    fs::create_symlink(path("nothing"), path("to-nothing"));
    for (const char* name : { "to-fifo", "to-null", "to-nothing" }) {
        SCOPED_TRACE(name);
        // A link whose target is a FIFO, a device or nothing is refused when the AtomicFile is
        // built.
        AtomicFile file(path(name));
        EXPECT_FALSE(file.ok());
        EXPECT_EQ(file.outcome().failure, FileFailure::NotRegular);
        EXPECT_FALSE(file.commit());
    }
    // None of the refused names was changed, and no file appeared at the dangling link's target.
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_TRUE(fs::is_symlink(path("to-null")));
    EXPECT_FALSE(fs::exists(path("nothing")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // Here the name itself is a FIFO, not a link to one. The save replaces that entry with a
    // regular file, and nothing is written into the FIFO.
    ASSERT_TRUE(save_lines_atomically(path("fifo"), { "now a file" }).ok());
    EXPECT_TRUE(fs::is_regular_file(path("fifo")));
    EXPECT_EQ(bytes_of(path("fifo")), "now a file\r\n");
}

// Both kinds of new file keep the old file's permission bits (less set-ID)
// and give a new file the usual ones.
TEST_F(TextFileTest, AtomicSaveKeepsThePermissionBits)
{
    // A fixed umask of 022 makes the expected mode of a fresh file 0644, that is 0666 less 022;
    // the old mask is restored at the end.
    const mode_t mask = umask(022);
    for (TemporaryKind kind : { TemporaryKind::UnnamedWherePossible, TemporaryKind::Named }) {
        // With 0755 | S_ISUID the expected mode is 0755, because the set-user-ID bit is dropped.
        for (mode_t mode : { 0600, 0640, 0664, 0755 | S_ISUID }) {
            SCOPED_TRACE(mode);
            put_bytes(path("kept.txt"), "old\r\n");
            chmod(path("kept.txt").c_str(), mode);
            AtomicFile file(path("kept.txt"), kind);
            file.write_line("new");
            ASSERT_TRUE(file.commit());
            // Masking with 07777 keeps the special bits, so a set-ID bit that survived would show
            // up here.
            EXPECT_EQ(info_of(path("kept.txt")).st_mode & 07777, mode & 0777);
        }
        // Removed so the second kind's pass also creates the file anew.
        fs::remove(path("fresh.txt"));
        AtomicFile file(path("fresh.txt"), kind);
        // Committing without writing still creates an empty file.
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(info_of(path("fresh.txt")).st_mode & 07777, 0644u);
    }
    umask(mask);
}

TEST_F(TextFileTest, AtomicSaveByRootKeepsTheOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    for (TemporaryKind kind : { TemporaryKind::UnnamedWherePossible, TemporaryKind::Named }) {
        put_bytes(path("users.tra"), "old\r\n");
        // The same numbers serve as the group, so both owner and group differ from root's.
        ASSERT_EQ(chown(path("users.tra").c_str(), nobody, somebody), 0);
        AtomicFile file(path("users.tra"), kind);
        file.write_line("new");
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(info_of(path("users.tra")).st_uid, nobody);
        EXPECT_EQ(info_of(path("users.tra")).st_gid, somebody);
        EXPECT_EQ(bytes_of(path("users.tra")), "new\r\n");
    }
}

TEST_F(TextFileTest, AtomicSaveGivesTheNameNewContentsAndLeavesOtherHardLinks)
{
    put_bytes(path("a.txt"), "old\r\n");
    fs::create_hard_link(path("a.txt"), path("b.txt"));
    // The save puts a new file under a.txt's name, so b.txt keeps the old inode and contents and
    // a.txt's link count drops to 1.
    ASSERT_TRUE(save_lines_atomically(path("a.txt"), { "new" }).ok());
    EXPECT_EQ(bytes_of(path("a.txt")), "new\r\n");
    EXPECT_EQ(bytes_of(path("b.txt")), "old\r\n");
    EXPECT_EQ(info_of(path("a.txt")).st_nlink, 1u);
}

// A save killed part-way, before its destructor can run, leaves no file of
// its own in the folder, and the old file as it was.
TEST_F(TextFileTest, AKilledSaveLeavesNothingBehind)
{
    for (TemporaryKind kind : { TemporaryKind::UnnamedWherePossible, TemporaryKind::Named }) {
        put_bytes(path("d.txt"), "old\r\n");
        // The child writes a byte to the pipe once its temporary holds data, so the kill always
        // lands mid-save.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFile file(path("d.txt"), kind);
            file.write_line(std::string(100000, 'x'));
            (void)!::write(ready[1], "r", 1);
            // The child waits here until it is killed; _exit is never reached and the AtomicFile
            // destructor never runs.
            pause();
            _exit(0);
        }
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        // SIGKILL cannot be caught, so no cleanup in the child can run.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(ready[0]);
        close(ready[1]);
        // The next save clears what a killed named save left.
        ASSERT_TRUE(save_lines_atomically(path("e.txt"), { "e" }).ok());
        // Exactly these two names remain: the killed save left nothing, whichever kind of
        // temporary it used.
        EXPECT_EQ(entries(), (std::vector<std::string> { "d.txt", "e.txt" }));
        EXPECT_EQ(bytes_of(path("d.txt")), "old\r\n");
        fs::remove(path("e.txt"));
    }
}

// Only the user's own hidden save files that no save holds are cleared.
TEST_F(TextFileTest, ASaveClearsOnlyStaleTemporariesOfItsOwn)
{
    // The names that count as the saver's own are this prefix followed by exactly six characters;
    // toolong has seven and .save-abcdef has another prefix.
    put_bytes(path(".vandra-save-stale1"), "left by a killed save");
    put_bytes(path(".vandra-save-held01"), "a save in progress");
    put_bytes(path(".vandra-save-toolong"), "not one of ours: the name is longer");
    put_bytes(path(".save-abcdef"), "not one of ours");
    // A folder with a matching name is not removed.
    fs::create_directory(path(".vandra-save-folder"));
    // A link is neither followed nor removed, and what it leads to stays.
    put_bytes(path("kept.txt"), "kept");
    fs::create_symlink(path("kept.txt"), path(".vandra-save-link01"));
    int held = ::open(path(".vandra-save-held01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An exclusive flock marks this file as held by a save in progress, so it must survive the
    // clearing.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<std::string> expected { ".save-abcdef", ".vandra-save-folder", ".vandra-save-held01",
        ".vandra-save-link01", ".vandra-save-toolong", "kept.txt", "x.txt" };
    if (geteuid() == 0) {
        put_bytes(path(".vandra-save-other1"), "another user's");
        ASSERT_EQ(chown(path(".vandra-save-other1").c_str(), nobody, nobody), 0);
        // Inserted at index 4 to keep the list in name order, between link01 and toolong; a file
        // owned by another user is never cleared.
        expected.insert(expected.begin() + 4, ".vandra-save-other1");
    }
    // Only stale1 is removed: it is a regular file owned by the user, its name matches, and no
    // lock is held on it.
    ASSERT_TRUE(save_lines_atomically(path("x.txt"), { "x" }).ok());
    EXPECT_EQ(entries(), expected);
    // A program clears them the same way when it starts in the folder.
    put_bytes(path(".vandra-save-stale2"), "left by a kill between naming and renaming");
    // held01 is still locked during this call, since it is closed only afterwards; stale2 is
    // removed, and the listing matches the same expected names.
    remove_stale_temporaries(m_folder.path());
    ::close(held);
    EXPECT_EQ(entries(), expected);
    // The link was removed neither by the save nor by remove_stale_temporaries, and the file it
    // leads to kept its contents.
    EXPECT_EQ(bytes_of(path("kept.txt")), "kept");
}
