// The page generator on small fixture files with chosen random numbers: the
// fixed lines, the order and formulas of the draws, the separators and
// breaks, the tables and their bounds, and the refusals.
#include "bogus/page_generator.h"
#include "bogus/tests/fixture.h"
#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

using namespace bogus;
using bogus::testing::ConstantRandom;
using bogus::testing::ScriptedRandom;
using common::test_support::TemporaryFolder;

namespace {

const common::FixedClock clock_dec_06 { { 2026, 12, 6, 14, 30, 0 } };

// The expected page up to the body line, with CRLF line ends. The title goes in twice, once in the
// title element and once in the right-aligned heading. The defaults are what a run with unset
// PageInputs writes, since the default-run tests compare against them.
std::string head(const std::string& title = "Catchy Title", const std::string& author = "Invented Name")
{
    return "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">\r\n"
           "<html>\r\n"
           "<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
           "<title>"
        + title
        + "</title>\r\n"
          "</head>\r\n"
          "<body>\r\n"
          "<table WIDTH=\"100%\"><tr><td>&nbsp;</td>\r\n"
          "<td ALIGN=RIGHT VALIGN=BOTTOM><font color=\"#0000FF\" size=+2><b>"
        + title
        + "\r\n"
          "</td></tr></table>\r\n"
          "<hr width=\"100%\"><br>\r\n"
          "<center><p><small>Copyright (c) Dec 06 2026 - "
        + author
        + "</small></center>\r\n"
          "<br>\r\n";
}

// The whole page around a body text that follows the "<p>" of the body line.
std::string page_with_body(const std::string& body)
{
    // The opening text fills its own paragraph and the closing text follows "<p><br>". A body that
    // ends with a break supplies its own "</p>\r\n<p>", so an empty body leaves a bare "<p>" just
    // before "<p><br>".
    return head() + "<p>Appropriate sentence</p>\r\n<p>" + body
        + "<p><br>Closing remark</p>\r\n</body>\r\n</html>\r\n";
}

// Phrases at positions 1 to 4 of "basewords.txt", position 3 a comment; words
// at positions 1 to 4 of "random.txt"; two endings.
struct PageFilesTest : ::testing::Test {
    TemporaryFolder m_folder;
    PageFilesTest()
    {
        m_folder.write(basewords_file, "never shown\nP1\nP2\nnote # comment\nP4\n");
        // CRLF ends are stripped on loading: the pages show w1, not w1 followed by a carriage
        // return.
        m_folder.write(random_file, "w0\r\nw1\r\nw2\r\nw3\r\nw4\r\n");
        // Only lines between the markers are endings: .com at position 0 and .net at 1. Position
        // 2, past the last, is the blank ending.
        m_folder.write(html_file, "endings\n[start]\n.com\n.net\n[end]\n.org\n");
    }
    // A failed run is only reported here, and the page file is read back either way.
    std::string run(common::RandomSource& random, PageInputs inputs = {})
    {
        RunOutcome result = write_page(m_folder.path(), inputs, random, clock_dec_06);
        EXPECT_TRUE(result.ok()) << result.message;
        return m_folder.read(inputs.page_name);
    }
};

} // namespace

TEST_F(PageFilesTest, NoParagraphsGiveTheFixedLinesAlone)
{
    // Counts that are zero, negative or no number write no paragraph and draw nothing.
    for (const char* count : { "0", "-3", "abc", "", "0.9" }) {
        ScriptedRandom random {};
        PageInputs inputs;
        inputs.paragraphs = count;
        EXPECT_EQ(run(random, inputs), page_with_body("")) << "Filesize " << count;
        // An empty script shows that no count draws anything, and that "0.9" is refused rather
        // than read as a fraction.
        EXPECT_FALSE(random.overrun()) << "Filesize " << count;
    }
}

TEST_F(PageFilesTest, FieldTextsAreInsertedAsTyped)
{
    ScriptedRandom random {};
    PageInputs inputs;
    inputs.paragraphs = "0";
    inputs.page_name = "home page.htm";
    inputs.title = "My <i>Site</i>";
    inputs.author = "A. N. Other";
    inputs.opening = "<b>Hello</b>";
    inputs.closing = "<a href=\"more.html\">More</a>";
    std::string expected = head("My <i>Site</i>", "A. N. Other")
        + "<p><b>Hello</b></p>\r\n<p><p><br><a href=\"more.html\">More</a></p>\r\n</body>\r\n</html>\r\n";
    EXPECT_EQ(run(random, inputs), expected);
}

TEST_F(PageFilesTest, OneParagraphFollowsTheDrawsInOrder)
{
    // With two endings and four phrases, each draw scales over its range. The sentence count
    // floor(2 × 0.7) + 1 is 2. An ending is floor(3r), so 0.67 picks position 2, the blank one. A
    // phrase is floor(4r) + 1, so 0.25 gives P2, 0.5 the blank comment line and 0.75 P4. Words
    // scale the same way, so 0.5 gives w3. A link draw of 0.7 makes a link and 0.6 does not;
    // without one, no domain is drawn and the name is not written.
    ScriptedRandom random {
        0.7, // two sentences
        // first sentence: ending .com, P1, w2, P4, name w3, a link, domain w1, P2
        0.0, 0.0, 0.25, 0.75, 0.5, 0.7, 0.0, 0.25,
        // second: the blank ending, the comment line, w1, P1, name w4, no link, P4
        0.67, 0.5, 0.0, 0.0, 0.75, 0.6, 0.75,
        0.0, // break threshold 5, below the last sentence's 6 characters
    };
    PageInputs inputs;
    inputs.paragraphs = "1";
    EXPECT_EQ(run(random, inputs),
        page_with_body("P1 w2 P4 <a href=\"mailto:w3@w1.com\">w3</a> P2  w1 P1 P4 .</p>\r\n<p>"));
    // Every scripted draw is used, and none is asked for beyond them.
    EXPECT_EQ(random.left(), 0u);
    EXPECT_FALSE(random.overrun());
}

TEST_F(PageFilesTest, TheLinkCountsItsPhraseAgainTowardsTheBreak)
{
    // Sentence: P1 (2) w1 (2) P1 (2), a link, P1 (2) gives 8, and 10 with
    // the phrase before the link counted again. Threshold floor(25 r + 5).
    struct Row {
        double link;
        double threshold;
        bool breaks;
    };
    // With the link the count is 10, and the thresholds 0.16 and 0.2 give 9 and 10. Without it the
    // count is 8, and 0.08 and 0.12 give 7 and 8. So 10 breaks at 9 but not at 10, and 8 breaks at
    // 7 but not at 8: the count must pass the threshold.
    for (Row row : { Row { 0.7, 0.16, true }, Row { 0.7, 0.2, false }, Row { 0.6, 0.08, true },
             Row { 0.6, 0.12, false } }) {
        // q 1, ending .com, P1, w1, P1, name w1, the link draw, [domain w1], P1
        ScriptedRandom random = row.link > 0.69
            ? ScriptedRandom { 0.34, 0, 0, 0, 0, 0, row.link, 0, 0, row.threshold }
            : ScriptedRandom { 0.34, 0, 0, 0, 0, 0, row.link, 0, row.threshold };
        PageInputs inputs;
        inputs.paragraphs = "1";
        std::string page = run(random, inputs);
        // A break closes the paragraph after the sentence, so ".</p>\r\n<p>" runs straight into
        // the closing "<p><br>".
        EXPECT_EQ(page.find(".</p>\r\n<p><p><br>") != std::string::npos, row.breaks)
            << "link " << row.link << " threshold " << row.threshold;
        EXPECT_FALSE(random.overrun());
        EXPECT_EQ(random.left(), 0u);
    }
}

TEST_F(PageFilesTest, RandomNamesAreGeneratedCharacterByCharacter)
{
    // A length draw of 0.0 gives the shortest name, six characters. Each character then takes two
    // draws, a kind and a value. Letters run a to y over 25 places, so 0.999 gives y and 0.05
    // gives b. Digits run over 10 places, so 0.55 gives 5 and 0.999 gives 9.
    ScriptedRandom random {
        0.34, // one sentence
        0.0, 0.0, 0.0, 0.0, // ending .com, P1, w1, P1
        0.0, // six characters:
        0.0, 0.0, // letter "a"
        0.999, 0.999, // digit "9"
        0.5, 0.999, // kind 6, still a letter: "y"
        0.61, 0.0, // kind 7.1, a digit: "0"
        0.6, 0.05, // kind 7, a letter: "b"
        0.99, 0.55, // digit "5"
        0.7, 0.0, // link, domain w1
        0.0, // P1, and the separator ". &nbsp;" since q is 1
        0.99, // threshold 29
    };
    PageInputs inputs;
    inputs.paragraphs = "1";
    inputs.random_names = true;
    EXPECT_EQ(run(random, inputs),
        page_with_body("P1 w1 P1 <a href=\"mailto:a9y0b5@w1.com\">a9y0b5</a> P1. &nbsp;"));
    EXPECT_FALSE(random.overrun());
    EXPECT_EQ(random.left(), 0u);
}

TEST_F(PageFilesTest, GeneratedNamesStayWithinTheirLengthsAndCharacters)
{
    // Three endings in a closed block replace the fixture's two.
    m_folder.write(html_file, "[start]\n.com\n.net\n.org\n[end]\n");
    common::Random random;
    // A fixed seed makes the run repeatable. With 60 paragraphs this seed yields more than 20
    // links, among them both the shortest and the longest name.
    random.seed(42.0);
    PageInputs inputs;
    inputs.paragraphs = "60";
    inputs.random_names = true;
    RunOutcome result = write_page(m_folder.path(), inputs, random, clock_dec_06);
    ASSERT_TRUE(result.ok()) << result.message;
    std::string page = m_folder.read(inputs.page_name);
    std::regex link("mailto:([^@\"]*)@");
    size_t shortest = 99, longest = 0, links = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        // Names use only a to y and digits, six to seventeen characters long.
        EXPECT_TRUE(std::regex_match(name, std::regex("[a-y0-9]{6,17}"))) << name;
        shortest = std::min(shortest, name.size());
        longest = std::max(longest, name.size());
        ++links;
    }
    EXPECT_GT(links, 20u);
    EXPECT_EQ(shortest, 6u);
    EXPECT_EQ(longest, 17u);
}

TEST(PageSeparators, TheLastSentenceEndsWithASpaceOnlyInEveryQthParagraph)
{
    // With every draw 0.9 each sentence is "P2 w2 P2 " and a link to the
    // blank ending (the position past the last ending), then "P2" and its
    // separator; 10 characters stay below the threshold of 27.
    const std::string sentence = "P2 w2 P2 <a href=\"mailto:w2@w2\">w2</a> P2";
    // At 0.9, one ending gives one sentence per paragraph and three endings give three, so the
    // ending rows set q.
    const std::string last = sentence + ". &nbsp;";
    const std::string plain = sentence + " ";
    struct Row {
        const char* endings;
        const char* paragraphs;
        std::string body;
    };
    // In the second row, four paragraphs have three sentences each. Only the ninth sentence, the
    // last of the third paragraph, takes ". &nbsp;"; all the others end with a space.
    const Row rows[] = {
        { ".a\n", "3", last + last + last }, // one sentence each: every paragraph ends so
        { ".a\n.b\n.c\n", "4",
            plain + plain + plain + plain + plain + plain + plain + plain + last + plain + plain + plain },
    };
    for (const Row& row : rows) {
        TemporaryFolder folder;
        folder.write(basewords_file, "x\nP1\nP2\n");
        folder.write(random_file, "w0\nw1\nw2\n");
        folder.write(html_file, std::string("[start]\n") + row.endings + "[end]\n");
        // The same value for every draw, so each sentence comes out alike.
        ConstantRandom random(0.9);
        PageInputs inputs;
        inputs.paragraphs = row.paragraphs;
        ASSERT_TRUE(write_page(folder.path(), inputs, random, clock_dec_06).ok());
        EXPECT_EQ(folder.read(inputs.page_name), page_with_body(row.body)) << row.endings;
    }
}

TEST(PageEndings, AnEmptyOrMissingBlockGivesNoSentences)
{
    // An empty block, no block, an empty file and a start marker with nothing after it all give
    // zero endings. With zero endings no sentence is written, even for 25 paragraphs.
    for (const char* html : { "[start]\n[end]\n", "no block here\n.com\n", "", "[start]" }) {
        TemporaryFolder folder;
        folder.write(basewords_file, "x\nP1\n");
        folder.write(random_file, "w0\nw1\n");
        folder.write(html_file, html);
        common::Random random;
        PageInputs inputs;
        inputs.paragraphs = "25";
        ASSERT_TRUE(write_page(folder.path(), inputs, random, clock_dec_06).ok());
        EXPECT_EQ(folder.read(inputs.page_name), page_with_body("")) << html;
    }
}

TEST(PageTables, FilesFillTheirTablesWithinTheirBounds)
{
    // Writes lines prefix+from to prefix+to, each with its newline, so the long rows overflow the
    // tables.
    auto numbered = [](int from, int to, const char* prefix) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += prefix + std::to_string(i) + "\n";
        return text;
    };
    struct Row {
        const char* what;
        std::string basewords, random, html;
        int phrase_count, word_count, ending_count;
        std::vector<std::pair<int, std::string>> phrases, words, endings;
    };
    // Counts never fall below 1 for phrases and words, even for empty files, while endings can be
    // 0, and a last line without its newline still loads. A line holding "#" anywhere loads blank
    // in the phrase and word files but is kept inside the ending block, and surrounding spaces are
    // kept. Long files stop at 251 phrases, 1999 words and 101 endings. Markers must match
    // exactly: "[START]" and "[start] " are ordinary lines, "[end ]" becomes an ending, and a
    // block without an end runs to the end of the file.
    const Row rows[] = {
        { "single lines", "only\n", "one", "[start]\n.com", 1, 1, 1, { { 0, "only" }, { 1, "" } },
            { { 0, "one" } }, { { 0, ".com" }, { 1, "" } } },
        { "empty files", "", "", "", 1, 1, 0, { { 0, "" } }, { { 0, "" } }, {} },
        { "comments", "a\n#b\nc # d\n  e  \n", "x\ny#\nz", "[start]\n#.x\n[end]", 4, 3, 1,
            { { 0, "a" }, { 1, "" }, { 2, "" }, { 3, "  e  " } }, { { 1, "" }, { 2, "z" } },
            { { 0, "#.x" } } },
        { "long files", numbered(0, 299, "p"), numbered(0, 2499, "w"),
            "[start]\n" + numbered(0, 149, ".e") + "[end]\n", 251, 1999, 101, { { 250, "p250" } },
            { { 1998, "w1998" }, { 1999, "" }, { 2000, "" } }, { { 100, ".e100" } } },
        { "block without end, exact markers", "a\n", "w\n",
            "[START]\n.x\n[start] \n.y\n[start]\n.z\n[end ]\n", 1, 1, 2, {}, {},
            { { 0, ".z" }, { 1, "[end ]" } } },
    };
    for (const Row& row : rows) {
        TemporaryFolder folder;
        folder.write(basewords_file, row.basewords);
        folder.write(random_file, row.random);
        folder.write(html_file, row.html);
        PageTables tables;
        const auto loaded = load_tables(folder.path(), tables);
        ASSERT_TRUE(loaded.ok()) << row.what << loaded.message;
        EXPECT_EQ(tables.phrase_count, row.phrase_count) << row.what;
        EXPECT_EQ(tables.word_count, row.word_count) << row.what;
        EXPECT_EQ(tables.ending_count, row.ending_count) << row.what;
        // Table sizes are fixed whatever the files hold, so positions past the counts read as
        // blank.
        EXPECT_EQ(tables.phrase_table.size(), 251u);
        EXPECT_EQ(tables.word_table.size(), 2001u);
        EXPECT_EQ(tables.ending_table.size(), 101u);
        for (const auto& [position, text] : row.phrases)
            EXPECT_EQ(tables.phrase_table[position], text) << row.what << " phrase " << position;
        for (const auto& [position, text] : row.words)
            EXPECT_EQ(tables.word_table[position], text) << row.what << " word " << position;
        for (const auto& [position, text] : row.endings)
            EXPECT_EQ(tables.ending_table[position], text) << row.what << " ending " << position;
    }
}

TEST(PagePhrases, TheFirstLineAndCommentsAreNeverShown)
{
    struct Row {
        const char* basewords;
        const char* hidden;
        const char* shown;
    };
    // The first row has only the hidden line, so every phrase draw lands on blank position 1. The
    // second puts a comment line after a shown one.
    for (Row row : { Row { "Hidden first\n", "Hidden first", nullptr },
             Row { "Hidden first\nShown phrase\nsecret # comment\n", "secret", "Shown phrase" } }) {
        TemporaryFolder folder;
        folder.write(basewords_file, row.basewords);
        folder.write(random_file, "w0\nw1\n");
        folder.write(html_file, "[start]\n.com\n.net\n.org\n[end]\n");
        common::Random random;
        // Seeded for a repeatable run; 30 paragraphs give many draws, so a hidden line would have
        // many chances to appear.
        random.seed(7.0);
        PageInputs inputs;
        inputs.paragraphs = "30";
        ASSERT_TRUE(write_page(folder.path(), inputs, random, clock_dec_06).ok());
        std::string page = folder.read(inputs.page_name);
        EXPECT_EQ(page.find(row.hidden), std::string::npos) << row.basewords;
        EXPECT_NE(page.find("w1"), std::string::npos) << "sentences were written";
        if (row.shown)
            EXPECT_NE(page.find(row.shown), std::string::npos);
        else // every phrase is the blank position 1: sentences start with a space
            EXPECT_NE(page.find("<p> w1  "), std::string::npos);
        EXPECT_EQ(page.find("w0"), std::string::npos) << "the first word is never drawn";
    }
}

TEST_F(PageFilesTest, BadNamesAndCountsAreRefusedWithoutWritingAnything)
{
    struct Row {
        const char* name;
        const char* paragraphs;
        const char* message_part;
    };
    // Rows cover names that climb out of the folder, absolute paths, backslashes, empty and dot
    // names, the program's own files, control characters, and counts above 100000 or beyond any
    // number.
    for (Row row :
        { Row { "../x.html", "1", "../x.html" }, Row { "/elsewhere/x.html", "1", "without a folder" },
            Row { "sub\\x.html", "1", "plain file name" }, Row { "", "1", "plain file name" },
            Row { "..", "1", "plain file name" }, Row { "basewords.txt", "1", "basewords.txt" },
            Row { "random.txt", "1", "random.txt" }, Row { "words.txt", "1", "words.txt" },
            Row { "html.txt", "1", "html.txt" }, Row { "bogus", "1", "program's own files" },
            Row { "words.copyright", "1", "words.copyright" }, Row { "page.html", "100001", "100000" },
            Row { "page.html", "1e999", "too large" }, Row { "two\nlines.html", "1", "control character" },
            Row { "tab\t.html", "1", "control character" }, Row { "del\x7f.html", "1", "control character" },
            Row { "next\xC2\x85line.html", "1", "control character" } }) {
        auto before = m_folder.names();
        ConstantRandom random(0.5);
        PageInputs inputs;
        inputs.page_name = row.name;
        inputs.paragraphs = row.paragraphs;
        RunOutcome result = write_page(m_folder.path(), inputs, random, clock_dec_06);
        // Rows with paragraphs "1" test only the name and the others only the count, so the
        // expected failure follows from that column.
        EXPECT_EQ(result.failure,
            std::string(row.paragraphs) == "1" ? RunFailure::BadPageName : RunFailure::TooManyParagraphs)
            << row.name;
        EXPECT_THAT(result.message, ::testing::HasSubstr(row.message_part)) << row.name;
        // A refusal comes before any file is touched or any number is drawn.
        EXPECT_EQ(m_folder.names(), before) << row.name;
        EXPECT_EQ(random.draws(), 0) << row.name;
    }
    // Naming an input file as the page leaves that file intact.
    EXPECT_EQ(m_folder.read(basewords_file), "never shown\nP1\nP2\nnote # comment\nP4\n");
}

TEST_F(PageFilesTest, AMissingInputNamesItsFileAndKeepsTheOldPage)
{
    m_folder.write("filename.html", "old page");
    // Each pass copies all but one input, plus the old page, into a fresh folder.
    for (const char* missing : { basewords_file, random_file, html_file }) {
        TemporaryFolder other;
        for (const char* name : { basewords_file, random_file, html_file, "filename.html" }) {
            if (name != missing)
                other.write(name, m_folder.read(name));
        }
        ConstantRandom random(0.5);
        RunOutcome result = write_page(other.path(), {}, random, clock_dec_06);
        EXPECT_EQ(result.failure, RunFailure::WordFileUnreadable) << missing;
        // Only a missing random.txt gets the hint about making a new one.
        std::string hint = missing == std::string(random_file)
            ? " File > Randomise Wordfile makes a new one from words.txt."
            : "";
        EXPECT_EQ(result.message, "The file " + other.file(missing) + " cannot be read." + hint);
        EXPECT_EQ(other.read("filename.html"), "old page") << missing;
        // The two remaining inputs and the old page make three names.
        EXPECT_EQ(other.names().size(), 3u) << "no temporary file is left behind";
    }
}

TEST_F(PageFilesTest, APageThatCannotBeWrittenIsReported)
{
    // A folder with the page's name blocks the write, and the refusal leaves the folder's names as
    // they were.
    std::filesystem::create_directory(m_folder.file("taken.html"));
    auto before = m_folder.names();
    ConstantRandom random(0.5);
    PageInputs inputs;
    inputs.page_name = "taken.html";
    RunOutcome result = write_page(m_folder.path(), inputs, random, clock_dec_06);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message,
        "The page " + m_folder.file("taken.html") + " cannot be written: a folder has that name.");
    EXPECT_EQ(m_folder.names(), before);

    // A full disk (the file size limit stands in for one) is named, and the
    // old page stays whole.
    m_folder.write("full.html", "old page");
    inputs.page_name = "full.html";
    inputs.paragraphs = "20";
    {
        // The limit holds only inside this block. Twenty paragraphs go past 512 bytes, so the
        // write fails there.
        common::test_support::FileSizeLimit full(512);
        result = write_page(m_folder.path(), inputs, random, clock_dec_06);
    }
    EXPECT_EQ(result.failure, RunFailure::NotWritten);
    EXPECT_EQ(result.message,
        "The page " + m_folder.file("full.html") + " cannot be written ("
            + common::test_support::FileSizeLimit::reason() + ").");
    EXPECT_EQ(m_folder.read("full.html"), "old page");
}

TEST(PageSeeding, EachRunIsSeededAfreshFromTheClock)
{
    // Unseeded, it shows the start state a run would have without seed_page_run.
    common::Random fixed_start;
    common::Random first;
    common::Random second;
    seed_page_run(first);
    seed_page_run(second);
    double a = first.next();
    EXPECT_NE(a, fixed_start.next()) << "seeding leaves the fixed start state";
    EXPECT_NE(a, second.next()) << "two runs at different moments draw differently";
}

TEST(PageEncoding, WordFilesInUTF8OrLatin1GiveTheSamePageInItsCodePage)
{
    // One sentence: the blank ending, phrase, word, phrase, the name, no
    // link, phrase; then the break threshold. Lengths count characters: "éé"
    // is two, though four bytes in UTF-8.
    struct Row {
        const char* what;
        std::string basewords, words;
        double threshold;
        std::string body;
    };
    // Three two-character phrases and the one-letter word count 7. The threshold floor(25 × 0.1 +
    // 5) = 7 is not passed, while floor(25 × 0.06 + 5) = 6 is, which adds the break. Counted in
    // bytes, the UTF-8 row would reach 13. Characters outside the code page become numeric
    // character references.
    const Row rows[] = {
        { "UTF-8", "x\n\xC3\xA9\xC3\xA9\n", "w0\nw\n", 0.1, "\xE9\xE9 w \xE9\xE9 \xE9\xE9. &nbsp;" },
        { "Latin-1", "x\n\xE9\xE9\n", "w0\nw\n", 0.1, "\xE9\xE9 w \xE9\xE9 \xE9\xE9. &nbsp;" },
        { "Latin-1, a sentence over the threshold", "x\n\xE9\xE9\n", "w0\nw\n", 0.06,
            "\xE9\xE9 w \xE9\xE9 \xE9\xE9. &nbsp;.</p>\r\n<p>" },
        { "UTF-8 outside Latin-1",
            "x\n\xE2\x82\xAC"
            "5\n",
            "w0\n\xC5\x81\xC3\xB3\x64\xC5\xBA\n", 0.0,
            "&#8364;5 &#321;\xF3"
            "d&#378; &#8364;5 &#8364;5. &nbsp;.</p>\r\n<p>" },
    };
    for (const Row& row : rows) {
        TemporaryFolder folder;
        folder.write(basewords_file, row.basewords);
        folder.write(random_file, row.words);
        folder.write(html_file, "[start]\n.example\n[end]\n");
        // With one ending, 0.5 gives one sentence and 0.9 the blank ending. The zeros pick the
        // first phrase, word and name, 0.5 skips the link, and the last value sets the threshold.
        ScriptedRandom random { 0.5, 0.9, 0, 0, 0, 0, 0.5, 0, row.threshold };
        PageInputs inputs;
        inputs.paragraphs = "1";
        RunOutcome result = write_page(folder.path(), inputs, random, clock_dec_06);
        ASSERT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(folder.read(inputs.page_name), page_with_body(row.body)) << row.what;
        EXPECT_EQ(random.left(), 0u) << row.what;
    }
}

TEST_F(PageFilesTest, TypedTextsGoInAsLatin1WithReferences)
{
    ScriptedRandom random {};
    PageInputs inputs;
    inputs.paragraphs = "0";
    inputs.title = "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"
                   "1";
    inputs.author = "J\xC3\xB6rg";
    std::string page = run(random, inputs);
    // Only the head is compared. Typed text outside the code page becomes numeric references, like
    // text from the word files.
    EXPECT_EQ(page.substr(0, head("Caf\xE9 &#8211; &#8364;1", "J\xF6rg").size()),
        head("Caf\xE9 &#8211; &#8364;1", "J\xF6rg"));
}

TEST_F(PageFilesTest, APageIsNeverWrittenThroughALink)
{
    TemporaryFolder elsewhere;
    elsewhere.write("precious.txt", "keep me");
    // The page name is a symbolic link to a file in another folder.
    std::filesystem::create_symlink(elsewhere.file("precious.txt"), m_folder.file("linked.html"));
    ConstantRandom random(0.5);
    PageInputs inputs;
    inputs.page_name = "linked.html";
    RunOutcome result = write_page(m_folder.path(), inputs, random, clock_dec_06);
    EXPECT_EQ(result.failure, RunFailure::LinkInTheWay);
    EXPECT_THAT(result.message, ::testing::HasSubstr("a link has that name"));
    EXPECT_EQ(elsewhere.read("precious.txt"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(m_folder.file("linked.html")));
    EXPECT_FALSE(page_would_replace(m_folder.path(), "linked.html")) << "refused, so not asked about";
}

TEST_F(PageFilesTest, OnlyAnExistingPlainFileIsReplaced)
{
    m_folder.write("old.html", "old");
    std::filesystem::create_directory(m_folder.file("folder.html"));
    struct Row {
        const char* name;
        bool replaces;
    };
    // Only old.html, an existing plain file under an allowed name, would be replaced. A name that
    // write_page refuses, such as a path upward or an input file, is never reported as replaced.
    for (Row row : { Row { "old.html", true }, Row { "new.html", false }, Row { "folder.html", false },
             Row { "../old.html", false }, Row { random_file, false } })
        EXPECT_EQ(page_would_replace(m_folder.path(), row.name), row.replaces) << row.name;
}

TEST_F(PageFilesTest, ProgressGrowsToTheEndOrStopsTheRunLeavingNothing)
{
    m_folder.write("filename.html", "old page");
    auto before = m_folder.names();
    PageInputs inputs;
    inputs.paragraphs = "250";
    common::Random random;
    std::vector<int> seen;
    // Returning true lets the run go on; 250 paragraphs give enough steps for more than 90
    // distinct percents.
    RunOutcome finished = write_page(m_folder.path(), inputs, random, clock_dec_06, [&](int percent) {
        seen.push_back(percent);
        return true;
    });
    ASSERT_TRUE(finished.ok()) << finished.message;
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "each percent once";
    EXPECT_EQ(seen.back(), 100);
    EXPECT_GT(seen.size(), 90u);

    // The first run replaced the page, so the old text is put back before the stopped run.
    m_folder.write("filename.html", "old page");
    int calls = 0;
    RunOutcome stopped = write_page(m_folder.path(), inputs, random, clock_dec_06, [&](int percent) {
        ++calls;
        // The first percent of 40 or more returns false, which stops the run with Stopped.
        return percent < 40;
    });
    EXPECT_EQ(stopped.failure, RunFailure::Stopped);
    EXPECT_THAT(stopped.message, ::testing::HasSubstr("stopped"));
    EXPECT_EQ(calls, 40) << "no call after the one that stopped it";
    EXPECT_EQ(m_folder.read("filename.html"), "old page");
    EXPECT_EQ(m_folder.names(), before) << "no partial file is left";
}
