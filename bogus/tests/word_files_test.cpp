// Reading the word files: what is refused and why, the lines, and the text
// taken as UTF-8 or Latin-1 and written as ISO-8859-1 page text.
#include "bogus/word_files.h"
#include "common/testing/temporary_folder.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bogus;
using common::test_support::TemporaryFolder;

TEST(WordFileReading, RefusesWhatIsNoPlainFileOrBreaksTheLimits)
{
    // The limits are 64 bytes per file and 8 characters per line, as the next test's byte count
    // shows.
    const FileLimits small { 64, 8 };
    TemporaryFolder folder;
    // A FIFO, a symlink to /dev/zero and a folder are each refused as not a plain text file. A
    // symlink to a plain file is read in the next test.
    ASSERT_EQ(mkfifo(folder.file("fifo.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.file("zero.txt"));
    std::filesystem::create_directory(folder.file("folder.txt"));
    // 65 bytes is one over the file limit.
    folder.write("large.txt", std::string(65, 'a'));
    folder.write("long.txt", "short\n123456789\nshort\n");
    folder.write("long-last.txt", "short\r\n123456789");
    struct Row {
        const char* name;
        const char* message_part;
    };
    for (Row row : { Row { "missing.txt", "cannot be read." }, Row { "fifo.txt", "not a plain text file" },
             Row { "zero.txt", "not a plain text file" }, Row { "folder.txt", "not a plain text file" },
             Row { "large.txt", "too large" }, Row { "long.txt", "Line 2 of the file" },
             Row { "long-last.txt", "Line 2 of the file" } }) {
        const WordFile file = read_word_file(folder.file(row.name), small);
        EXPECT_FALSE(file.ok()) << row.name;
        EXPECT_THAT(file.message, ::testing::HasSubstr(folder.file(row.name))) << row.name;
        EXPECT_THAT(file.message, ::testing::HasSubstr(row.message_part)) << row.name;
        // A refused file gives no bytes at all.
        EXPECT_EQ(file.bytes, "") << row.name;
    }
}

TEST(WordFileReading, ReadsFilesAtTheirLimitsWholeAndThroughLinks)
{
    const FileLimits small { 64, 8 };
    TemporaryFolder folder;
    // Eight characters and a CR LF make a line of eight; the file is 64 bytes.
    std::string text = "12345678\r\n12345678\n";
    for (int i = 0; i < 5; ++i)
        text += "abcdefg\n";
    text += "abcd\n";
    ASSERT_EQ(text.size(), 64u);
    folder.write("edge.txt", text);
    // A symlink to edge.txt must read exactly as the file itself.
    std::filesystem::create_symlink(folder.file("edge.txt"), folder.file("link.txt"));
    for (const char* name : { "edge.txt", "link.txt" }) {
        const WordFile file = read_word_file(folder.file(name), small);
        EXPECT_TRUE(file.ok()) << name << ": " << file.message;
        EXPECT_EQ(file.bytes, text) << name;
    }
}

TEST(WordFileReading, SplitsLinesAsTheyWereWritten)
{
    struct Row {
        const char* text;
        std::vector<std::string_view> lines;
    };
    // A final LF adds no empty line, only a CR directly before an LF is dropped, and a lone CR
    // stays in the line. count_lines must agree with split_lines on every row.
    const Row rows[] = {
        { "", {} },
        { "a", { "a" } },
        { "a\n", { "a" } },
        { "a\r\nb\n\nc", { "a", "b", "", "c" } },
        { "a\rb\r\r\n", { "a\rb\r" } }, // only the CR of a CR LF goes
        { "last\r", { "last\r" } },
        { "\n\n", { "", "" } },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(split_lines(row.text), row.lines) << row.text;
        EXPECT_EQ(count_lines(row.text), row.lines.size()) << row.text;
    }
    // Counting goes a block of 255 bytes at a time: more line ends than fit
    // in one block still all count.
    std::string many_ends(600, '\n');
    std::string many_lines;
    for (int i = 0; i < 300; ++i)
        many_lines += "ab\r\n";
    // Each text spans several blocks: 600 line ends, 300 CR LF lines in 1200 bytes, and the same
    // with a last line that has no LF.
    for (const std::string& text : { many_ends, many_lines, many_lines + "tail" })
        EXPECT_EQ(count_lines(text), split_lines(text).size()) << text.size();
    EXPECT_EQ(count_lines(many_ends), 600u);
}

TEST(WordFileText, UTF8StaysAndAnythingElseIsReadAsLatin1)
{
    struct Row {
        const char* what;
        std::string bytes;
        std::string utf8;
    };
    // Valid UTF-8 is kept and a leading byte-order mark is dropped. Any invalid sequence, such as
    // those labelled overlong, surrogate, beyond U+10FFFF or cut short, makes the whole text
    // Latin-1, each byte becoming one character.
    const Row rows[] = {
        { "ASCII", "plain words", "plain words" },
        { "UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80" },
        { "byte-order mark", "\xEF\xBB\xBFword", "word" },
        { "Latin-1", "Caf\xE9 soci\xE9t\xE9", "Caf\xC3\xA9 soci\xC3\xA9t\xC3\xA9" },
        { "one stray byte makes the whole file Latin-1", "Caf\xC3\xA9 \xFF", "Caf\xC3\x83\xC2\xA9 \xC3\xBF" },
        { "overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF" },
        { "surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80" },
        { "beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80" },
        { "cut short", "ab\xE2\x82", "ab\xC3\xA2\xC2\x82" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(decode_text(row.bytes), row.utf8) << row.what;
}

TEST(WordFileText, PageTextIsLatin1WithReferencesForTheRest)
{
    struct Row {
        std::string utf8;
        std::string page;
        size_t characters;
    };
    // Characters Latin-1 can hold become single bytes, and others become decimal character
    // references; markup and & pass through unchanged. character_count counts characters, not
    // bytes, so the last row, one reference and "!", counts 2.
    const Row rows[] = {
        { "plain <b>markup</b> & all", "plain <b>markup</b> & all", 25 },
        { "Caf\xC3\xA9 \xC2\xA3"
          "5 \xC3\xBF",
            "Caf\xE9 \xA3"
            "5 \xFF",
            9 },
        { "\xE2\x82\xAC"
          "1 \xE2\x80\x93 \xC4\x80",
            "&#8364;1 &#8211; &#256;", 6 },
        { "\xF0\x9F\x98\x80!", "&#128512;!", 2 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(page_text(row.utf8), row.page) << row.utf8;
        EXPECT_EQ(character_count(row.utf8), row.characters) << row.utf8;
    }
}

TEST(WordFileReading, FindsTheFirstLineOverTheLimitWhereverItIs)
{
    // Lines of at most eight characters; a CR before the LF does not count,
    // a CR at the very end of the file does.
    const FileLimits small { 1000, 8 };
    struct Row {
        std::string text;
        int long_line; // 0 when the file is accepted
    };
    std::string shorts;
    for (int i = 0; i < 20; ++i)
        shorts += "ab\n";
    const Row rows[] = {
        { "12345678\n", 0 },
        { "123456789\n", 1 },
        { "12345678\r\n", 0 },
        { "1234567\r\r\n", 0 },
        { "12345678\r", 1 },
        { "12345678", 0 },
        { "123456789", 1 },
        { "1\n1234567\n", 0 }, // a LF at the end of the reach after a short line
        { "1\n12345678\n", 0 },
        { "1\n123456789\n", 2 },
        { shorts + "12345678\n12345678\r\n1\n", 0 },
        { shorts + "12345678\n123456789\n", 22 },
        { shorts + "ab\r\n\n\n123456789", 24 },
        { std::string(30, '\n'), 0 },
    };
    TemporaryFolder folder;
    for (const Row& row : rows) {
        folder.write("lines.txt", row.text);
        const WordFile file = read_word_file(folder.file("lines.txt"), small);
        EXPECT_EQ(file.ok(), row.long_line == 0) << row.text << file.message;
        if (row.long_line != 0) {
            EXPECT_THAT(file.message, ::testing::StartsWith("Line " + std::to_string(row.long_line) + " of"))
                << row.text;
        }
    }
}
