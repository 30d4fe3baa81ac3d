// The files that come with bogus, and a page made from them: the page must
// read as HTML and every address in it must be a valid one.
#include "bogus/page_generator.h"
#include "bogus/tests/fixture.h"
#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"
#include "common/text_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>

using namespace bogus;
using bogus::testing::crlf_lines;
using common::test_support::bytes_of;
using common::test_support::TemporaryFolder;

namespace {

// BOGUS_DATA_DIR is a build-time definition naming the folder of shipped data files.
const std::string data_dir = BOGUS_DATA_DIR;

// Reads the page as HTML 4 strictly: the doctype first; every tag closed by
// ">" with a known name and well-formed attributes; every end tag matching an
// open element, where only the endings HTML itself implies are allowed (a
// paragraph ends at the next paragraph or with its container, and the title
// cell's unclosed font and bold end with the cell); every "&" an entity; no
// stray ">"; nothing left open at the end. Returns the first problem found.
std::string html_problem(const std::string& page)
{
    // Elements outside this set are rejected, and the empty elements are never pushed on the open
    // stack, so they need no end tag.
    static const std::set<std::string> known { "html", "head", "meta", "title", "body", "table", "tr", "td",
        "font", "b", "i", "hr", "br", "center", "p", "small", "a" };
    static const std::set<std::string> empty_elements { "meta", "hr", "br" };
    // Zero or more attributes, each made of whitespace, a name, and an optional value that is
    // quoted or unquoted, then optional trailing whitespace. A quoted value may not hold < or >,
    // so ` class="x` from an unterminated quote fails.
    static const std::regex attributes(R"((\s+[A-Za-z-]+(=("[^"<>]*"|[^\s"'=<>`]+))?)*\s*)");
    // Entities are lowercase names or decimal numbers ended by ";", such as "&nbsp;" or "&#160;".
    // "& b" does not match.
    static const std::regex entity("&([a-z]+|#[0-9]+);");
    const std::string doctype = "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">";
    // rfind with position 0 only tests for a prefix, and the test is case-sensitive, so the
    // doctype must be the page's first bytes exactly as written.
    if (page.rfind(doctype, 0) != 0)
        return "no doctype";
    std::vector<std::string> open;
    // The scan starts after the doctype, so its own "<" and ">" are never read as a tag.
    for (size_t i = doctype.size(); i < page.size(); ++i) {
        char c = page[i];
        if (c == '<') {
            // If another "<" comes before any ">", the tag is unterminated.
            size_t end = page.find_first_of("<>", i + 1);
            if (end == std::string::npos || page[end] != '>')
                return "a tag without its \">\" at " + std::to_string(i);
            std::string tag = page.substr(i + 1, end - i - 1);
            i = end;
            bool closing = !tag.empty() && tag[0] == '/';
            // For "/td" the search from index 1 finds no other character, so the name is "td" and
            // rest is empty. For `a href="x"` the name ends at 1 and rest is ` href="x"`.
            size_t name_end = tag.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", closing ? 1 : 0);
            std::string name = tag.substr(
                closing ? 1 : 0, name_end == std::string::npos ? name_end : name_end - (closing ? 1 : 0));
            std::transform(
                name.begin(), name.end(), name.begin(), [](unsigned char x) { return std::tolower(x); });
            std::string rest = name_end == std::string::npos ? "" : tag.substr(name_end);
            if (!known.count(name))
                return "unknown element <" + tag + ">";
            if (closing) {
                if (!rest.empty())
                    return "an end tag with attributes: <" + tag + ">";
                // Pops open elements whose end HTML implies. For "<p>b</body>" the p is popped and
                // body then matches. For "<b>x</body>" the b is not implied, so an error is
                // returned.
                while (!open.empty() && open.back() != name) {
                    bool implied = open.back() == "p"
                        || (name == "td" && (open.back() == "b" || open.back() == "font"));
                    if (!implied)
                        return "</" + name + "> while <" + open.back() + "> is open";
                    open.pop_back();
                }
                if (open.empty())
                    return "</" + name + "> without its start";
                open.pop_back();
                continue;
            }
            if (!std::regex_match(rest, attributes))
                return "bad attributes in <" + tag + ">";
            // A new paragraph ends the open one, as in "<p>a<p>b".
            if (name == "p" && !open.empty() && open.back() == "p")
                open.pop_back();
            // The whole stack is searched, so a link nested at any depth is refused.
            if (name == "a" && std::find(open.begin(), open.end(), "a") != open.end())
                return "a link inside a link";
            if (!empty_elements.count(name))
                open.push_back(name);
        } else if (c == '>') {
            return "a stray \">\" at " + std::to_string(i);
        } else if (c == '&') {
            std::smatch match;
            // Only the next 12 bytes are searched, and match_continuous anchors the match at "&",
            // so an entity must start right there and fit within those bytes.
            std::string from = page.substr(i, 12);
            if (!std::regex_search(from, match, entity, std::regex_constants::match_continuous))
                return "a stray \"&\" at " + std::to_string(i);
        } else if (static_cast<unsigned char>(c) >= 0x80
            || (c < 0x20 && c != '\r' && c != '\n' && c != '\t')) {
            return "a byte that is not plain text at " + std::to_string(i);
        }
    }
    // Reports the innermost unclosed element. For "<html><body>" that is body.
    if (!open.empty())
        return "<" + open.back() + "> is never closed";
    return {};
}

// A dot-atom local part, "@", and dot-separated labels of letters, digits and
// inner hyphens.
bool valid_address(const std::string& address)
{
    static const std::regex pattern(
        R"([A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
        R"(@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*)");
    // The address may be at most 254 characters. Labels may not be empty or begin or end with a
    // hyphen, so "w@x..com" and "word@domain." fail, while a single label such as "domain" passes.
    return address.size() <= 254 && std::regex_match(address, pattern);
}

// Endings that cannot reach anyone: they end in a name reserved for examples
// and tests, never delegated to a third party.
const std::regex reserved_ending(
    R"((\.[a-z]+)*\.(example|invalid|test|example\.com|example\.net|example\.org))");

std::vector<std::string> data_lines(const std::string& name)
{
    std::vector<std::string> lines;
    // A failed read is reported with the file name but does not stop the calling test.
    EXPECT_TRUE(common::read_all_lines(data_dir + "/" + name, lines).ok()) << name;
    return lines;
}

} // namespace

TEST(HtmlCheck, FindsTheFaultsItLooksFor)
{
    const std::string doctype = "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">\r\n";
    // A page that uses an implied paragraph end, an entity and a mail link must give no problem.
    EXPECT_EQ(
        html_problem(doctype + "<html><body><p>a &nbsp; <a href=\"mailto:x@y.com\">x</a><p>b</body></html>"),
        "");
    // Each bad page breaks one rule: an unclosed link, a stray "&", a stray ">", an unknown
    // element, bold still open at the end of body, an unterminated quote, nested links, and
    // elements left open.
    for (const char* bad : { "<html><body><a href=\"x\">x</body></html>", "<html><body>a & b</body></html>",
             "<html><body>a > b</body></html>", "<html><body><blink>x</blink></body></html>",
             "<html><body><b>x</body></html>", "<html><body><p class=\"x>y</p></body></html>",
             "<html><body><a href=\"a\"><a href=\"b\">x</a></a></body></html>", "<html><body>" }) {
        EXPECT_NE(html_problem(doctype + bad), "") << bad;
    }
    // A page without the doctype is refused at once.
    EXPECT_NE(html_problem("<html></html>"), "");
    EXPECT_TRUE(valid_address("word@domain.co.uk"));
    EXPECT_TRUE(valid_address("a9y0b5@domain"));
    for (const char* bad :
        { "@domain.com", "word@", "word@.com", "word@domain.", "two words@x.com", "w@x..com" })
        EXPECT_FALSE(valid_address(bad)) << bad;
}

TEST(ShippedFiles, HoldWhatThePagesNeed)
{
    auto words = data_lines(words_file);
    // The words list must hold at least 60000 lines, each only lowercase letters.
    EXPECT_GE(words.size(), 60000u);
    std::regex plain_word("[a-z]+");
    for (const auto& word : words)
        ASSERT_TRUE(std::regex_match(word, plain_word)) << "\"" << word << "\"";

    // The extract must be exactly 2000 lines, each ended by CR LF and each a word taken from the
    // words list.
    auto extract_lines = crlf_lines(bytes_of(data_dir + "/" + random_file));
    ASSERT_EQ(extract_lines.size(), 2000u) << "2000 lines, each ended by CR LF";
    std::set<std::string> all_words;
    for (const auto& word : words)
        all_words.insert(word);
    for (const auto& word : extract_lines)
        EXPECT_TRUE(all_words.count(word)) << word;

    auto phrases = data_lines(basewords_file);
    EXPECT_GE(phrases.size(), 150u);
    EXPECT_LE(phrases.size(), 251u);
    EXPECT_NE(phrases.front().find('#'), std::string::npos) << "the first line, never drawn, is a comment";
    // Beyond the first line, at least three lines in all carry a "#".
    EXPECT_GE(std::count_if(phrases.begin(), phrases.end(),
                  [](const auto& p) { return p.find('#') != std::string::npos; }),
        3);
    // No phrase holds <, >, & or a double quote, since each of these would start a tag or break an
    // entity or attribute in the page check.
    for (const auto& phrase : phrases)
        EXPECT_EQ(phrase.find_first_of("<>&\""), std::string::npos) << phrase;

    // load_tables reads the same data folder. The endings it gives are then bounded and checked
    // one by one.
    PageTables tables;
    const auto loaded = load_tables(data_dir, tables);
    ASSERT_TRUE(loaded.ok()) << loaded.message;
    EXPECT_GE(tables.ending_count, 20);
    EXPECT_LE(tables.ending_count, 101);
    // Every ending must be a reserved name, so the domains made from it cannot reach a real host.
    for (int i = 0; i < tables.ending_count; ++i)
        EXPECT_TRUE(std::regex_match(tables.ending_table[static_cast<size_t>(i)], reserved_ending))
            << tables.ending_table[static_cast<size_t>(i)];
}

// Pages are meant to read like an ordinary home page: no word the list leaves
// out, vulgar, slur or sexually explicit, may turn up in a sentence or an
// address.
TEST(ShippedFiles, LeaveOutTheExcludedWords)
{
    // The exclusion list is a shipped data file. The spot check below confirms that it holds a
    // fixed set of words before the lists are compared with it.
    std::set<std::string> excluded;
    for (const auto& word : data_lines("words.excluded"))
        excluded.insert(word);
    for (const char* word : { "fuck", "cunt", "nigger", "boners", "gooks", "retarded", "masturbating",
             "orgasm", "pornography", "pissed", "turds", "horny" })
        EXPECT_TRUE(excluded.count(word)) << word << " is left out";

    // Neither the words list nor the shipped extract may contain a word from the exclusion list.
    for (const auto& word : data_lines(words_file))
        EXPECT_FALSE(excluded.count(word)) << word << " in " << words_file;
    for (const auto& word : crlf_lines(bytes_of(data_dir + "/" + random_file)))
        EXPECT_FALSE(excluded.count(word)) << word << " in " << random_file;
}

TEST(ShippedFiles, AHundredParagraphPageReadsAsHtmlWithValidAddresses)
{
    // Makes the page once with plain names and once with random names, since the addresses are
    // built differently in each case.
    for (bool random_names : { false, true }) {
        TemporaryFolder folder;
        for (const char* name : { words_file, random_file, basewords_file, html_file })
            std::filesystem::copy_file(data_dir + "/" + name, folder.file(name));
        common::Random random;
        random.seed(2026.0);
        // The fixed seed and the fixed clock make the same page on each run.
        const common::FixedClock clock { { 2026, 12, 16, 9, 0, 0 } };
        PageInputs inputs;
        inputs.paragraphs = "100";
        inputs.random_names = random_names;
        RunOutcome result = write_page(folder.path(), inputs, random, clock);
        ASSERT_TRUE(result.ok()) << result.message;
        std::string page = folder.read(inputs.page_name);

        EXPECT_EQ(html_problem(page), "") << "random names " << random_names;
        // Captures the address in group 1 and the link text in group 2. The link text may not
        // contain "<".
        std::regex link(R"re(<a href="mailto:([^"]*)">([^<]*)</a>)re");
        size_t links = 0;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
             ++it) {
            std::string address = (*it)[1];
            EXPECT_TRUE(valid_address(address)) << address;
            // The blank ending leaves a single word after "@", which names no
            // domain on the Internet.
            std::string domain = address.substr(address.find('@') + 1);
            // A domain without a dot comes from the blank ending and is skipped. Any other domain
            // must end in a reserved name.
            size_t dot = domain.find('.');
            if (dot != std::string::npos) {
                EXPECT_TRUE(std::regex_match(domain.substr(dot), reserved_ending)) << address;
            }
            EXPECT_EQ(address.substr(0, address.find('@')), (*it)[2].str()) << "the link shows the name";
            ++links;
        }
        // A hundred paragraphs must give more than 200 mail links.
        EXPECT_GT(links, 200u) << "random names " << random_names;
        // valid_address allows only one "@" per address, and the link text is the local part,
        // which has none. So equal counts mean every "@" on the page sits inside a mail link.
        EXPECT_EQ(links, static_cast<size_t>(std::count(page.begin(), page.end(), '@')));
    }
}
