#include "tobrin/tests/window_fixture.h"

#include "common/testing/controls.h"
#include "common/testing/files.h"
#include "common/testing/snapshot.h"
#include "common/testing/top_level.h"
#include "common/testing/wait.h"
#include "common/testing/window_manager.h"
#include "tobrin/about_window.h"
#include "tobrin/file_browser_window.h"
#include "tobrin/help_window.h"
#include "tobrin/history_window.h"
#include "tobrin/quick_help.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace tobrin;
using namespace tobrin::test_support;
using common::test_support::put_bytes;
using common::test_support::save_snapshot;

namespace {

class BrowserTest : public WindowTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories("tools/sub folder");
        put_bytes("tools/backup.sh", "");
        put_bytes("tools/sub folder/run me", "");
        put_bytes("tools/sub folder/other", "");
        open_window();
        m_folder_text = QDir::current().canonicalPath();
    }
    // Double-clicks a row's command field, which opens the browser.
    FileBrowserWindow* browse_row(int row)
    {
        QTest::mouseDClick(field(QString("Text1(%1)").arg(row)), Qt::LeftButton);
        auto* browser = m_window->findChild<FileBrowserWindow*>("Form2");
        EXPECT_NE(browser, nullptr);
        EXPECT_TRUE(browser->isVisible());
        EXPECT_TRUE(browser->isModal());
        return browser;
    }
    template <typename Control> Control* control(FileBrowserWindow* browser, const char* name)
    {
        return common::test_support::find_control<Control>(*browser, name);
    }
    void select_file(FileBrowserWindow* browser, const QString& name)
    {
        auto* file1 = control<QListWidget>(browser, "File1");
        auto items = file1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        file1->setCurrentItem(items.front());
    }
    QStringList files_shown(FileBrowserWindow* browser)
    {
        QStringList names;
        auto* file1 = control<QListWidget>(browser, "File1");
        for (int i = 0; i < file1->count(); ++i)
            names << file1->item(i)->text();
        return names;
    }

    QString m_folder_text;
};

TEST_F(BrowserTest, OkFillsTheRowAndTheBrowserKeepsItsFolder)
{
    FileBrowserWindow* browser = browse_row(2);
    EXPECT_EQ(browser->windowTitle(), "tobrin - Select File");
    EXPECT_EQ(browser->folder(), m_folder_text); // starts in the current folder
    browser->set_folder(m_folder_text + "/tools");
    EXPECT_EQ(files_shown(browser), QStringList { "backup.sh" });
    select_file(browser, "backup.sh");
    QTest::mouseClick(control<QPushButton>(browser, "Command2"), Qt::LeftButton);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(field("Text1(2)")->text(), m_folder_text + "/tools/backup.sh");
    EXPECT_EQ(m_window->jobs()[2].command.bytes(), (m_folder_text + "/tools/backup.sh").toStdString());

    // Hidden, not closed: the same window opens on the same folder.
    EXPECT_EQ(browse_row(5), browser);
    EXPECT_EQ(browser->folder(), m_folder_text + "/tools");
    QTest::mouseClick(control<QPushButton>(browser, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(field("Text1(5)")->text(), "");

    browse_row(5);
    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(m_window->findChild<FileBrowserWindow*>("Form2"), browser);
}

TEST_F(BrowserTest, FoldersAreChosenInTheTreeAndFilesPickedByDoubleClick)
{
    FileBrowserWindow* browser = browse_row(0);
    browser->set_folder(m_folder_text + "/tools");
    auto* dir1 = control<QTreeWidget>(browser, "Dir1");
    auto found = dir1->findItems("sub folder", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    emit dir1->itemActivated(found.front(), 0);
    EXPECT_EQ(browser->folder(), m_folder_text + "/tools/sub folder");
    EXPECT_EQ(files_shown(browser), (QStringList { "other", "run me" }));

    // Hidden folders are listed as hidden files are, so a program kept in one can be picked.
    std::filesystem::create_directories("tools/sub folder/.bin");
    browser->set_folder(browser->folder());
    auto hidden = dir1->findItems(".bin", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(hidden.size(), 1);
    emit dir1->itemActivated(hidden.front(), 0);
    EXPECT_EQ(browser->folder(), m_folder_text + "/tools/sub folder/.bin");
    browser->set_folder(m_folder_text + "/tools/sub folder");
    save_snapshot(*browser, "tobrin_file_browser");

    // A drive that cannot be opened puts the list back on the folder's drive.
    auto* drive1 = control<QComboBox>(browser, "Drive1");
    drive1->addItem("/no/such/drive/");
    drive1->setCurrentIndex(drive1->count() - 1);
    EXPECT_EQ(browser->folder(), m_folder_text + "/tools/sub folder");
    EXPECT_EQ(drive1->currentText(), "/");

    // The pick event: a double click on a file fills the row, quoted since it holds blanks.
    auto* file1 = control<QListWidget>(browser, "File1");
    QListWidgetItem* item = file1->findItems("run me", Qt::MatchExactly).front();
    file1->scrollToItem(item);
    QRect where = file1->visualItemRect(item);
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, where.center());
    QTest::mouseDClick(file1->viewport(), Qt::LeftButton, {}, where.center());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(field("Text1(0)")->text(), "\"" + m_folder_text + "/tools/sub folder/run me\"");
}

TEST_F(BrowserTest, OneSeparatorBetweenFolderAndFileAlsoAtTheRoot)
{
    FileBrowserWindow* browser = browse_row(1);
    browser->set_folder(m_folder_text + "/tools");
    QTest::mouseClick(control<QPushButton>(browser, "Command2"), Qt::LeftButton);
    EXPECT_EQ(field("Text1(1)")->text(), m_folder_text + "/tools/"); // no file chosen

    browse_row(1);
    // The top of the tree is the root folder of the drive.
    auto* dir1 = control<QTreeWidget>(browser, "Dir1");
    ASSERT_GT(dir1->topLevelItemCount(), 0);
    ASSERT_EQ(dir1->topLevelItem(0)->text(0), "/");
    emit dir1->itemActivated(dir1->topLevelItem(0), 0);
    EXPECT_EQ(browser->folder(), "/");
    EXPECT_EQ(control<QComboBox>(browser, "Drive1")->currentText(), "/");
    EXPECT_EQ(browser->chosen_path(), "/");
    const QStringList root_files = files_shown(browser);
    for (const QString& name : root_files) {
        select_file(browser, name);
        const QString expected = name.contains(' ') ? "\"/" + name + "\"" : "/" + name;
        EXPECT_EQ(browser->chosen_path(), expected);
    }
    control<QListWidget>(browser, "File1")->clearSelection();
    QTest::mouseClick(control<QPushButton>(browser, "Command2"), Qt::LeftButton);
    EXPECT_EQ(field("Text1(1)")->text(), "/");
}

TEST_F(BrowserTest, EachOpeningShowsWhatTheFolderHoldsNow)
{
    FileBrowserWindow* browser = browse_row(0);
    browser->set_folder(m_folder_text + "/tools");
    select_file(browser, "backup.sh");
    QTest::keyClick(browser, Qt::Key_Escape);

    // Files and folders made while the browser was hidden are there when it opens again.
    put_bytes("tools/made later.sh", "");
    std::filesystem::create_directories("tools/new folder");
    browse_row(0);
    EXPECT_EQ(browser->folder(), m_folder_text + "/tools");
    EXPECT_EQ(files_shown(browser), (QStringList { "backup.sh", "made later.sh" }));
    auto* file1 = control<QListWidget>(browser, "File1");
    ASSERT_NE(file1->currentItem(), nullptr);
    EXPECT_EQ(file1->currentItem()->text(), "backup.sh"); // the choice is kept
    auto* dir1 = control<QTreeWidget>(browser, "Dir1");
    EXPECT_EQ(dir1->findItems("new folder", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    QTest::keyClick(browser, Qt::Key_Escape);

    // So is the drive list: a volume no longer mounted is gone from it.
    auto* drive1 = control<QComboBox>(browser, "Drive1");
    drive1->addItem("/no/longer/mounted/");
    browse_row(0);
    EXPECT_EQ(drive1->findText("/no/longer/mounted/"), -1);
    EXPECT_EQ(drive1->currentText(), "/");
    QTest::keyClick(browser, Qt::Key_Escape);

    // A folder removed meanwhile gives way to the nearest folder above it that is still there.
    browser->set_folder(m_folder_text + "/tools/new folder");
    std::filesystem::remove("tools/new folder");
    browse_row(0);
    EXPECT_EQ(browser->folder(), m_folder_text + "/tools");
    EXPECT_EQ(files_shown(browser), (QStringList { "backup.sh", "made later.sh" }));
}

TEST_F(BrowserTest, EnterOnAFolderOpensItAndLeavesTheRowAlone)
{
    type_into("Text1(3)", "keep me");
    FileBrowserWindow* browser = browse_row(3);
    browser->set_folder(m_folder_text + "/tools");
    auto* dir1 = control<QTreeWidget>(browser, "Dir1");
    auto found = dir1->findItems("sub folder", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    dir1->setCurrentItem(found.front());
    dir1->setFocus();
    QTest::keyClick(dir1, Qt::Key_Return);
    EXPECT_EQ(browser->folder(), m_folder_text + "/tools/sub folder");
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(field("Text1(3)")->text(), "keep me");

    // Enter on a file still picks it.
    auto* file1 = control<QListWidget>(browser, "File1");
    select_file(browser, "other");
    file1->setFocus();
    QTest::keyClick(file1, Qt::Key_Return);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(field("Text1(3)")->text(), "\"" + m_folder_text + "/tools/sub folder/other\"");
}

TEST_F(WindowTest, QuickHelpShowsTheTextAndItsOkOnlyHidesIt)
{
    open_window();
    menu_item("help_help")->trigger();
    // A window of its own, with no parent to keep it above the main window.
    auto quick_help = [] {
        QList<HelpWindow*> found = common::test_support::top_level_windows<HelpWindow>();
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    };
    auto* help = quick_help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->objectName(), "Form1");
    EXPECT_EQ(help->parentWidget(), nullptr);
    EXPECT_EQ(help->windowTitle(), "tobrin - Quick Help");
    auto* text1 = help->findChild<QPlainTextEdit*>("Text1");
    ASSERT_NE(text1, nullptr);
    EXPECT_TRUE(text1->isReadOnly());
    EXPECT_EQ(text1->toPlainText(), QString::fromStdString(quick_help_text()).replace("\r\n", "\n"));
    save_snapshot(*help, "tobrin_quick_help");

    // The grid stays usable while it is open.
    QTest::keyClicks(field("Text2(0)"), "12:00");
    EXPECT_EQ(m_window->jobs()[0].time.bytes(), "12:00");

    // Help > Help again only brings it forward; the text is not rebuilt.
    text1->moveCursor(QTextCursor::End);
    const int cursor_at = text1->textCursor().position();
    menu_item("help_help")->trigger();
    EXPECT_EQ(quick_help(), help);
    EXPECT_EQ(text1->textCursor().position(), cursor_at);

    QTest::mouseClick(help->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    menu_item("help_help")->trigger();
    EXPECT_EQ(quick_help(), help);
    EXPECT_TRUE(help->isVisible());
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

TEST_F(WindowTest, AboutBoxIsModalAndClosesOnOk)
{
    open_window();
    menu_item("help_about")->trigger();
    QPointer<AboutWindow> about = m_window->findChild<AboutWindow*>("AboutBox");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->windowTitle(), "About tobrin");
    EXPECT_EQ(about->findChild<QLabel*>("Lbl_IconWorks")->text(), "tobrin - Job Scheduler");
    EXPECT_EQ(about->findChild<QLabel*>("Lbl_Version")->text(), "Version 1.1");
    EXPECT_EQ(about->findChild<QLabel*>("Label1")->text(),
        "tobrin is a general purpose task scheduler for up to 10 tasks, and runs under MicroSoft Windows 95 and above.  Note that failure to run the job quite as you intended is probably Windows' fault !");
    save_snapshot(*about, "tobrin_about_box");
    QTest::mouseClick(about->findChild<QPushButton*>("Cmd_OK"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); })); // destroyed once closed
}

} // namespace

// A window manager sees the Quick Help as a normal window of its own,
// transient for no window, so it is never held above the main window.
TEST_F(WindowTest, QuickHelpIsANormalWindowTransientForNoneOnX11)
{
    if (!common::test_support::on_x11())
        GTEST_SKIP() << "needs real X11 windows: the tobrin_windows_test_x11 run has them";
    open_window();
    menu_item("help_help")->trigger();
    QList<HelpWindow*> help = common::test_support::top_level_windows<HelpWindow>();
    ASSERT_EQ(help.size(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.front()));
    EXPECT_EQ(common::test_support::side_window_faults(*help.front()), QStringList());
}

// Job > History... opens a window of its own, as the Quick Help is: no parent
// holds it above the main window, and Esc closes it wherever its focus is.
TEST_F(WindowTest, HistoryIsAWindowOfItsOwnThatEscCloses)
{
    open_window();
    m_window->select_row(2);
    menu_item("job_history")->trigger();
    QList<HistoryWindow*> found = common::test_support::top_level_windows<HistoryWindow>();
    ASSERT_EQ(found.size(), 1);
    QPointer<HistoryWindow> history = found.front();
    EXPECT_EQ(history->parentWidget(), nullptr);
    EXPECT_EQ(history->windowType(), Qt::Window);
    EXPECT_EQ(qobject_cast<QDialog*>(history.data()), nullptr);
    EXPECT_EQ(history->windowTitle(), "tobrin - History of Job 3");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history.data()));
    auto* runs = history->findChild<QTreeWidget*>("runs");
    ASSERT_NE(runs, nullptr);
    QTest::keyClick(runs, Qt::Key_Escape);
    ASSERT_EVENTUALLY(history.isNull()); // closed, and destroyed once closed
    EXPECT_TRUE(m_window->isVisible());
}

// A window manager sees the history as a normal window of its own too.
TEST_F(WindowTest, HistoryIsANormalWindowTransientForNoneOnX11)
{
    if (!common::test_support::on_x11())
        GTEST_SKIP() << "needs real X11 windows: the tobrin_windows_test_x11 run has them";
    open_window();
    menu_item("job_history")->trigger();
    QList<HistoryWindow*> history = common::test_support::top_level_windows<HistoryWindow>();
    ASSERT_EQ(history.size(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history.front()));
    EXPECT_EQ(common::test_support::side_window_faults(*history.front()), QStringList());
}
