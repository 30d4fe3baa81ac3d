/*
 * Tests the transformer data-file functions: how a typed name gets its extension, the exact CR LF
 * bytes a save writes, and how a load converts fields and stops on short, oversized or non-plain
 * files. It also checks that a failed save leaves the existing file and folder as they were.
 * Fixture tests each work in a fresh TemporaryFolder. Table-driven tests name the failing case
 * through the stream or SCOPED_TRACE.
 */
#include "transformer/data_file.h"

#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using common::test_support::bytes_of;
using common::test_support::put_bytes;
using common::test_support::TemporaryFolder;
using transformer::data_file_error;
using transformer::data_file_exists;
using transformer::data_file_name;
using transformer::DataFileFailure;
using transformer::load_data_file;
using transformer::save_data_file;
using transformer::TransformerData;

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder; path() names a file inside it.
class DataFileTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return m_folder.file(name); }

    TemporaryFolder m_folder;
};

// The extension is added only when ".tra" appears nowhere in the typed text, matched
// case-sensitively, so any name containing it is kept as it stands.
TEST(DataFileName, AddsTheExtensionUnlessTheNameHoldsItAnywhere)
{
    struct Case {
        const char* typed;
        const char* expected;
    } cases[] = {
        { "big", "big.tra" },
        { "big.tra", "big.tra" },
        { "big.TRA", "big.TRA.tra" }, // the search is case-sensitive
        { "old.trafo", "old.trafo" }, // ".tra" anywhere is enough
        { "sub/psu", "sub/psu.tra" },
        { "a.traX.txt", "a.traX.txt" },
        { " ", " .tra" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(data_file_name(c.typed), c.expected) << c.typed;
}

// The save writes the name, the nine fields exactly as typed, and the mains text. A load then
// reads each field as a number prefix: "0.50" gives 0.5, "1,000" stops at the comma to give 1, an
// empty field gives 0, "12abc" gives 12, and "1e4" gives 10000. The mains text is kept as written.
TEST_F(DataFileTest, SaveWritesElevenCrLfLinesExactlyAsShownAndLoadConvertsTheFields)
{
    TransformerData data { { "0.50", "1,000", "55", "50", "", "", "300", "12abc", "1e4" },
        "99V 42Hz custom" };
    ASSERT_TRUE(save_data_file(path("big.tra"), "big.tra", data).ok());
    EXPECT_EQ(bytes_of(path("big.tra")),
        "big.tra\r\n0.50\r\n1,000\r\n55\r\n50\r\n\r\n\r\n300\r\n12abc\r\n1e4\r\n99V 42Hz custom\r\n");

    auto loaded = load_data_file(path("big.tra"));
    EXPECT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.message, "");
    EXPECT_EQ(
        loaded.fields, (std::vector<std::string> { "0.5", "1", "55", "50", "0", "0", "300", "12", "10000" }));
    EXPECT_EQ(loaded.mains, "99V 42Hz custom");
}

// A load succeeds only with nine fields and a mains line. LF-only endings also read, and an empty
// tenth line gives an empty mains rather than none. A mains line without a final line break still
// counts, and lines after it are ignored.
TEST_F(DataFileTest, LoadStopsWhereTheFileEnds)
{
    struct Case {
        const char* bytes;
        size_t fields;
        std::optional<std::string> mains;
    } cases[] = {
        { "", 0, std::nullopt },
        { "name only\r\n", 0, std::nullopt },
        { "n\r\n1\r\n2\r\n3\r\n4\r\n", 4, std::nullopt },
        { "n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n", 9, std::nullopt },
        { "n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n230V 50Hz", 9, "230V 50Hz" },
        { "n\n1\n2\n3\n4\n5\n6\n7\n8\n9\n\nextra\nmore\n", 9, "" },
        { "n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n120V 60Hz\r\nignored\r\n", 9, "120V 60Hz" },
        { "n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n230V \xB1 10%\r\n", 9, "230V \xB1 10%" },
    };
    for (const auto& c : cases) {
        put_bytes(path("x.tra"), c.bytes);
        auto loaded = load_data_file(path("x.tra"));
        EXPECT_EQ(loaded.fields.size(), c.fields) << c.bytes;
        EXPECT_EQ(loaded.mains, c.mains) << c.bytes;
        // Every short file fails as Incomplete with the fixed message, with no reason appended.
        EXPECT_EQ(loaded.ok(), c.fields == 9 && c.mains.has_value()) << c.bytes;
        if (!loaded.ok()) {
            EXPECT_EQ(loaded.failure, DataFileFailure::Incomplete) << c.bytes;
            EXPECT_EQ(loaded.message, data_file_error) << c.bytes;
        }
    }
}

// The lone byte 0xB1 is not valid UTF-8, so shown() gives it as the two-byte UTF-8 form of the
// same Latin-1 code. Saving the loaded mains back writes the original single byte.
TEST_F(DataFileTest, AMainsLineThatIsNotUtf8IsShownAsLatin1AndSavedBackByteForByte)
{
    const std::string bytes = "n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n230V \xB1 10% 50Hz\r\n";
    put_bytes(path("old.tra"), bytes);
    auto loaded = load_data_file(path("old.tra"));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.mains->shown(), "230V \xC2\xB1 10% 50Hz");

    TransformerData data { { "1", "2", "3", "4", "5", "6", "7", "8", "9" }, *loaded.mains };
    ASSERT_TRUE(save_data_file(path("new.tra"), "n", data).ok());
    EXPECT_EQ(bytes_of(path("new.tra")), bytes);
}

// A folder fails to open just as a missing file does. An empty file still counts as existing for
// data_file_exists.
TEST_F(DataFileTest, MissingFilesAndFoldersAreNotDataFiles)
{
    EXPECT_EQ(load_data_file(path("missing.tra")).failure, DataFileFailure::NotOpened);
    EXPECT_FALSE(data_file_exists(path("missing.tra")));
    EXPECT_FALSE(data_file_exists(m_folder.path()));
    EXPECT_EQ(load_data_file(m_folder.path()).failure, DataFileFailure::NotOpened);
    put_bytes(path("there.tra"), "");
    EXPECT_TRUE(data_file_exists(path("there.tra")));
}

// The message starts with the fixed text and CR LF, then carries the system's reason for the
// missing path. The folder stays empty, so no folders or temporary files are created.
TEST_F(DataFileTest, SaveIntoAMissingFolderFailsAndCreatesNothing)
{
    const auto saved = save_data_file(path("no/such/folder/x.tra"), "x.tra", {});
    EXPECT_EQ(saved.failure, DataFileFailure::NotSaved);
    EXPECT_EQ(saved.message.rfind(std::string(data_file_error) + "\r\n", 0), 0u) << saved.message;
    EXPECT_NE(saved.message.find(std::strerror(ENOENT)), std::string::npos) << saved.message;
    EXPECT_TRUE(fs::is_empty(m_folder.path()));
}

TEST_F(DataFileTest, AFileThatMayNotBeWrittenIsNotReplaced)
{
    put_bytes(path("kept.tra"), "kept");
    fs::permissions(path("kept.tra"), fs::perms::owner_read);
    // A user who may write read-only files, such as a superuser, would not be stopped by the
    // permissions, so the test is skipped.
    if (access(path("kept.tra").c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user may write read-only files";
    EXPECT_EQ(save_data_file(path("kept.tra"), "kept.tra", {}).failure, DataFileFailure::NotSaved);
    EXPECT_EQ(bytes_of(path("kept.tra")), "kept");
}

// A save whose writes fail part-way (here: the file size limit, which holds
// for every user) must leave the old file as it was, with no leftovers.
TEST_F(DataFileTest, AFailedWriteLeavesTheOldFileIntact)
{
    const std::string old = "old.tra\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n240V 50Hz\r\n";
    put_bytes(path("old.tra"), old);
    // The 200-character field pushes the file past the 64-byte limit part-way through the write.
    TransformerData data { { std::string(200, '7'), "2", "3", "4", "5", "6", "7", "8", "9" }, "230V 50Hz" };

    transformer::DataFileOutcome saved;
    {
        // The limit lives in its own scope, so it is lifted before the checks below read the files
        // back.
        common::test_support::FileSizeLimit limit(64);
        saved = save_data_file(path("old.tra"), "old.tra", data);
    }

    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(saved.message.rfind("Error in transformer file\r\nThe file " + path("old.tra"), 0), 0u)
        << saved.message;
    EXPECT_NE(
        saved.message.find("(" + common::test_support::FileSizeLimit::reason() + ")."), std::string::npos)
        << "the system's reason is named: " << saved.message;
    EXPECT_EQ(bytes_of(path("old.tra")), old);
    // Exactly one entry remains, the old file, so the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()), 1);
}

} // namespace

// A file refused for what it is, or a value too large for a field, stops the
// load with a reason; the fields before a bad value are given.
TEST_F(DataFileTest, RefusedFilesAndValuesThatDoNotFitStopTheLoadWithAReason)
{
    const std::string head = "n\r\n1\r\n2\r\n";
    const std::string tail = "\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n230V 50Hz\r\n";
    put_bytes(path("fine.tra"), head + "3" + tail);
    put_bytes(path("infinite.tra"), head + "1e999" + tail);
    // The bad value is the very first field, so no fields load, and the message quotes the text as
    // it was typed.
    put_bytes(path("negative.tra"), "n\r\n-1e999x\r\n");
    put_bytes(path("long-line.tra"), head + std::string(100000, '3') + tail);
    // A good file followed by 5 MiB of line breaks is refused by size before reading, so no fields
    // are given even though the first eleven lines are valid.
    put_bytes(path("large.tra"), head + "3" + tail + std::string(5 << 20, '\n'));
    // The mains line of 70000 characters has no line end, so the nine fields load but the line is
    // too long to take.
    put_bytes(path("long-mains.tra"), head + "3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n" + std::string(70000, 'V'));
    ASSERT_EQ(mkfifo(path("fifo.tra").c_str(), 0600), 0);
    // A FIFO and a link to a device are both refused as not plain files without being read.
    fs::create_symlink("/dev/zero", path("zero.tra"));

    struct Case {
        const char* name;
        DataFileFailure failure;
        size_t fields;
        const char* reason_holds; // "" when there is no reason
    } cases[] = {
        { "fine.tra", DataFileFailure::None, 9, "" },
        { "missing.tra", DataFileFailure::NotOpened, 0, "" },
        { "infinite.tra", DataFileFailure::NumberTooLarge, 2, "Line 4 of" },
        { "negative.tra", DataFileFailure::NumberTooLarge, 0, "\"-1e999x\", is a number too large" },
        { "long-line.tra", DataFileFailure::Incomplete, 2, "has a line longer than" },
        { "long-mains.tra", DataFileFailure::Incomplete, 9, "has a line longer than" },
        { "large.tra", DataFileFailure::NotOpened, 0, "is larger than 4 MB" },
        { "fifo.tra", DataFileFailure::NotOpened, 0, "is not a plain file" },
        { "zero.tra", DataFileFailure::NotOpened, 0, "is not a plain file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = load_data_file(path(c.name));
        EXPECT_EQ(loaded.failure, c.failure);
        EXPECT_EQ(loaded.fields.size(), c.fields);
        if (loaded.ok()) {
            EXPECT_EQ(loaded.message, "");
        } else if (*c.reason_holds == '\0') {
            EXPECT_EQ(loaded.message, data_file_error);
        } else {
            // the fixed message, and the reason beneath it
            EXPECT_EQ(loaded.message.rfind(data_file_error + std::string("\r\n"), 0), 0u) << loaded.message;
            EXPECT_NE(loaded.message.find(c.reason_holds), std::string::npos) << loaded.message;
            EXPECT_NE(loaded.message.find(path(c.name)), std::string::npos) << loaded.message;
        }
    }
}

// Saving through a link to a special file is refused, and the link itself stays in place.
// data_file_exists is false for it because its target is not a plain file.
TEST_F(DataFileTest, SaveRefusesALinkToASpecialFileWithAReason)
{
    fs::create_symlink("/dev/null", path("null.tra"));
    const auto saved = save_data_file(path("null.tra"), "null.tra", {});
    EXPECT_EQ(saved.failure, DataFileFailure::NotSaved);
    EXPECT_NE(saved.message.find("is not a plain file"), std::string::npos) << saved.message;
    EXPECT_FALSE(data_file_exists(path("null.tra")));
    EXPECT_TRUE(fs::is_symlink(path("null.tra")));
}
