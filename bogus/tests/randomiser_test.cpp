// The word list randomiser: small "words.txt" cases, the replaced extract,
// and the same lines as reading "words.txt" again for every draw.
#include "bogus/page_generator.h"
#include "bogus/tests/fixture.h"
#include "bogus/word_files.h"
#include "common/number_text.h"
#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"
#include "common/text_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bogus;
using bogus::testing::ConstantRandom;
using bogus::testing::crlf_lines;
using common::test_support::TemporaryFolder;

namespace {

// The extract made the slow way: count the lines, then for every draw read
// "words.txt" from its first line up to the drawn one.
std::vector<std::string> reread_extract(const std::string& words_path, common::RandomSource& random)
{
    // A double, like k below, so the position formula is worked in the same arithmetic as the code
    // under test.
    double words_total = 0;
    std::string line;
    common::TextReader counter(words_path);
    while (counter.read_line(line))
        ++words_total;
    std::vector<std::string> extract;
    std::string last;
    for (int draw = 0; draw < 2000; ++draw) {
        // Picks a 1-based line number from 1 to words_total - 1 when the draw is below 1. With
        // four lines and a draw of 0.99 this is floor(3 * 0.99 + 1) = floor(3.97) = 3, the third
        // line; with 0.2 it is floor(1.6) = 1.
        double k = std::floor((words_total - 1) * random.next() + 1);
        common::TextReader reader(words_path);
        // If the file holds fewer than k lines, last keeps the last line read. For an empty file
        // it keeps its value from earlier draws, which starts as the empty string.
        for (double read = 0; read < k && reader.read_line(line); ++read)
            last = line;
        extract.push_back(last);
    }
    return extract;
}

} // namespace

// Each words.txt below has only one line that the draw can reach, so all 2000 extract lines must
// be that line.
TEST(Randomiser, SmallWordListsGiveTheirOneDrawableLine)
{
    struct Row {
        const char* words;
        const char* line;
    };
    // With two lines k = floor(draw + 1), which is 1 for any draw below 1, so the second line is
    // never drawn. The CR LF row checks that the ending is stripped. The spaced row checks that
    // spaces and "#" stay in the line.
    for (Row row : { Row { "only\n", "only" }, Row { "first\nsecond\n", "first" },
             Row { "first\r\nlast never drawn", "first" }, Row { "", "" },
             Row { "  spaced # kept  \n", "  spaced # kept  " } }) {
        TemporaryFolder folder;
        folder.write(words_file, row.words);
        common::Random random;
        RunOutcome result = randomise_words(folder.path(), random);
        ASSERT_TRUE(result.ok()) << result.message;
        std::string text = folder.read(random_file);
        auto lines = crlf_lines(text);
        ASSERT_EQ(lines.size(), 2000u) << row.words;
        // The last line of the extract is ended by CR LF too, not just the lines between.
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), row.line), 2000) << row.words;
    }
}

// Builds a mixed list and compares the run with reread_extract, which draws from the same seed.
TEST(Randomiser, WritesTheSameLinesAsReadingTheFileAgainForEveryDraw)
{
    std::string words;
    // Gives 487 lines. Every 50th holds a "#" that must stay part of the word, and every third
    // ends in CR LF, so both endings are counted as one line each.
    for (int i = 1; i <= 487; ++i)
        words += (i % 50 == 0 ? "line " + std::to_string(i) + " # with a hash" : "word" + std::to_string(i))
            + (i % 3 == 0 ? "\r\n" : "\n");
    // Adds an empty line and then a final line with no ending, so words_total counts 489 lines.
    words += "\nlast line without an end";
    TemporaryFolder folder;
    folder.write(words_file, words);
    for (double seed : { 1.0, 0.123456789 }) {
        common::Random random;
        random.seed(seed);
        ASSERT_TRUE(randomise_words(folder.path(), random).ok());
        common::Random again;
        again.seed(seed);
        auto expected = reread_extract(folder.file(words_file), again);
        EXPECT_EQ(crlf_lines(folder.read(random_file)), expected) << "seed " << seed;
        // Both sources were seeded alike, so equal next draws show that randomise_words took
        // exactly as many draws as reread_extract, 2000.
        EXPECT_EQ(random.next(), again.next()) << "the same number of draws";
    }
}

TEST(Randomiser, ARunReplacesTheExtractAndDrawsFromTheWholeList)
{
    TemporaryFolder folder;
    folder.write(words_file, "alpha\nbeta\ngamma\ndelta\n");
    std::string old_extract;
    // The old extract has 2500 lines, more than a run writes. If the new one were written over it
    // without truncating, 500 "old" lines would be left behind.
    for (int i = 0; i < 2500; ++i)
        old_extract += "old\r\n";
    folder.write(random_file, old_extract);
    ConstantRandom high(0.99);
    ASSERT_TRUE(randomise_words(folder.path(), high).ok());
    EXPECT_EQ(high.draws(), 2000);
    auto lines = crlf_lines(folder.read(random_file));
    ASSERT_EQ(lines.size(), 2000u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "gamma"), 2000) << "position floor(3 * 0.99 + 1) = 3";

    // A draw of 0.2 gives floor(3 * 0.2 + 1) = floor(1.6) = 1, so every line must be "alpha".
    ConstantRandom low(0.2);
    ASSERT_TRUE(randomise_words(folder.path(), low).ok());
    lines = crlf_lines(folder.read(random_file));
    ASSERT_EQ(lines.size(), 2000u) << "a second run does not add to the first";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "alpha"), 2000);
}

TEST(Randomiser, FailuresNameTheFileAndKeepTheOldExtract)
{
    TemporaryFolder folder;
    folder.write(random_file, "kept\r\n");
    ConstantRandom random(0.5);
    // There is no words.txt in this folder, so the run fails before writing and the old extract
    // stays as it was.
    RunOutcome missing = randomise_words(folder.path(), random);
    EXPECT_EQ(missing.failure, RunFailure::WordFileUnreadable);
    EXPECT_EQ(missing.message, "The file " + folder.file(words_file) + " cannot be read.");
    EXPECT_EQ(folder.read(random_file), "kept\r\n");

    TemporaryFolder blocked;
    blocked.write(words_file, "alpha\nbeta\n");
    // A directory with the extract's name cannot be replaced by a file, which gives the NotWritten
    // failure.
    std::filesystem::create_directory(blocked.file(random_file));
    RunOutcome unwritable = randomise_words(blocked.path(), random);
    EXPECT_EQ(unwritable.failure, RunFailure::NotWritten);
    EXPECT_EQ(unwritable.message,
        "The file " + blocked.file(random_file) + " cannot be written (it is not a regular file).");
    // Only the two names are left in the folder, so the failed write leaves no extra file beside
    // them.
    EXPECT_EQ(blocked.names(), (std::vector<std::string> { random_file, words_file }));

    // A full disk (the file size limit stands in for one) is named, and the
    // old extract stays whole.
    TemporaryFolder full;
    full.write(words_file, "alpha\nbeta\n");
    full.write(random_file, "kept\r\n");
    RunOutcome unwritten;
    {
        // The limit holds only inside this block. At least 2000 lines of "beta\r\n" or "alpha\r\n"
        // need 12000 bytes, far beyond 512, so the write must fail.
        common::test_support::FileSizeLimit limit(512);
        unwritten = randomise_words(full.path(), random);
    }
    EXPECT_EQ(unwritten.failure, RunFailure::NotWritten);
    EXPECT_EQ(unwritten.message,
        "The file " + full.file(random_file) + " cannot be written ("
            + common::test_support::FileSizeLimit::reason() + ").");
    // The old content is still intact after the failed write, so the new extract does not go
    // straight over the old file.
    EXPECT_EQ(full.read(random_file), "kept\r\n");
}

// Each row builds words.txt in a different hostile way and expects WordFileUnreadable with the
// file's path and a specific phrase.
TEST(Randomiser, HostileWordListsAreRefusedAtOnceAndTheExtractKept)
{
    struct Row {
        const char* what;
        const char* message_part;
    };
    for (Row row :
        { Row { "a FIFO", "not a plain text file" }, Row { "a link to /dev/zero", "not a plain text file" },
            Row { "one very long line", "Line 1 of the file" },
            Row { "a long line further on", "Line 3 of the file" } }) {
        TemporaryFolder folder;
        folder.write(random_file, "kept\r\n");
        std::string what = row.what;
        if (what == "a FIFO")
            ASSERT_EQ(mkfifo(folder.file(words_file).c_str(), 0600), 0);
        else if (what == "a link to /dev/zero")
            std::filesystem::create_symlink("/dev/zero", folder.file(words_file));
        else if (what == "one very long line")
            folder.write(words_file, std::string(words_limits.max_line + 1, 'w'));
        else
            folder.write(
                words_file, "alpha\nbeta\n" + std::string(words_limits.max_line + 1, 'w') + "\ngamma\n");
        ConstantRandom random(0.5);
        RunOutcome result = randomise_words(folder.path(), random);
        EXPECT_EQ(result.failure, RunFailure::WordFileUnreadable) << row.what;
        EXPECT_THAT(result.message, ::testing::HasSubstr(folder.file(words_file))) << row.what;
        EXPECT_THAT(result.message, ::testing::HasSubstr(row.message_part)) << row.what;
        EXPECT_EQ(folder.read(random_file), "kept\r\n") << row.what;
        // No draws were taken, so the whole list is checked and refused before any drawing starts.
        EXPECT_EQ(random.draws(), 0) << row.what;
    }
}

TEST(Randomiser, AWordListAtItsLongestLineIsUsed)
{
    TemporaryFolder folder;
    // A line of exactly max_line bytes is the boundary case and must be accepted. With two lines k
    // is always 1, so this long line fills the whole extract.
    std::string longest(words_limits.max_line, 'w');
    folder.write(words_file, longest + "\r\nlast\n");
    common::Random random;
    ASSERT_TRUE(randomise_words(folder.path(), random).ok());
    auto lines = crlf_lines(folder.read(random_file));
    ASSERT_EQ(lines.size(), 2000u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), longest), 2000);
}
