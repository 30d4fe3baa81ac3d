// The ledger's SQLite database: records kept and dropped as one change,
// addresses unique without regard to case, a ledger another connection holds,
// and damaged or foreign files reported and left as they were.
#include "bogus/sql_ledger.h"
#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace bogus;
using common::test_support::TemporaryFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

struct SqlLedgerTest : ::testing::Test {
    TemporaryFolder m_folder;
    // data/bogus is not created beforehand, yet the first test expects open to succeed on this
    // path.
    std::string m_path { m_folder.file("data/bogus/ledger.sqlite") };

    static PageRecord page(const std::string& name, std::vector<std::string> addresses)
    {
        // A record for /srv/trap with a fixed written time and no site; a test sets site
        // afterwards when the page belongs to one.
        return { "/srv/trap", name, "2026-12-06 14:30:05", std::nullopt, std::move(addresses) };
    }
    // begin_page then commit_page is the order that keeps a page. A failed ASSERT only returns
    // from this helper.
    static void keep(SqlLedger& ledger, const PageRecord& record)
    {
        ASSERT_TRUE(ledger.begin_page(record).ok());
        ASSERT_TRUE(ledger.commit_page().ok());
    }
};

} // namespace

TEST_F(SqlLedgerTest, KeepsAPageWithItsAddressesAndFindsThemWithoutRegardToCase)
{
    {
        SqlLedger ledger(m_path);
        ASSERT_TRUE(ledger.open().ok());
        long long site = 0;
        ASSERT_TRUE(ledger.add_site({ "/srv/trap", "123456", 20, "2026-12-06 14:30:00" }, site).ok());
        PageRecord record = page("index.html", { "ann@site.example", "o'brien@site.example" });
        record.site = site;
        keep(ledger, record);
    }
    // The records are there after the ledger is opened again.
    SqlLedger ledger(m_path);
    ASSERT_TRUE(ledger.open().ok());
    std::vector<std::string> issued;
    ASSERT_TRUE(
        ledger.find_issued({ "ANN@site.example", "bob@site.example", "o'brien@site.example" }, issued).ok());
    EXPECT_THAT(issued, UnorderedElementsAre("ann@site.example", "o'brien@site.example"));
    std::vector<IssuedAddress> found;
    ASSERT_TRUE(ledger.look_up({ "Ann@Site.Example" }, found).ok());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].address, "ann@site.example");
    EXPECT_EQ(found[0].page, "index.html");
    EXPECT_EQ(found[0].folder, "/srv/trap");
    EXPECT_EQ(found[0].written, "2026-12-06 14:30:05");

    // An address issued before refuses the whole page that repeats it.
    LedgerOutcome again = ledger.begin_page(page("page2.html", { "new@site.example", "ANN@SITE.EXAMPLE" }));
    EXPECT_EQ(again.failure, LedgerFailure::NotWritten);
    ASSERT_TRUE(ledger.find_issued({ "new@site.example" }, issued).ok());
    EXPECT_TRUE(issued.empty());
}

TEST_F(SqlLedgerTest, ASitesAddressesAreIssuedFromTheirPageOnAndSettledWhenTheSiteIsFinished)
{
    SqlLedger ledger(m_path);
    ASSERT_TRUE(ledger.open().ok());
    // Two connections on one file stand for two programs.
    SqlLedger other(m_path);
    ASSERT_TRUE(other.open().ok());
    long long site = 0;
    ASSERT_TRUE(ledger.add_site({ "/srv/trap", "42", 2, "2026-12-06 14:30:00" }, site).ok());
    PageRecord first = page("index.html", { "ann@site.example", "bob@site.example" });
    first.site = site;
    keep(ledger, first);
    // Another program issues one of them while the site is being written.
    keep(other, page("other.html", { "BOB@site.example" }));

    // The same results are required before and after finish_site. ann counts as issued once its
    // page is committed, and look_up returns both bob records.
    for (bool finished : { false, true }) {
        if (finished) {
            ASSERT_TRUE(ledger.finish_site().ok());
        }
        std::vector<std::string> issued;
        ASSERT_TRUE(ledger.find_issued({ "ann@site.example", "cy@site.example" }, issued).ok());
        EXPECT_THAT(issued, ElementsAre("ann@site.example")) << finished;
        std::vector<IssuedAddress> found;
        ASSERT_TRUE(ledger.look_up({ "ann@site.example", "bob@site.example" }, found).ok());
        std::vector<std::string> pages;
        for (const IssuedAddress& address : found)
            pages.push_back(address.address + " " + address.page);
        EXPECT_THAT(pages,
            UnorderedElementsAre(
                "ann@site.example index.html", "bob@site.example index.html", "BOB@site.example other.html"))
            << finished;
    }
}

TEST_F(SqlLedgerTest, AnAbandonedPageLeavesNoRecordAndManyAddressesGoInOneChange)
{
    SqlLedger ledger(m_path);
    ASSERT_TRUE(ledger.open().ok());
    std::vector<std::string> many;
    // 600 addresses are placed on one page.
    for (int i = 0; i < 600; ++i)
        many.push_back("a" + std::to_string(i) + "@site.example");
    ASSERT_TRUE(ledger.begin_page(page("dropped.html", many)).ok());
    // Abandoning the begun page must leave none of its 600 addresses, and keeping the page
    // afterwards must store all 600.
    ledger.abandon_page();
    std::vector<std::string> issued;
    ASSERT_TRUE(ledger.find_issued(many, issued).ok());
    EXPECT_TRUE(issued.empty());
    keep(ledger, page("kept.html", many));
    ASSERT_TRUE(ledger.find_issued(many, issued).ok());
    EXPECT_EQ(issued.size(), many.size());
}

TEST_F(SqlLedgerTest, ALedgerHeldByAnotherProgramIsReportedAsLocked)
{
    SqlLedger holder(m_path);
    ASSERT_TRUE(holder.open().ok());
    // The holder leaves its page begun, keeping its change open.
    ASSERT_TRUE(holder.begin_page(page("held.html", { "held@site.example" })).ok());
    SqlLedger waiting(m_path, 50);
    ASSERT_TRUE(waiting.open().ok());
    // The second connection cannot begin a page while the holder's change is open, and it reports
    // Locked with a message.
    LedgerOutcome begun = waiting.begin_page(page("waits.html", { "waits@site.example" }));
    EXPECT_EQ(begun.failure, LedgerFailure::Locked);
    EXPECT_THAT(begun.message, HasSubstr("is in use by another program"));
    // Once the holder abandons its page, the waiting connection can keep its own page.
    holder.abandon_page();
    keep(waiting, page("waits.html", { "waits@site.example" }));
}

TEST_F(SqlLedgerTest, ADamagedOrForeignFileIsReportedLeftAsItIsAndSetAsideOnlyWhenAsked)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // One file is 8192 'x' bytes, and the other is a valid SQLite database that holds only a table
    // of its own.
    const Case cases[] = {
        { "not a database",
            [](const std::string& path) { common::test_support::put_bytes(path, std::string(8192, 'x')); } },
        { "another program's database",
            [](const std::string& path) {
                {
                    // A separately named connection keeps this from touching any connection the
                    // ledger uses. The inner block ends the QSqlDatabase object before
                    // removeDatabase, which Qt needs in order to drop a connection that is no
                    // longer in use.
                    QSqlDatabase other
                        = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                    other.setDatabaseName(QString::fromStdString(path));
                    ASSERT_TRUE(other.open());
                    QSqlQuery(other).exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
                    other.close();
                }
                QSqlDatabase::removeDatabase(QStringLiteral("other"));
            } },
    };
    for (const Case& test : cases) {
        // Each case starts from a fresh file in a folder that exists.
        std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
        std::filesystem::remove(m_path);
        test.make(m_path);
        // The bytes are captured so that the check after open can show it left the file as it was.
        const std::string before = m_folder.read("data/bogus/ledger.sqlite");
        {
            // The block closes the ledger before the file is compared and set aside.
            SqlLedger ledger(m_path);
            LedgerOutcome opened = ledger.open();
            EXPECT_EQ(opened.failure, LedgerFailure::Damaged) << test.what;
            EXPECT_THAT(opened.message, HasSubstr(m_path)) << test.what;
        }
        EXPECT_EQ(m_folder.read("data/bogus/ledger.sqlite"), before) << test.what;

        std::string moved_to;
        // set_aside moves the file to the path plus ".damaged", and a fresh ledger then opens at
        // the old path.
        ASSERT_TRUE(SqlLedger::set_aside(m_path, moved_to).ok()) << test.what;
        EXPECT_EQ(moved_to, m_path + ".damaged");
        EXPECT_EQ(m_folder.read("data/bogus/ledger.sqlite.damaged"), before) << test.what;
        SqlLedger fresh(m_path);
        EXPECT_TRUE(fresh.open().ok()) << test.what;
        // The moved file is removed, so the next case starts with no .damaged file.
        std::filesystem::remove(moved_to);
    }
}
