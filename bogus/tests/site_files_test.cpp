// Whole sites on the disk with the ledger's database: linkchecker finds no
// broken link in a site of 200 pages, and a site writer killed part-way
// leaves a ledger where each page has all its records or none.
#include "bogus/site_generator.h"
#include "bogus/sql_ledger.h"
#include "bogus/tests/fixture.h"
#include "common/testing/temporary_folder.h"
#include "common/testing/wait.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <QVariant>
#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

using namespace bogus;
using common::test_support::TemporaryFolder;

namespace {

// The addresses of a page's mail links, each once.
std::set<std::string> mail_links_of(const std::string& page)
{
    const std::vector<std::string> found = bogus::testing::mailto_addresses(page);
    return { found.begin(), found.end() };
}

struct SiteFilesTest : ::testing::Test {
    TemporaryFolder m_words;
    TemporaryFolder m_site;
    TemporaryFolder m_data;
    std::string m_ledger_path { m_data.file("ledger.sqlite") };
    SiteFilesTest()
    {
        for (const char* name : { basewords_file, random_file, html_file })
            std::filesystem::copy_file(std::string(BOGUS_DATA_DIR) + "/" + name, m_words.file(name));
    }
};

// The ledger's records read straight from the database, by page file.
struct LedgerContents {
    std::map<std::string, std::set<std::string>> addresses_by_page;
    std::map<std::string, long long> counted_by_page; // the count the page row holds
    long long orphans { -1 };
    long long unsettled { -1 }; // addresses appended and not yet in the index
    QString integrity;
};

LedgerContents read_ledger(const std::string& path)
{
    LedgerContents contents;
    {
        QSqlDatabase database
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        database.setDatabaseName(QString::fromStdString(path));
        EXPECT_TRUE(database.open());
        QSqlQuery query(database);
        EXPECT_TRUE(query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next());
        contents.integrity = query.value(0).toString();
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT file, addresses FROM pages")));
        while (query.next())
            contents.counted_by_page[query.value(0).toString().toStdString()] = query.value(1).toLongLong();
        // A site's addresses are appended as its pages go in, and reach the
        // address index when the site is finished or the ledger next opened.
        const QString every_address = QStringLiteral(
            "(SELECT address, page FROM addresses UNION ALL SELECT address, page FROM new_addresses)");
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT p.file, a.address FROM ") + every_address
            + QStringLiteral(" a JOIN pages p ON p.id = a.page")));
        while (query.next()) {
            contents.addresses_by_page[query.value(0).toString().toStdString()].insert(
                query.value(1).toString().toStdString());
        }
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM ") + every_address
                        + QStringLiteral(" a WHERE NOT EXISTS (SELECT 1 FROM pages p WHERE p.id = a.page)"))
            && query.next());
        contents.orphans = query.value(0).toLongLong();
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM new_addresses")) && query.next());
        contents.unsettled = query.value(0).toLongLong();
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return contents;
}

} // namespace

TEST_F(SiteFilesTest, LinkcheckerFindsNoBrokenLinkInASiteOfTwoHundredPages)
{
    SqlLedger ledger(m_ledger_path);
    ASSERT_TRUE(ledger.open().ok());
    SiteInputs inputs;
    inputs.folder = m_site.path();
    inputs.pages = "200";
    inputs.seed = "2026";
    inputs.page.paragraphs = "2";
    common::FixedClock clock({ 2026, 12, 17, 8, 0, 0 });
    SiteOutcome outcome = create_site(m_words.path(), inputs, ledger, clock);
    ASSERT_TRUE(outcome.ok()) << outcome.message;

    // linkchecker started as root checks as nobody, who must be able to
    // reach the pages.
    std::filesystem::permissions(m_site.path(),
        std::filesystem::perms::owner_all | std::filesystem::perms::group_read
            | std::filesystem::perms::group_exec | std::filesystem::perms::others_read
            | std::filesystem::perms::others_exec);
    // From index.html alone, following every link; mail links are checked
    // for their form only, as their domains are invented.
    QProcess linkchecker;
    linkchecker.setProcessChannelMode(QProcess::MergedChannels);
    linkchecker.start(QStringLiteral("linkchecker"),
        { QStringLiteral("--no-status"), QStringLiteral("--threads=2"), QStringLiteral("--verbose"),
            QStringLiteral("--output=csv"), QStringLiteral("--ignore-url=^mailto:"),
            QUrl::fromLocalFile(QString::fromStdString(m_site.file("index.html"))).toString() });
    ASSERT_TRUE(linkchecker.waitForStarted()) << "linkchecker is missing (scripts/install-deps installs it)";
    ASSERT_TRUE(linkchecker.waitForFinished(300000));
    const QString report = QString::fromUtf8(linkchecker.readAll());
    EXPECT_EQ(linkchecker.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(linkchecker.exitCode(), 0) << report.toStdString();
    // Every page was reached and checked, as the csv report names each one.
    for (int number = 1; number <= 200; ++number) {
        const QString page = QString::fromStdString(site_page_name(number));
        EXPECT_TRUE(report.contains(QStringLiteral("/") + page + QStringLiteral(";")))
            << page.toStdString() << " was not checked:\n"
            << report.left(2000).toStdString();
    }
}

TEST_F(SiteFilesTest, KillingTheWriterPartWayLeavesEachPageWithAllItsRecordsOrNone)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    writer.start(QStringLiteral(SITE_WRITER),
        { QString::fromStdString(m_words.path()), QString::fromStdString(m_site.path()),
            QString::fromStdString(m_ledger_path), QStringLiteral("10000"), QStringLiteral("99"),
            QStringLiteral("3") });
    ASSERT_TRUE(writer.waitForStarted());
    const QString thirtieth = QString::fromStdString(m_site.file("page30.html"));
    ASSERT_EVENTUALLY_WITHIN(QFile::exists(thirtieth) || writer.state() == QProcess::NotRunning, 120000);
    ASSERT_EQ(writer.state(), QProcess::Running) << "the writer ended before it could be killed";
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(30000));

    LedgerContents ledger = read_ledger(m_ledger_path);
    EXPECT_EQ(ledger.integrity, QStringLiteral("ok"));
    EXPECT_EQ(ledger.orphans, 0);
    ASSERT_GE(ledger.counted_by_page.size(), 29u);
    // Each recorded page is on the disk with exactly its recorded addresses.
    for (const auto& [page, count] : ledger.counted_by_page) {
        ASSERT_TRUE(m_site.exists(page)) << page << " is recorded but missing";
        std::set<std::string> on_page = mail_links_of(m_site.read(page));
        EXPECT_EQ(static_cast<long long>(on_page.size()), count) << page;
        EXPECT_EQ(ledger.addresses_by_page[page], on_page) << page;
    }
    // A page on the disk without records (one put in place just before the
    // kill, at most) has none of its addresses in the ledger.
    int unrecorded = 0;
    for (const std::string& name : m_site.names()) {
        if (name == robots_file || ledger.counted_by_page.contains(name))
            continue;
        ++unrecorded;
        for (const std::string& address : mail_links_of(m_site.read(name))) {
            for (const auto& [page, addresses] : ledger.addresses_by_page)
                EXPECT_FALSE(addresses.contains(address))
                    << name << " shares " << address << " with " << page;
        }
    }
    EXPECT_LE(unrecorded, 1);

    // Opened again, the ledger settles the stopped site's addresses into its
    // index with nothing lost or added, and takes the next site at once.
    {
        SqlLedger reopened(m_ledger_path);
        EXPECT_TRUE(reopened.open().ok());
    }
    LedgerContents settled = read_ledger(m_ledger_path);
    EXPECT_EQ(settled.unsettled, 0);
    EXPECT_EQ(settled.addresses_by_page, ledger.addresses_by_page);
    EXPECT_EQ(settled.counted_by_page, ledger.counted_by_page);
}
