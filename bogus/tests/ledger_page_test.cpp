// Create Page with a ledger: the page is the one it always was, every address
// on it is recorded with the page, an address issued before is drawn again
// (and after many draws made new with a number), and a page that fails or is
// stopped leaves neither a file nor a record.
#include "bogus/ledger.h"
#include "bogus/page_generator.h"
#include "bogus/tests/fixture.h"
#include "bogus/tests/memory_ledger.h"
#include "common/testing/temporary_folder.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

using namespace bogus;
using bogus::testing::ConstantRandom;
using bogus::testing::mailto_addresses;
using bogus::testing::MemoryLedger;
using bogus::testing::ScriptedRandom;
using common::test_support::TemporaryFolder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

const common::FixedClock clock_dec_06 { { 2026, 12, 6, 14, 30, 5 } };

// The addresses of the page's mail links, in order.
// The fixture files of the page generator's tests: words w0 to w4, phrases
// P1, P2, P4, endings .com and .net.
struct LedgerPageTest : ::testing::Test {
    TemporaryFolder m_folder;
    MemoryLedger m_ledger;
    LedgerPageTest()
    {
        m_folder.write(basewords_file, "never shown\nP1\nP2\nnote # comment\nP4\n");
        m_folder.write(random_file, "w0\r\nw1\r\nw2\r\nw3\r\nw4\r\n");
        m_folder.write(html_file, "endings\n[start]\n.com\n.net\n[end]\n.org\n");
    }
    std::string run(common::RandomSource& random, PageInputs inputs = {})
    {
        RunOutcome result = write_page(m_folder.path(), inputs, random, clock_dec_06, m_ledger);
        EXPECT_TRUE(result.ok()) << result.message;
        return m_folder.read(inputs.page_name);
    }
};

} // namespace

TEST(LedgerShippedPage, WithAnEmptyLedgerCreatePageWritesTheSamePageAndRecordsEveryAddress)
{
    // The shipped word files, where the page of this seed draws no address
    // twice: nothing is drawn again, so the page is the one without a ledger.
    TemporaryFolder folder;
    for (const char* name : { basewords_file, random_file, html_file })
        std::filesystem::copy_file(std::string(BOGUS_DATA_DIR) + "/" + name, folder.file(name));
    MemoryLedger ledger;
    common::Random with_ledger;
    with_ledger.seed(7.0);
    PageInputs inputs;
    ASSERT_TRUE(write_page(folder.path(), inputs, with_ledger, clock_dec_06, ledger).ok());
    common::Random without;
    without.seed(7.0);
    inputs.page_name = "plain.html";
    ASSERT_TRUE(write_page(folder.path(), inputs, without, clock_dec_06).ok());
    const std::string page = folder.read("filename.html");
    EXPECT_EQ(page, folder.read("plain.html"));

    std::vector<std::string> addresses = mailto_addresses(page);
    ASSERT_GT(addresses.size(), 20u);
    ASSERT_EQ(ledger.pages().size(), 1u);
    const PageRecord& record = ledger.pages().front();
    EXPECT_EQ(record.page, "filename.html");
    EXPECT_EQ(record.folder, folder.path());
    EXPECT_EQ(record.written, "2026-12-06 14:30:05");
    EXPECT_FALSE(record.site.has_value());
    EXPECT_EQ(record.addresses, addresses);
    EXPECT_EQ(ledger.addresses().size(), addresses.size());
    for (const std::string& address : addresses)
        EXPECT_EQ(ledger.addresses().at(address_key(address)).page, "filename.html") << address;
}

TEST_F(LedgerPageTest, AnAddressIssuedBeforeIsDrawnAgain)
{
    // The first sentence of the generator's own one-paragraph case draws
    // w3@w1.com; issued before, name and domain word are drawn again (w2,
    // w3) and the run goes on with the same draws as before.
    m_ledger.issue("W3@w1.COM");
    ScriptedRandom random {
        0.7, // two sentences
        0.0, 0.0, 0.25, 0.75, 0.5, 0.7, 0.0, // ending .com, P1, w2, P4, name w3, a link, domain w1
        0.25, 0.5, // drawn again: name w2, domain w3
        0.25, // P2
        0.67, 0.5, 0.0, 0.0, 0.75, 0.6, 0.75, // the second sentence, without a link
        0.0, // break threshold
    };
    PageInputs inputs;
    inputs.paragraphs = "1";
    EXPECT_THAT(run(random, inputs),
        HasSubstr("<p>P1 w2 P4 <a href=\"mailto:w2@w3.com\">w2</a> P2  w1 P1 P4 .</p>\r\n<p><p><br>"));
    EXPECT_EQ(random.left(), 0u);
    EXPECT_FALSE(random.overrun());
    EXPECT_THAT(m_ledger.pages().at(0).addresses, ElementsAre("w2@w3.com"));
}

TEST_F(LedgerPageTest, AfterManyDrawsANumberMakesTheAddressNew)
{
    // Every draw gives w4@w4 (the blank ending): the first sentence takes it
    // when it is free, and each later one is drawn address_draws times in all
    // before the smallest number that makes it new is added to the name.
    struct Case {
        const char* issued_before;
        std::vector<std::string> addresses;
    };
    const Case cases[] = {
        { nullptr, { "w4@w4", "w42@w4" } },
        { "w4@W4", { "w42@w4", "w43@w4" } },
    };
    for (const Case& test : cases) {
        MemoryLedger ledger;
        if (test.issued_before)
            ledger.issue(test.issued_before);
        ConstantRandom random(0.75);
        PageInputs inputs;
        inputs.paragraphs = "1";
        ASSERT_TRUE(write_page(m_folder.path(), inputs, random, clock_dec_06, ledger).ok());
        std::string page = m_folder.read(inputs.page_name);
        EXPECT_EQ(mailto_addresses(page), test.addresses);
        EXPECT_THAT(page, HasSubstr(">" + test.addresses[1].substr(0, test.addresses[1].find('@')) + "</a>"));
        EXPECT_EQ(ledger.pages().at(0).addresses, test.addresses);

        ConstantRandom plain(0.75);
        ASSERT_TRUE(write_page(m_folder.path(), inputs, plain, clock_dec_06).ok());
        // Two draws (name and domain) for each draw after the first of each
        // taken address.
        const long taken = test.issued_before ? 2 : 1;
        EXPECT_EQ(random.draws(), plain.draws() + taken * 2 * (address_draws - 1));
    }
}

TEST_F(LedgerPageTest, APageThatFailsLeavesNeitherFileNorRecord)
{
    struct Case {
        const char* what;
        bool MemoryLedger::*fail;
        RunFailure failure;
    };
    const Case cases[] = {
        { "the check of an address fails", &MemoryLedger::fail_find, RunFailure::NotRecorded },
        { "the records cannot be added", &MemoryLedger::fail_begin, RunFailure::NotRecorded },
        { "the records cannot be kept", &MemoryLedger::fail_commit, RunFailure::NotRecorded },
    };
    for (const Case& test : cases) {
        MemoryLedger ledger;
        ledger.*test.fail = true;
        ConstantRandom random(0.75);
        PageInputs inputs;
        inputs.paragraphs = "2";
        RunOutcome result = write_page(m_folder.path(), inputs, random, clock_dec_06, ledger);
        EXPECT_EQ(result.failure, test.failure) << test.what;
        EXPECT_THAT(result.message, HasSubstr("is not written: the ledger cannot be written.")) << test.what;
        EXPECT_FALSE(m_folder.exists(inputs.page_name)) << test.what;
        EXPECT_TRUE(ledger.pages().empty()) << test.what;
        EXPECT_TRUE(ledger.addresses().empty()) << test.what;
        EXPECT_FALSE(ledger.pending()) << test.what;
    }
}

TEST_F(LedgerPageTest, AStoppedPageLeavesNoRecord)
{
    ConstantRandom random(0.75);
    PageInputs inputs;
    inputs.paragraphs = "50";
    RunOutcome result = write_page(
        m_folder.path(), inputs, random, clock_dec_06, m_ledger, [](int percent) { return percent < 40; });
    EXPECT_EQ(result.failure, RunFailure::Stopped);
    EXPECT_FALSE(m_folder.exists(inputs.page_name));
    EXPECT_TRUE(m_ledger.pages().empty());
    EXPECT_TRUE(m_ledger.addresses().empty());
    EXPECT_FALSE(m_ledger.pending());
}

TEST(LedgerFiles, NoPageTakesTheNameOfTheLedgerOrItsCompanions)
{
    for (const char* name :
        { "ledger.sqlite", "ledger.sqlite-wal", "ledger.sqlite-shm", "ledger.sqlite-journal" })
        EXPECT_EQ(check_page_name(name).failure, RunFailure::BadPageName) << name;
    EXPECT_TRUE(check_page_name("ledger.html").ok());
}
