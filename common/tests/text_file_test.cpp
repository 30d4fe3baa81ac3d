#include "text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace common;
namespace fs = std::filesystem;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("text_file_test_" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_dir);
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    static std::string bytes_of(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    static void put_bytes(const std::string& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path m_dir;
};

} // namespace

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
    put_bytes(path("b.txt"), "first\r\nsecond\nthird  \r\n\r\nlast");
    TextReader reader;
    ASSERT_TRUE(reader.open(path("b.txt")));
    std::vector<std::string> lines;
    std::string line;
    while (!reader.at_end()) {
        ASSERT_TRUE(reader.read_line(line));
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string> { "first", "second", "third  ", "", "last" }));
    line = "kept";
    EXPECT_FALSE(reader.read_line(line)); // reading past the end fails
    EXPECT_EQ(line, "kept");
}

TEST_F(TextFileTest, MissingFileOrFolderFailsToOpen)
{
    TextReader reader;
    EXPECT_FALSE(reader.open(path("missing.txt")));
    EXPECT_FALSE(reader.open(m_dir.string()));
    std::vector<std::string> lines;
    EXPECT_FALSE(read_all_lines(path("missing.txt"), lines));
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
        AtomicFile file(path("d.txt"));
        ASSERT_TRUE(file.ok());
        file.write_line("half written");
        // destroyed without commit, as when a save is interrupted
    }
    EXPECT_EQ(bytes_of(path("d.txt")), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator {}), 1)
        << "the temporary file is removed";

    ASSERT_TRUE(save_lines_atomically(path("d.txt"), { "x", "y" }));
    EXPECT_EQ(bytes_of(path("d.txt")), "x\r\ny\r\n");
}

TEST_F(TextFileTest, AtomicSaveIntoAFolderThatCannotBeWrittenKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere; covered by the missing-folder case";
    put_bytes(path("e.txt"), "old\r\n");
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(save_lines_atomically(path("e.txt"), { "new" }));
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(bytes_of(path("e.txt")), "old\r\n");
}

TEST_F(TextFileTest, AtomicSaveThroughALinkWritesTheFileItPointsTo)
{
    put_bytes(path("real.txt"), "old\r\n");
    fs::create_symlink("real.txt", path("link.txt"));
    ASSERT_TRUE(save_lines_atomically(path("link.txt"), { "new" }));
    EXPECT_TRUE(fs::is_symlink(path("link.txt"))) << "the link stays a link";
    EXPECT_EQ(bytes_of(path("real.txt")), "new\r\n");
}

TEST_F(TextFileTest, AtomicSaveRefusesAFileTheUserMayNotWrite)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    put_bytes(path("locked.txt"), "old\r\n");
    fs::permissions(path("locked.txt"), fs::perms::owner_read);
    AtomicFile file(path("locked.txt"));
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(bytes_of(path("locked.txt")), "old\r\n");
}

TEST_F(TextFileTest, AtomicSaveOfALongestNameFits)
{
    std::string name(255, 'n');
    ASSERT_TRUE(save_lines_atomically(path(name), { "x" }));
    EXPECT_EQ(bytes_of(path(name)), "x\r\n");
}

TEST_F(TextFileTest, AtomicSaveIntoAMissingFolderFails)
{
    AtomicFile file(path("no/such/folder/f.txt"));
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.write_line("x"));
    EXPECT_FALSE(file.commit());
}

TEST_F(TextFileTest, AtomicSaveOntoADirectoryFailsAndLeavesIt)
{
    fs::create_directory(path("target"));
    EXPECT_FALSE(save_lines_atomically(path("target"), { "x" }));
    EXPECT_TRUE(fs::is_directory(path("target")));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator {}), 1);
}

TEST(JoinPath, OneSeparatorEvenAtTheRoot)
{
    EXPECT_EQ(join_path("/", "a.txt"), "/a.txt");
    EXPECT_EQ(join_path("/home/u", "a.txt"), "/home/u/a.txt");
    EXPECT_EQ(join_path("/home/u/", "a.txt"), "/home/u/a.txt");
    EXPECT_EQ(join_path("", "a.txt"), "a.txt");
}
