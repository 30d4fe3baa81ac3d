// Where the shipped and the working files are found: a build tree, an
// installed program whose folder can or cannot be written, and the first use
// of the user's data folder.
#include "bogus/folders.h"
#include "bogus/page_generator.h"
#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"

#include <cstring>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace bogus;
using common::test_support::bytes_of;
using common::test_support::put_bytes;
using common::test_support::TemporaryFolder;

namespace {

const char* const word_files[] = { words_file, random_file, basewords_file, html_file, copyright_file };

// An installed tree: the program in bin/, its files in share/bogus/.
struct InstalledTreeTest : ::testing::Test {
    TemporaryFolder m_root;
    std::string m_bin = m_root.file("bin");
    std::string m_share = m_root.file("share/bogus");
    std::string m_data_home = m_root.file("home/.local/share");
    InstalledTreeTest()
    {
        std::filesystem::create_directories(m_bin);
        std::filesystem::create_directories(m_share);
        for (const char* name : word_files)
            put_bytes(m_share + "/" + name, std::string("shipped ") + name);
    }
};

} // namespace

TEST_F(InstalledTreeTest, FoldersFollowWhereTheFilesAreAndWhatCanBeWritten)
{
    TemporaryFolder build_tree;
    build_tree.write(words_file, "alpha\n");
    struct Row {
        const char* what;
        std::string program_dir;
        bool writable;
        std::string shipped, working;
    };
    const Row rows[] = {
        { "build tree", build_tree.path(), true, build_tree.path(), build_tree.path() },
        { "build tree that cannot be written", build_tree.path(), false, build_tree.path(),
            m_data_home + "/bogus" },
        { "installed", m_bin, false, m_share, m_data_home + "/bogus" },
        { "installed in a folder the user owns", m_bin, true, m_share, m_data_home + "/bogus" },
    };
    for (const Row& row : rows) {
        std::vector<std::string> asked;
        Folders folders = choose_folders(row.program_dir, m_data_home, [&](const std::string& folder) {
            asked.push_back(folder);
            return row.writable;
        });
        EXPECT_EQ(folders.shipped, row.shipped) << row.what;
        EXPECT_EQ(folders.working, row.working) << row.what;
        // Only the program's own folder is ever a place to work in.
        std::vector<std::string> expected_asked;
        if (row.shipped == row.program_dir)
            expected_asked.push_back(row.shipped);
        EXPECT_EQ(asked, expected_asked) << row.what;
    }
}

TEST_F(InstalledTreeTest, FirstUseCopiesTheShippedFilesAndLaterUsesKeepTheUsersOwn)
{
    Folders folders { m_share, m_data_home + "/bogus" };
    std::filesystem::permissions(m_share + "/" + html_file, std::filesystem::perms::owner_read);
    const auto seeded = seed_working_folder(folders);
    ASSERT_TRUE(seeded.ok()) << seeded.message;
    for (const char* name : word_files)
        EXPECT_EQ(bytes_of(folders.working + "/" + name), std::string("shipped ") + name) << name;
    auto perms = std::filesystem::status(folders.working + "/" + html_file).permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none)
        << "the user's copy can be edited";

    // An edited file stays; a deleted one comes back from the shipped files.
    put_bytes(folders.working + "/" + basewords_file, "my own phrases");
    std::filesystem::remove(folders.working + "/" + random_file);
    ASSERT_TRUE(seed_working_folder(folders).ok());
    EXPECT_EQ(bytes_of(folders.working + "/" + basewords_file), "my own phrases");
    EXPECT_EQ(bytes_of(folders.working + "/" + random_file), std::string("shipped ") + random_file);
}

TEST_F(InstalledTreeTest, SeedingNothingInABuildTreeAndReportingAFolderItCannotMake)
{
    TemporaryFolder build_tree;
    build_tree.write(words_file, "alpha\n");
    ASSERT_TRUE(seed_working_folder({ build_tree.path(), build_tree.path() }).ok());
    EXPECT_EQ(build_tree.names(), std::vector<std::string> { words_file });

    std::filesystem::create_directories(m_root.file("home"));
    put_bytes(m_root.file("home/file"), "in the way");
    Folders blocked { m_share, m_root.file("home/file/bogus") };
    const auto seeded = seed_working_folder(blocked);
    EXPECT_EQ(seeded.failure, SeedFailure::FolderNotMade);
    EXPECT_THAT(seeded.message, ::testing::HasSubstr(m_root.file("home/file/bogus")));
    EXPECT_THAT(seeded.message, ::testing::EndsWith(" (" + std::string(std::strerror(ENOTDIR)) + ")."));
}

// A disk that fills up part-way (the file size limit stands in for one)
// leaves no cut copy that a later start would take for the user's own, and
// the message says why.
TEST_F(InstalledTreeTest, ACopyThatRunsOutOfSpaceIsAbsentAndTheReasonGiven)
{
    std::string words;
    for (int i = 0; i < 2000; ++i)
        words += "machine\n";
    put_bytes(m_share + "/" + words_file, words);
    Folders folders { m_share, m_data_home + "/bogus" };
    common::Outcome<SeedFailure> seeded;
    {
        common::test_support::FileSizeLimit full(4096);
        seeded = seed_working_folder(folders);
    }
    EXPECT_EQ(seeded.failure, SeedFailure::FileNotCopied);
    EXPECT_EQ(seeded.message,
        "The file " + m_share + "/" + words_file + " cannot be copied to " + folders.working + " ("
            + common::test_support::FileSizeLimit::reason() + ").");
    EXPECT_FALSE(std::filesystem::exists(folders.working + "/" + words_file));
    for (const auto& entry : std::filesystem::directory_iterator(folders.working))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no hidden file is left";

    // Once there is room again, the next run copies the list whole.
    ASSERT_TRUE(seed_working_folder(folders).ok());
    EXPECT_EQ(bytes_of(folders.working + "/" + words_file), words);
}

// A copy cut mid-line and shorter than the shipped file is found, and only
// such a copy: the user's own shorter or longer lists are theirs.
TEST_F(InstalledTreeTest, CutCopiesAreFoundAndRestoredWhole)
{
    Folders folders { m_share, m_data_home + "/bogus" };
    std::filesystem::create_directories(folders.working);
    put_bytes(m_share + "/" + words_file, "alpha\nmachine\n");
    struct Row {
        const char* what;
        const char* copy; // nullptr: a link to a cut file
        bool cut;
    };
    const Row rows[] = {
        { "cut mid-word", "alpha\nmachin", true },
        { "cut after a whole line", "alpha\n", false },
        { "cut after a whole CR LF line", "alpha\r\n", false },
        { "the user's longer list without a last line end", "alpha\nmachine\nmore words", false },
        { "emptied", "", false },
        { "a link", nullptr, false },
    };
    const std::string copy = folders.working + "/" + words_file;
    for (const Row& row : rows) {
        std::filesystem::remove(copy);
        if (row.copy) {
            put_bytes(copy, row.copy);
        } else {
            put_bytes(m_root.file("elsewhere.txt"), "alpha\nmachin");
            std::filesystem::create_symlink(m_root.file("elsewhere.txt"), copy);
        }
        EXPECT_EQ(cut_working_copies(folders),
            row.cut ? std::vector<std::string> { words_file } : std::vector<std::string> {})
            << row.what;
    }
    EXPECT_TRUE(cut_working_copies({ m_share, m_share }).empty()) << "shipped files are never working copies";

    std::filesystem::remove(copy);
    put_bytes(copy, "alpha\nmach");
    ASSERT_TRUE(restore_working_copy(folders, words_file).ok());
    EXPECT_EQ(bytes_of(copy), "alpha\nmachine\n");
    EXPECT_TRUE(cut_working_copies(folders).empty());
}
