// The site generator on the shipped word files with an in-memory ledger: the
// files a seed gives, the links that reach every page, the robots lines, the
// ledger's records, a run stopped part-way, and the inputs it refuses.
#include "bogus/site_generator.h"
#include "bogus/tests/fixture.h"
#include "bogus/tests/memory_ledger.h"
#include "common/testing/temporary_folder.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

using namespace bogus;
using bogus::testing::mailto_addresses;
using bogus::testing::MemoryLedger;
using common::test_support::TemporaryFolder;
using ::testing::HasSubstr;

namespace {

// The fixed time handed to every create_site call through create, so two runs with the same seed
// cannot differ because of the clock.
const common::FixedClock clock_dec_06 { { 2026, 12, 6, 14, 30, 5 } };

// Collects capture group 1 of each non-overlapping match, in order of position in text, so the
// pattern needs a first group to yield anything useful.
std::vector<std::string> matches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern);
         match != std::sregex_iterator(); ++match)
        found.push_back((*match)[1]);
    return found;
}

std::vector<std::string> page_links(const std::string& page)
{
    // Only href values with no quote and no colon match. A relative link such as href="page3.html"
    // yields page3.html, while href="mailto:a@b" yields nothing, so mail links and
    // scheme-qualified links are never followed. The regex is static and so is built once.
    static const std::regex link("href=\"([^\":]*)\"");
    return matches(page, link);
}

// Every file of a folder by name, byte for byte.
std::map<std::string, std::string> files_of(const TemporaryFolder& folder)
{
    // The map sorts by name, so two folders compare equal with == exactly when they hold the same
    // names with the same bytes, which the seed test relies on.
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.names())
        files[name] = folder.read(name);
    return files;
}

// Each test gets a words folder with copies of the shipped files, an empty site folder and an
// empty in-memory ledger.
struct SiteGeneratorTest : ::testing::Test {
    TemporaryFolder m_words;
    TemporaryFolder m_site;
    MemoryLedger m_ledger;
    SiteGeneratorTest()
    {
        // Only these three word files are copied. create passes m_words.path() to create_site, so
        // the generator reads these copies and not BOGUS_DATA_DIR itself.
        for (const char* name : { basewords_file, random_file, html_file })
            std::filesystem::copy_file(std::string(BOGUS_DATA_DIR) + "/" + name, m_words.file(name));
    }
    // Inputs are built as the strings a user would type. Paragraphs are "3" unless a test
    // overwrites page.paragraphs afterwards, as the refusal cases do.
    SiteInputs inputs(const std::string& folder, const std::string& pages, const std::string& seed) const
    {
        SiteInputs site;
        site.folder = folder;
        site.pages = pages;
        site.seed = seed;
        site.page.paragraphs = "3";
        return site;
    }
    // progress defaults to an empty SiteProgress; the tests that pass none expect the run to write
    // every page.
    SiteOutcome create(const SiteInputs& site, Ledger& ledger, const SiteProgress& progress = {}) const
    {
        return create_site(m_words.path(), site, ledger, clock_dec_06, progress);
    }
};

} // namespace

TEST_F(SiteGeneratorTest, EveryPageIsReachableFromTheIndexAndAsksRobotsToKeepOut)
{
    const int pages = 40;
    SiteOutcome outcome = create(inputs(m_site.path(), std::to_string(pages), "12345"), m_ledger);
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    EXPECT_EQ(outcome.pages_written, pages);
    auto files = files_of(m_site);
    // Exactly the pages plus one file: any extra or temporary file left in the site folder fails
    // here.
    ASSERT_EQ(files.size(), static_cast<size_t>(pages) + 1) << "the pages and robots.txt, nothing else";
    // Every agent is disallowed from every path, with CR LF line ends.
    EXPECT_EQ(files.at("robots.txt"), "User-agent: *\r\nDisallow: /\r\n");

    // A breadth-first walk from index.html over the local links. reached keeps each page once, so
    // links between pages that form a cycle cannot loop forever.
    std::set<std::string> reached { "index.html" };
    std::deque<std::string> to_visit { "index.html" };
    while (!to_visit.empty()) {
        // The reference stays valid while links are pushed, because push_back on a std::deque
        // keeps references to existing elements; it is only dropped by the pop_front at the end.
        const std::string& page = files.at(to_visit.front());
        // Every reached page must carry the Latin-1 charset line and the noindex, nofollow line,
        // in that order, directly before the title.
        EXPECT_THAT(page,
            HasSubstr("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
                      "<meta name=\"robots\" content=\"noindex, nofollow\">\r\n<title>"));
        for (const std::string& link : page_links(page)) {
            EXPECT_TRUE(files.contains(link)) << to_visit.front() << " links to a missing " << link;
            // A link is queued only if its file exists and it was not reached before; a missing
            // link is reported once above and not followed.
            if (files.contains(link) && reached.insert(link).second)
                to_visit.push_back(link);
        }
        to_visit.pop_front();
    }
    // All 40 pages reached means no page is orphaned. robots.txt is never linked and so is not
    // counted.
    EXPECT_EQ(reached.size(), static_cast<size_t>(pages));
}

TEST_F(SiteGeneratorTest, TheSameSeedGivesTheSameFilesAndANewSeedOthers)
{
    TemporaryFolder again;
    TemporaryFolder other;
    MemoryLedger second_ledger;
    MemoryLedger third_ledger;
    ASSERT_TRUE(create(inputs(m_site.path(), "12", "987654321"), m_ledger).ok());
    ASSERT_TRUE(create(inputs(again.path(), "12", "987654321"), second_ledger).ok());
    ASSERT_TRUE(create(inputs(other.path(), "12", "987654322"), third_ledger).ok());
    auto first = files_of(m_site);
    // The same seed in another folder, with a fresh ledger, must give byte-identical files under
    // the same names.
    EXPECT_EQ(first, files_of(again));
    auto different = files_of(other);
    // A seed one larger still gives the same number of files, compared name by name below.
    ASSERT_EQ(first.size(), different.size());
    for (const auto& [name, bytes] : first) {
        // robots.txt is the same for every site, so it alone is skipped; every page must differ
        // from its counterpart.
        if (name != robots_file) {
            EXPECT_NE(bytes, different.at(name)) << name;
        }
    }
    // The site record keeps the seed as typed, the page count as a number, and the folder.
    EXPECT_EQ(m_ledger.sites().at(0).seed, "987654321");
    EXPECT_EQ(m_ledger.sites().at(0).pages, 12);
    EXPECT_EQ(m_ledger.sites().at(0).folder, m_site.path());
}

TEST_F(SiteGeneratorTest, EveryAddressIsInTheLedgerWithItsPageAndNoneRepeatsAcrossSites)
{
    // The second site has the same seed: with the first one's addresses in
    // the ledger it must draw others.
    TemporaryFolder second;
    // Both runs share m_ledger, so the second run sees every address the first one issued.
    ASSERT_TRUE(create(inputs(m_site.path(), "25", "42"), m_ledger).ok());
    ASSERT_TRUE(create(inputs(second.path(), "25", "42"), m_ledger).ok());
    std::set<std::string> seen;
    size_t total = 0;
    for (const TemporaryFolder* folder : { &m_site, &second }) {
        for (const auto& [name, page] : files_of(*folder)) {
            for (const std::string& address : mailto_addresses(page)) {
                ++total;
                // Repeats are judged by address_key, the same key the ledger's address map is
                // looked up by, across both sites.
                EXPECT_TRUE(seen.insert(address_key(address)).second) << address << " repeats";
                auto record = m_ledger.addresses().find(address_key(address));
                ASSERT_NE(record, m_ledger.addresses().end()) << address << " is not in the ledger";
                // Each address is recorded against the file it appears in and that file's site
                // folder.
                EXPECT_EQ(record->second.page, name);
                EXPECT_EQ(record->second.folder, folder->path());
            }
        }
    }
    // Over 500 addresses across 50 pages gives the no-repeat check above many chances to fail if
    // the second site reused draws.
    EXPECT_GT(total, 500u);
    // The ledger holds no address that appears on no page, since its count equals the total found
    // on the pages.
    EXPECT_EQ(m_ledger.addresses().size(), total);
    // 25 pages per site gives 50 in all, in writing order. The test expects the first page to
    // belong to site 1 and the last to site 2.
    ASSERT_EQ(m_ledger.pages().size(), 50u);
    EXPECT_EQ(m_ledger.pages().at(0).site, 1);
    EXPECT_EQ(m_ledger.pages().at(49).site, 2);
}

TEST_F(SiteGeneratorTest, AnAddressTheLedgerHeldIsDrawnAgain)
{
    TemporaryFolder plain;
    MemoryLedger empty;
    // A first run with an empty ledger shows which addresses seed 5 draws for its single page.
    ASSERT_TRUE(create(inputs(plain.path(), "1", "5"), empty).ok());
    std::vector<std::string> first = mailto_addresses(plain.read("index.html"));
    ASSERT_GE(first.size(), 3u);
    // The second of those addresses is marked as issued before the same-seed run.
    m_ledger.issue(first[1]);
    ASSERT_TRUE(create(inputs(m_site.path(), "1", "5"), m_ledger).ok());
    // The page is the same up to that address; the draws after it differ.
    std::vector<std::string> redrawn = mailto_addresses(m_site.read("index.html"));
    ASSERT_GE(redrawn.size(), 2u);
    // Draws before the held address are untouched; from it on, the draws change.
    EXPECT_EQ(redrawn[0], first[0]);
    EXPECT_NE(redrawn[1], first[1]);
    // The held address appears nowhere on the redrawn page.
    EXPECT_EQ(std::count(redrawn.begin(), redrawn.end(), first[1]), 0);
    // The page record lists exactly the addresses on the page, in their order.
    EXPECT_EQ(m_ledger.pages().at(0).addresses, redrawn);
}

TEST_F(SiteGeneratorTest, AStoppedSiteLeavesWholePagesEachWithAllItsRecords)
{
    SiteOutcome outcome
        = create(inputs(m_site.path(), "30", "77"), m_ledger, [](int pages_done) { return pages_done < 7; });
    EXPECT_EQ(outcome.failure, SiteFailure::Stopped);
    EXPECT_EQ(outcome.pages_written, 7);
    EXPECT_THAT(outcome.message, HasSubstr("stopped after 7 of 30 pages"));
    auto files = files_of(m_site);
    // Eight files means a page is either written whole or not at all.
    EXPECT_EQ(files.size(), 8u) << "seven pages and robots.txt, and no part of an eighth";
    ASSERT_EQ(m_ledger.pages().size(), 7u);
    for (const PageRecord& record : m_ledger.pages())
        EXPECT_EQ(record.addresses, mailto_addresses(files.at(record.page))) << record.page;
    // No page is left begun but neither committed nor abandoned.
    EXPECT_FALSE(m_ledger.pending());
}

TEST_F(SiteGeneratorTest, ALedgerThatCannotTakeAPageStopsTheSiteBeforeThatPage)
{
    // With fail_begin set, the run must end NotRecorded before writing its first page: no
    // index.html and no address recorded.
    m_ledger.fail_begin = true;
    SiteOutcome outcome = create(inputs(m_site.path(), "5", "1"), m_ledger);
    EXPECT_EQ(outcome.failure, SiteFailure::NotRecorded);
    EXPECT_EQ(outcome.pages_written, 0);
    EXPECT_FALSE(m_site.exists("index.html"));
    EXPECT_TRUE(m_ledger.addresses().empty());
}

TEST_F(SiteGeneratorTest, InputsThatCannotMakeASiteWriteNothing)
{
    struct Case {
        const char* pages;
        const char* seed;
        const char* paragraphs;
        SiteFailure failure;
    };
    // Each case breaks one input. 0 and 10001 lie outside the page counts accepted (1 and 10000
    // pass in SiteNumbers), "12a" and "" are not whole numbers, and the seeds are empty, negative
    // or too large.
    const Case cases[] = {
        { "0", "1", "3", SiteFailure::BadPageCount },
        { "10001", "1", "3", SiteFailure::BadPageCount },
        { "12a", "1", "3", SiteFailure::BadPageCount },
        { "", "1", "3", SiteFailure::BadPageCount },
        { "5", "", "3", SiteFailure::BadSeed },
        { "5", "-4", "3", SiteFailure::BadSeed },
        { "5", "18446744073709551616", "3", SiteFailure::BadSeed }, // one above 64 bits
        { "5", "1", "100001", SiteFailure::TooManyParagraphs },
    };
    // All cases reuse m_site and m_ledger; the empty-ledger check at the end shows that none of
    // them recorded anything.
    for (const Case& test : cases) {
        SiteInputs site = inputs(m_site.path(), test.pages, test.seed);
        site.page.paragraphs = test.paragraphs;
        EXPECT_EQ(create(site, m_ledger).failure, test.failure) << test.pages << " " << test.seed;
    }
    m_site.write("taken", "a file");
    // A plain file given as the site folder is refused as BadFolder, and so is an empty path.
    EXPECT_EQ(create(inputs(m_site.file("taken"), "5", "1"), m_ledger).failure, SiteFailure::BadFolder);
    EXPECT_EQ(create(inputs("", "5", "1"), m_ledger).failure, SiteFailure::BadFolder);
    // index.html is made a symlink to taken. The run must refuse it as LinkInTheWay, and the check
    // that follows shows nothing was written through the link.
    std::filesystem::create_symlink(m_site.file("taken"), m_site.file("index.html"));
    EXPECT_EQ(create(inputs(m_site.path(), "5", "1"), m_ledger).failure, SiteFailure::LinkInTheWay);
    EXPECT_EQ(m_site.read("taken"), "a file");
    EXPECT_TRUE(m_ledger.addresses().empty());
}

TEST(SiteNumbers, SeedsPageCountsNamesAndLinks)
{
    // The largest 64-bit value is accepted, leading zeros are allowed, and a leading space is
    // refused.
    EXPECT_EQ(read_seed("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(read_seed("007"), 7u);
    EXPECT_EQ(read_seed(" 7"), std::nullopt);
    EXPECT_EQ(read_page_count("10000"), 10000);
    EXPECT_EQ(read_page_count("1"), 1);
    common::Random random;
    // Every new_seed string must parse back as a seed, and one sample is at most 12 characters.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(read_seed(new_seed(random)).has_value());
    EXPECT_LE(new_seed(random).size(), 12u);
    // Page 1 is always index.html; other pages are pageN.html.
    EXPECT_EQ(site_page_name(1), "index.html");
    EXPECT_EQ(site_page_name(17), "page17.html");

    TemporaryFolder folder;
    // page20.html makes a 20-page site a replacement but not a 19-page one, whose pages stop at
    // page19.html.
    EXPECT_FALSE(site_would_replace(folder.path(), 20));
    folder.write("page20.html", "");
    EXPECT_TRUE(site_would_replace(folder.path(), 20));
    EXPECT_FALSE(site_would_replace(folder.path(), 19));
}
