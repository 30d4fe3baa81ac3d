// The ledger through the bogus windows, driven offscreen: Create Page records
// its addresses, Create Site writes a site and stops cleanly on Cancel, Look
// Up names the pages of a mail's addresses and exports them, and a damaged
// ledger is set aside only when the user agrees.
#include "bogus/address_lookup.h"
#include "bogus/lookup_window.h"
#include "bogus/main_window.h"
#include "bogus/site_window.h"
#include "bogus/sql_ledger.h"
#include "bogus/tests/fixture.h"
#include "common/testing/controls.h"
#include "common/testing/files.h"
#include "common/testing/message_recorder.h"
#include "common/testing/snapshot.h"
#include "common/testing/temporary_folder.h"
#include "common/testing/wait.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

using namespace bogus;
using bogus::testing::mailto_addresses;
using common::test_support::MessageRecorder;
using common::test_support::TemporaryFolder;
using ::testing::HasSubstr;

namespace {

// Each test copies four word files into one folder and opens MainWindow on it; the ledger file
// lives in that same folder.
struct LedgerWindowsTest : ::testing::Test {
    TemporaryFolder m_folder;
    MessageRecorder m_messages;
    std::unique_ptr<MainWindow> m_window;

    LedgerWindowsTest()
    {
        QCoreApplication::setApplicationName(QStringLiteral("bogus"));
        for (const char* name : { words_file, basewords_file, random_file, html_file })
            std::filesystem::copy_file(std::string(BOGUS_DATA_DIR) + "/" + name, m_folder.file(name));
        m_window = std::make_unique<MainWindow>(m_folder.path());
        // The window is shown so that clicks and visibility checks act on it as on a window a user
        // has open.
        m_window->show();
    }
    // Controls are found by their object names, such as Command1 and Label5.
    template <typename T> T* find(QWidget& window, const char* name) const
    {
        return common::test_support::find_control<T>(window, QString::fromLatin1(name));
    }
    // Label5 is the main window's status line; the tests expect "Idle" before a page is made and
    // "Complete" after.
    QString status() const { return find<QLabel>(*m_window, "Label5")->text(); }
    void create_page()
    {
        QTest::mouseClick(find<QPushButton>(*m_window, "Command1"), Qt::LeftButton);
        // Waits up to 20000 ms. A failed ASSERT here only returns from this helper, so the calling
        // test goes on.
        ASSERT_EVENTUALLY_EQ_WITHIN(status(), QStringLiteral("Complete"), 20000);
    }
    // Triggers the menu action, then returns the first visible top-level widget of the wanted
    // type, or nullptr if the action opened none.
    template <typename Window> Window* open_window(const char* action)
    {
        find<QAction>(*m_window, action)->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
                return window;
        }
        return nullptr;
    }
    // Opens a separate SqlLedger on the window's ledger file, so only committed records are seen.
    // It uses EXPECT because ASSERT cannot return from a function that returns a value.
    std::vector<IssuedAddress> look_up(const std::vector<std::string>& addresses) const
    {
        SqlLedger ledger(m_window->ledger_path());
        EXPECT_TRUE(ledger.open().ok());
        std::vector<IssuedAddress> found;
        EXPECT_TRUE(ledger.look_up(addresses, found).ok());
        return found;
    }
};

} // namespace

TEST_F(LedgerWindowsTest, CreatePageRecordsEveryAddressOfThePage)
{
    // The ledger is ledger.sqlite in the folder the window was opened on.
    EXPECT_EQ(m_window->ledger_path(), m_folder.file("ledger.sqlite"));
    create_page();
    // filename.html is the page name used when Text1 is left alone; the Look Up test sets Text1 to
    // trap.html instead.
    std::vector<std::string> addresses = mailto_addresses(m_folder.read("filename.html"));
    ASSERT_FALSE(addresses.empty());
    std::vector<IssuedAddress> found = look_up(addresses);
    // Every address on the page is found, each with this page and folder.
    EXPECT_EQ(found.size(), addresses.size());
    for (const IssuedAddress& record : found) {
        EXPECT_EQ(record.page, "filename.html");
        EXPECT_EQ(record.folder, m_folder.path());
    }
}

TEST_F(LedgerWindowsTest, ADamagedLedgerIsKeptUnlessTheUserAgreesToSetItAside)
{
    // A 4096-byte file that is not a database stands where the ledger should be.
    const std::string damaged(4096, '\x5a');
    m_folder.write("ledger.sqlite", damaged);
    // The next question is answered No.
    m_messages.answer(common::MessageResult::No);
    QTest::mouseClick(find<QPushButton>(*m_window, "Command1"), Qt::LeftButton);
    // Exactly one Yes/No question is asked before any page is written.
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_THAT(m_messages.last().text.toStdString(), HasSubstr("is damaged or is not a database"));
    EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::YesNo);
    // After No, the status stays Idle, no page is written and the damaged file keeps its bytes.
    EXPECT_EQ(status(), "Idle");
    EXPECT_FALSE(m_folder.exists("filename.html")) << "no page goes out unrecorded";
    EXPECT_EQ(m_folder.read("ledger.sqlite"), damaged);

    // After Yes, the damaged file moves to ledger.sqlite.damaged with its bytes intact, and a new
    // ledger records the page.
    m_messages.answer(common::MessageResult::Yes);
    create_page();
    EXPECT_EQ(m_folder.read("ledger.sqlite.damaged"), damaged);
    EXPECT_FALSE(look_up(mailto_addresses(m_folder.read("filename.html"))).empty());
}

TEST_F(LedgerWindowsTest, CreateSiteWritesTheSiteWithTheSeedShown)
{
    auto* site = open_window<SiteWindow>("file_site");
    ASSERT_NE(site, nullptr);
    // Create Site opens as a modal window.
    EXPECT_TRUE(site->isModal());
    auto* seed = find<QLineEdit>(*site, "Seed");
    const QString first_seed = seed->text();
    // The seed field starts filled, and NewSeed replaces its text with another seed.
    EXPECT_FALSE(first_seed.isEmpty()) << "a new seed is shown at first";
    QTest::mouseClick(find<QPushButton>(*site, "NewSeed"), Qt::LeftButton);
    EXPECT_NE(seed->text(), first_seed);
    // The default site folder is "site" inside the window's folder.
    EXPECT_EQ(find<QLineEdit>(*site, "Folder")->text().toStdString(), m_folder.file("site"));
    // Every input field carries an accessible name.
    for (const char* name : { "Folder", "Pages", "Seed" })
        EXPECT_FALSE(find<QLineEdit>(*site, name)->accessibleName().isEmpty()) << name;

    find<QLineEdit>(*site, "Pages")->setText("6");
    seed->setText("31337");
    QTest::mouseClick(find<QPushButton>(*site, "Create"), Qt::LeftButton);
    auto* status = find<QLabel>(*site, "Status");
    // The run goes on while the window is open; the test waits up to 60 s for running() to turn
    // false.
    ASSERT_EVENTUALLY_WITHIN(!site->running(), 60000);
    // For 6 pages and seed 31337, the status reads "6 pages written to <folder> with the seed
    // 31337."
    EXPECT_EQ(status->text().toStdString(),
        "6 pages written to " + m_folder.file("site") + " with the seed 31337.");
    // The progress bar ends at the page count.
    EXPECT_EQ(find<QProgressBar>(*site, "Progress")->value(), 6);
    EXPECT_EQ(m_messages.count(), 0u);
    for (const char* name : { "index.html", "page6.html", "robots.txt" })
        EXPECT_TRUE(std::filesystem::exists(m_folder.file("site/") + name)) << name;
    const std::string index = common::test_support::bytes_of(m_folder.file("site/index.html"));
    EXPECT_THAT(index, HasSubstr("<meta name=\"robots\" content=\"noindex, nofollow\">"));
    // Every address on the index page is in the ledger.
    EXPECT_EQ(look_up(mailto_addresses(index)).size(), mailto_addresses(index).size());
    common::test_support::save_snapshot(*site, "bogus_create_site");

    // Writing again over the same site asks first; No leaves it alone.
    m_messages.answer(common::MessageResult::No);
    QTest::mouseClick(find<QPushButton>(*site, "Create"), Qt::LeftButton);
    // A second Create over the same folder asks first; after No the run does not start and
    // index.html keeps its bytes.
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_THAT(m_messages.last().text.toStdString(), HasSubstr("already holds files of a site"));
    EXPECT_FALSE(site->running());
    EXPECT_EQ(common::test_support::bytes_of(m_folder.file("site/index.html")), index);
}

TEST_F(LedgerWindowsTest, CancelStopsTheSiteAfterAWholePage)
{
    auto* site = open_window<SiteWindow>("file_site");
    ASSERT_NE(site, nullptr);
    // 10000 pages, the largest count accepted, so the run lasts long enough to be cancelled
    // part-way.
    find<QLineEdit>(*site, "Pages")->setText("10000");
    QTest::mouseClick(find<QPushButton>(*site, "Create"), Qt::LeftButton);
    // The run has begun as soon as the click returns, and Create stays disabled while it runs.
    ASSERT_TRUE(site->running());
    EXPECT_FALSE(find<QPushButton>(*site, "Create")->isEnabled());
    // Waits until at least two pages are done before cancelling.
    ASSERT_EVENTUALLY_WITHIN(find<QProgressBar>(*site, "Progress")->value() >= 2, 60000);
    QTest::mouseClick(find<QPushButton>(*site, "Cancel"), Qt::LeftButton);
    ASSERT_EVENTUALLY_WITHIN(!site->running(), 60000);
    EXPECT_TRUE(site->isVisible()) << "Cancel during a run stops the run, not the window";
    const std::string text = find<QLabel>(*site, "Status")->text().toStdString();
    EXPECT_THAT(text, HasSubstr("was stopped after"));
    std::smatch done;
    // The page count is read from the status text, as in "was stopped after 5 of 10000".
    ASSERT_TRUE(std::regex_search(text, done, std::regex("after ([0-9]+) of 10000")));
    size_t pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.file("site")))
        pages += entry.path().filename() != "robots.txt";
    EXPECT_EQ(pages, std::stoul(done[1])) << "each page written is whole, and no other file is there";
    EXPECT_EQ(m_messages.count(), 0u);
    // A second Cancel, with no run going, closes the window.
    QTest::mouseClick(find<QPushButton>(*site, "Cancel"), Qt::LeftButton);
    ASSERT_EVENTUALLY(!site->isVisible());
}

TEST_F(LedgerWindowsTest, LookUpNamesThePagesOfAMailsAddressesAndExportsThem)
{
    // Text1 names the file Create Page writes.
    find<QLineEdit>(*m_window, "Text1")->setText("trap.html");
    create_page();
    std::vector<std::string> addresses = mailto_addresses(m_folder.read("trap.html"));
    ASSERT_GE(addresses.size(), 2u);
    auto* lookup = open_window<LookupWindow>("file_lookup");
    ASSERT_NE(lookup, nullptr);
    // The first address sits in the Received header's for <...>, and the second in To beside an
    // address that was never issued. The three rows come back in the order the addresses appear in
    // the mail.
    const QString mail = QStringLiteral("Received: from mx.spam.example\r\n\tfor <%1>; Thu, 17 Dec 2026\r\n"
                                        "To: %2, stranger@nowhere.example\r\nSubject: offer\r\n\r\nBody\r\n")
                             .arg(QString::fromStdString(addresses[0]), QString::fromStdString(addresses[1]));
    find<QPlainTextEdit>(*lookup, "Text")->setPlainText(mail);
    QTest::mouseClick(find<QPushButton>(*lookup, "LookUpButton"), Qt::LeftButton);
    auto* results = find<QTableWidget>(*lookup, "Results");
    ASSERT_EQ(results->rowCount(), 3);
    for (int row : { 0, 1 }) {
        EXPECT_EQ(results->item(row, 0)->text().toStdString(), addresses[static_cast<size_t>(row)]);
        EXPECT_EQ(results->item(row, 1)->text(), "trap.html");
        EXPECT_EQ(results->item(row, 2)->text().toStdString(), m_folder.path());
        // Column 3 holds the time the page was written, which must not be empty.
        EXPECT_FALSE(results->item(row, 3)->text().isEmpty());
    }
    EXPECT_EQ(results->item(2, 0)->text(), "stranger@nowhere.example");
    // An address absent from the ledger gets "not issued by bogus" in the page column.
    EXPECT_EQ(results->item(2, 1)->text(), "not issued by bogus");
    common::test_support::save_snapshot(*lookup, "bogus_look_up");

    const std::string csv_path = m_folder.file("listing.csv");
    // The chooser is replaced so that no file dialog opens and the export goes to csv_path.
    lookup->set_save_path_chooser([&](QWidget*, const QString&) { return QString::fromStdString(csv_path); });
    QTest::mouseClick(find<QPushButton>(*lookup, "Export"), Qt::LeftButton);
    const std::string csv = common::test_support::bytes_of(csv_path);
    // The CSV starts with a header and CR LF line ends, then the rows in table order. The unissued
    // address ends with empty folder and written fields.
    EXPECT_THAT(csv, ::testing::StartsWith("Address,Page,Folder,Written\r\n" + addresses[0] + ",trap.html,"));
    EXPECT_THAT(csv, ::testing::EndsWith("stranger@nowhere.example,not issued by bogus,,\r\n"));
    EXPECT_EQ(m_messages.count(), 0u);
}
