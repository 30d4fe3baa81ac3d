// The bogus windows driven as a user would, offscreen, on small files in a
// temporary folder.
#include "bogus/about_window.h"
#include "bogus/ledger.h"
#include "bogus/lookup_window.h"
#include "bogus/main_window.h"
#include "bogus/page_generator.h"
#include "bogus/tests/fixture.h"
#include "common/program_identity.h"
#include "common/testing/accessible_text.h"
#include "common/testing/controls.h"
#include "common/testing/files.h"
#include "common/testing/keys_in_text.h"
#include "common/testing/layout_fit.h"
#include "common/testing/message_recorder.h"
#include "common/testing/snapshot.h"
#include "common/testing/temporary_folder.h"
#include "common/testing/wait.h"
#include "common/testing/window_manager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace bogus;
using bogus::testing::crlf_lines;
using common::test_support::bytes_of;
using common::test_support::MessageRecorder;
using common::test_support::TemporaryFolder;

namespace {

// Each test gets a fresh temporary folder holding four small word files and a shown main window
// built over it. The message recorder takes each message request the window makes and gives back
// the answers the test queued, in order, so no box waits for a user. The words file has four
// words, the random file three CRLF lines, the basewords file a comment line and two phrases, and
// the html file two endings between [start] and [end].
struct MainWindowTest : ::testing::Test {
    TemporaryFolder m_folder;
    MessageRecorder m_messages;
    std::unique_ptr<MainWindow> m_window;

    MainWindowTest()
    {
        // The randomise warning is expected to carry the title "bogus", which matches the name set
        // here.
        QCoreApplication::setApplicationName(QStringLiteral("bogus"));
        m_folder.write(words_file, "alpha\nbeta\ngamma\ndelta\n");
        m_folder.write(random_file, "first\r\nsecond\r\nthird\r\n");
        m_folder.write(basewords_file, "# phrases\nWelcome to\nPlease write to\n");
        m_folder.write(html_file, "[start]\n.com\n.net\n[end]\n");
        // The files are written first, so they are in place when the window is built over the
        // folder.
        m_window = std::make_unique<MainWindow>(m_folder.path());
        m_window->show();
        // Makes the main window the active one, so focus that tests set on its controls lands in
        // it.
        QApplication::setActiveWindow(m_window.get());
    }

    // Looks a control up by object name in the main window through the shared helper; the names
    // are the window's own, such as Text1 or Label5.
    template <typename T> T* find(const char* name) const
    {
        return common::test_support::find_control<T>(*m_window, QString::fromLatin1(name));
    }
    // The status is read from the text of Label5, because that label has no accessible name of its
    // own.
    QString status() const { return find<QLabel>("Label5")->text(); }
    bool busy_pointer() const
    {
        // Only true when an override cursor is set and its shape is the wait cursor; with no
        // override cursor the first test stops the check, so it gives false.
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    // Lets the one-shot timer fire and the run end.
    void wait_for_status(const QString& text) const
    {
        // Polls at most 100 times, 20 ms apart, about two seconds, and processes events while
        // waiting, so the window's timers can fire and the run can end.
        for (int i = 0; i < 100 && status() != text; ++i)
            QTest::qWait(20);
        // Checked once more after the loop, so a timeout fails and shows the last status seen.
        EXPECT_EQ(status(), text);
    }
    // The visible top-level window of that name, if one is open.
    static QWidget* open_window(const QString& name)
    {
        // Hidden top-level widgets are skipped, so a window that was closed but not yet deleted is
        // not returned.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == name && widget->isVisible())
                return widget;
        return nullptr;
    }
    AboutWindow* about_window() const
    {
        // The About window is found by its type rather than by its name; the first visible one is
        // returned.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* about = qobject_cast<AboutWindow*>(widget); about && about->isVisible())
                return about;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(MainWindowTest, LoadsWithItsCaptionsDefaultsAndNames)
{
    EXPECT_EQ(m_window->windowTitle(), "Vandra Bogus E-Mail Webpage Generator ;-)");
    EXPECT_EQ(m_window->base_dir(), m_folder.path());
    struct Field {
        const char* name;
        const char* text;
        const char* caption;
        const char* label;
    };
    // Each row names a field, its default text, the caption used both as the field's accessible
    // name and as its label's text, and that label's object name.
    for (Field field : { Field { "Text2", "10", "Filesize ...", "Label8" },
             Field { "Text3", "Invented Name", "Author", "Label2" },
             Field { "Text4", "Catchy Title", "Page Title", "Label3" },
             Field { "Text5", "Appropriate sentence", "Opening Tag", "Label9" },
             Field { "Text6", "Closing remark", "Closing Tag", "Label10" },
             Field { "Text1", "filename.html", "HTML Page Name", "Label6" } }) {
        auto* edit = find<QLineEdit>(field.name);
        EXPECT_EQ(edit->text(), field.text) << field.name;
        EXPECT_EQ(edit->accessibleName(), field.caption) << field.name;
        EXPECT_EQ(find<QLabel>(field.label)->text(), field.caption) << field.label;
    }
    auto* check = find<QCheckBox>("Check1");
    EXPECT_EQ(check->text(), "Random Names");
    EXPECT_EQ(check->accessibleName(), "Random Names");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(find<QLabel>("Label4")->text(), "1-100 (arbitrary)");
    EXPECT_EQ(find<QLabel>("Label7")->text(), "Status ...");
    EXPECT_EQ(status(), "Idle");
    // An empty accessible name leaves a screen reader to read the status by its text, which
    // changes as the window works.
    EXPECT_EQ(find<QLabel>("Label5")->accessibleName(), "") << "the status is read by its text";
    EXPECT_EQ(find<QPushButton>("Command1")->text(), "&Create Page");
    EXPECT_EQ(find<QPushButton>("Command2")->text(), "E&xit");
    EXPECT_EQ(find<QPushButton>("Command2")->accessibleName(), "Exit");
    // Both timers are idle at start, fire once and wait 100 ms before firing.
    for (const char* name : { "Timer1", "Timer2" }) {
        auto* timer = find<QTimer>(name);
        EXPECT_FALSE(timer->isActive()) << name;
        EXPECT_TRUE(timer->isSingleShot()) << name;
        EXPECT_EQ(timer->interval(), 100) << name;
    }
    EXPECT_EQ(find<QMenu>("file")->title(), "&File");
    EXPECT_EQ(find<QAction>("file_rand")->text(), "&Randomise Wordfile");
    EXPECT_EQ(find<QAction>("exit")->text(), "E&xit");
    EXPECT_EQ(find<QMenu>("hlp")->title(), "&Help");
    EXPECT_EQ(find<QAction>("about")->text(), "&About");
    common::test_support::save_snapshot(*m_window, "bogus_form1");
    // The icon is put in a label of its own only so that its 64-pixel image can be saved as a
    // snapshot.
    QLabel icon;
    icon.setPixmap(m_window->windowIcon().pixmap(64));
    EXPECT_FALSE(m_window->windowIcon().isNull());
    // The window icon and the program icon are compared pixel by pixel at 64 pixels.
    EXPECT_EQ(
        m_window->windowIcon().pixmap(64).toImage(), common::program_icon("bogus").pixmap(64).toImage());
    common::test_support::save_snapshot(icon, "bogus_icon");
}

TEST_F(MainWindowTest, CreatePageWritesThePageUnderTheBusyPointer)
{
    find<QLineEdit>("Text3")->setText("Jo Bloggs");
    // The title mixes a character ISO-8859-1 has (é) with three it lacks: an en dash, a euro sign
    // and an emoji outside the basic plane.
    find<QLineEdit>("Text4")->setText(QString::fromUtf8("Caf\u00e9 \u2013 \u20ac1 \U0001F600 Corner"));
    find<QLineEdit>("Text1")->setText("mine.html");
    // The click only starts Timer1; the page is written when the timer fires, so right after the
    // click the status, the busy pointer and the active timer can all be checked.
    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(status(), "Writing Page");
    EXPECT_TRUE(busy_pointer());
    EXPECT_TRUE(find<QTimer>("Timer1")->isActive());
    // Randomise chosen while a page is being written must do nothing: its slow-process warning is
    // never asked for and the status stays unchanged.
    find<QAction>("file_rand")->trigger();
    EXPECT_EQ(m_messages.count(), 0u) << "no second run starts before the first ends";
    EXPECT_EQ(status(), "Writing Page");
    wait_for_status("Complete");
    EXPECT_FALSE(busy_pointer());
    EXPECT_FALSE(find<QTimer>("Timer1")->isActive());
    EXPECT_EQ(m_messages.count(), 0u);
    auto lines = crlf_lines(m_folder.read("mine.html"));
    ASSERT_GE(lines.size(), 18u);
    EXPECT_THAT(lines[11], ::testing::EndsWith(" - Jo Bloggs</small></center>"));
    EXPECT_EQ(lines.back(), "</html>");
    // é is written as the single byte 0xE9, and the others as decimal references: the en dash is
    // 8211, the euro sign 8364 and the emoji 128512.
    EXPECT_EQ(lines[4], "<title>Caf\xe9 &#8211; &#8364;1 &#128512; Corner</title>")
        << "written in the page's code page, ISO-8859-1, with references for what it lacks";
    EXPECT_EQ(find<QLineEdit>("Text3")->text(), "Jo Bloggs") << "fields keep what was typed";
    common::test_support::save_snapshot(*m_window, "bogus_form1_complete");
}

TEST_F(MainWindowTest, EnterCreatesAPageAndEscEndsTheProgram)
{
    auto* opening = find<QLineEdit>("Text5");
    opening->setFocus();
    // Return in a line edit presses the default button, Create Page, so a page is started from the
    // field.
    QTest::keyClick(opening, Qt::Key_Return);
    EXPECT_EQ(status(), "Writing Page");
    wait_for_status("Complete");
    EXPECT_TRUE(m_folder.exists("filename.html"));

    // Esc hides the main window at once; the recorder shows no question was asked.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_messages.count(), 0u) << "no question before ending";
}

TEST_F(MainWindowTest, EnterOnAFocusedButtonPressesThatButton)
{
    auto* exit = find<QPushButton>("Command2");
    exit->setFocus();
    // Enter on a focused button presses that button, not the default one, so Exit ends the program
    // and no page is started.
    QTest::keyClick(exit, Qt::Key_Return);
    EXPECT_FALSE(m_window->isVisible()) << "Enter on Exit ends the program";
    EXPECT_EQ(status(), "Idle");
    EXPECT_FALSE(m_folder.exists("filename.html")) << "no page was started";
}

TEST_F(MainWindowTest, ATallerWiderWindowKeepsItsRowsTogetherAndTheButtonsAtTheBottom)
{
    // Gives the top of a control in the main window's own coordinates.
    auto top = [&](const char* name) { return find<QWidget>(name)->mapTo(m_window.get(), QPoint(0, 0)).y(); };
    const char* rows[] = { "Check1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text1" };
    std::vector<int> natural;
    for (const char* name : rows)
        natural.push_back(top(name));
    // The gap from the top of Create Page to the bottom edge, which must stay the same after the
    // resize.
    int bottom_gap = m_window->height() - top("Command1");

    m_window->resize(m_window->width() + 300, m_window->height() + 400);
    // Waits for the layout to settle: the buttons move down with the bottom edge, while each row
    // keeps the top it had.
    ASSERT_EVENTUALLY_EQ(m_window->height() - top("Command1"), bottom_gap);
    for (size_t i = 0; i < natural.size(); ++i)
        EXPECT_EQ(top(rows[i]), natural[i]) << rows[i] << " stays in its place";
    // The default width is more than 300 pixels short of 600 for this check to mean anything; the
    // fields stretch with the window.
    EXPECT_GT(find<QLineEdit>("Text5")->width(), 600) << "the fields take the new width";
}

TEST_F(MainWindowTest, TheParagraphHintStandsClearOfItsField)
{
    QRect field = find<QLineEdit>("Text2")->geometry();
    QRect hint = find<QLabel>("Label4")->geometry();
    // The hint is centred on the same line as the paragraph field and starts at least 6 pixels
    // after the field's right edge.
    EXPECT_EQ(hint.center().y(), field.center().y());
    EXPECT_GE(hint.left() - field.right(), 6);
}

TEST_F(MainWindowTest, DoubleClickClearsEveryFieldButTheParagraphCount)
{
    for (const char* name : { "Text1", "Text2", "Text3", "Text4", "Text5", "Text6" }) {
        auto* field = find<QLineEdit>(name);
        QString before = field->text();
        QTest::mouseDClick(field, Qt::LeftButton);
        // A double-click clears every field except Text2, the paragraph count, which keeps its
        // text ("10" at start).
        EXPECT_EQ(field->text(), QString(name) == "Text2" ? before : QString()) << name;
    }
}

TEST_F(MainWindowTest, RandomiseWarnsThenWritesANewExtract)
{
    QString status_while_open;
    // The callback runs while the warning is open and reads the status then; it reads Idle, so the
    // warning comes before the status changes.
    m_messages.while_open([&](const common::MessageRequest&) { status_while_open = status(); });
    find<QAction>("file_rand")->trigger();
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "This is a slow process. Please be patient");
    EXPECT_EQ(m_messages.last().title, "bogus");
    EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::Ok);
    EXPECT_EQ(m_messages.last().icon, common::MessageIcon::None);
    EXPECT_EQ(status_while_open, "Idle");
    // After the warning is closed the run starts at once, with the status and busy pointer showing
    // until Complete.
    EXPECT_EQ(status(), "Randomising");
    EXPECT_TRUE(busy_pointer());
    wait_for_status("Complete");
    EXPECT_FALSE(busy_pointer());
    auto lines = crlf_lines(m_folder.read(random_file));
    // The new extract has exactly 2000 CRLF lines, each one of the words the test lists.
    ASSERT_EQ(lines.size(), 2000u);
    for (const auto& line : lines)
        ASSERT_THAT(line, ::testing::AnyOf("alpha", "beta", "gamma"));
}

TEST_F(MainWindowTest, FailuresAreShownAndTheWindowReturnsToIdle)
{
    struct Row {
        const char* page_name;
        const char* missing;
        const char* message_part;
    };
    // The first row removes the basewords file and looks for its name in the message; the second
    // refuses a page name with a path in it. The removed file stays removed for the second row.
    for (Row row : { Row { "filename.html", basewords_file, basewords_file },
             Row { "../x.html", nullptr, "plain file name" } }) {
        if (row.missing)
            std::filesystem::remove(m_folder.file(row.missing));
        m_messages.clear();
        find<QLineEdit>("Text1")->setText(row.page_name);
        QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
        // Waiting for Idle here waits for the failed run to end and the window to go back to its
        // resting state.
        wait_for_status("Idle");
        EXPECT_FALSE(busy_pointer()) << row.page_name;
        ASSERT_EQ(m_messages.count(), 1u) << row.page_name;
        EXPECT_THAT(m_messages.last().text.toStdString(), ::testing::HasSubstr(row.message_part));
        // Each failure is shown with the stop icon, and no page file is left.
        EXPECT_EQ(m_messages.last().icon, common::MessageIcon::Stop);
        EXPECT_FALSE(m_folder.exists("filename.html"));
    }
    // Randomising without the words file gives two messages: the slow-process warning first, then
    // the failure naming the file's full path.
    std::filesystem::remove(m_folder.file(words_file));
    m_messages.clear();
    find<QAction>("file_rand")->trigger();
    wait_for_status("Idle");
    ASSERT_EQ(m_messages.count(), 2u);
    EXPECT_THAT(m_messages.last().text.toStdString(), ::testing::HasSubstr(m_folder.file(words_file)));
    // The old extract is left byte for byte as it was.
    EXPECT_EQ(m_folder.read(random_file), "first\r\nsecond\r\nthird\r\n");
}

TEST_F(MainWindowTest, AboutIsModelessAndClosesWithItsButton)
{
    find<QAction>("about")->trigger();
    // Choosing About twice still leaves one About window open.
    find<QAction>("about")->trigger();
    AboutWindow* about = about_window();
    ASSERT_NE(about, nullptr);
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<AboutWindow*>(widget) && widget->isVisible();
    EXPECT_EQ(shown, 1) << "one about window";
    EXPECT_EQ(about->windowModality(), Qt::NonModal);
    EXPECT_EQ(about->windowTitle(), "About Vandra Bogus E-Mail Webpage Generator");
    auto label = [&](const char* name) { return about->findChild<QLabel*>(name)->text(); };
    EXPECT_THAT(
        label("Label1").toStdString(), ::testing::StartsWith("This program was developed to generate"));
    EXPECT_THAT(label("Label1").toStdString(), ::testing::EndsWith("same directory (folder) as BOGUS.EXE"));
    EXPECT_THAT(label("Label3").toStdString(), ::testing::HasSubstr("60,387 words"));
    EXPECT_THAT(label("Label4").toStdString(), ::testing::HasSubstr("such as <b>bold</b>, paragraph breaks"));
    // Label4 shows its text as plain text, so tags such as <b> appear as typed instead of being
    // drawn.
    EXPECT_EQ(about->findChild<QLabel*>("Label4")->textFormat(), Qt::PlainText) << "the tags show as typed";
    EXPECT_EQ(label("Label6"),
        "Let's all fight spam by polluting the \"mailing lists\" to the extent that they are completely useless to the scum spammers!");
    EXPECT_FALSE(label("Label2").isEmpty());
    EXPECT_FALSE(label("Label7").isEmpty());
    common::test_support::save_snapshot(*about, "bogus_form2");

    QTest::mouseClick(about->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(about_window(), nullptr);
    EXPECT_TRUE(m_window->isVisible()) << "the main window stays";

    // It opens over the main window, which the desktop keeps it in front of,
    // and Esc closes it without ending the program.
    m_window->move(150, 40);
    find<QAction>("about")->trigger();
    about = about_window();
    ASSERT_NE(about, nullptr);
    ASSERT_NE(about->windowHandle(), nullptr);
    // The About window is transient for the main window, so the desktop keeps it in front of it,
    // and it opens centred on it within 2 pixels.
    EXPECT_EQ(about->windowHandle()->transientParent(), m_window->windowHandle());
    EXPECT_NEAR(about->geometry().center().x(), m_window->geometry().center().x(), 2);
    QApplication::setActiveWindow(about);
    // A QPointer becomes null when its object is deleted, so Esc must delete the About window, not
    // only hide it.
    QPointer<AboutWindow> closed = about;
    QTest::keyClick(about, Qt::Key_Escape);
    ASSERT_EVENTUALLY(closed.isNull());
    EXPECT_TRUE(m_window->isVisible()) << "Esc in the about window leaves the program running";
    EXPECT_EQ(status(), "Idle");

    find<QAction>("about")->trigger();
    ASSERT_NE(about_window(), nullptr);
    // Closing the main window also takes the About window away.
    m_window->close();
    EXPECT_EQ(about_window(), nullptr) << "closing the main window ends the program";
}

TEST_F(MainWindowTest, ReplacingAnExistingPageAsksFirst)
{
    struct Row {
        common::MessageResult answer;
        const char* page_after;
        const char* status_after;
    };
    // On No the old file is kept and the window goes back to Idle; on Yes it is replaced by a page
    // ending in </html> and the status reads Complete.
    for (Row row : { Row { common::MessageResult::No, "old page", "Idle" },
             Row { common::MessageResult::Yes, nullptr, "Complete" } }) {
        m_folder.write("notes.txt", "old page");
        find<QLineEdit>("Text1")->setText("notes.txt");
        // The status is reset to Idle for each row, so the No row's wait reads this click's result
        // rather than the Complete left by a row before.
        find<QLabel>("Label5")->setText("Idle");
        m_messages.clear();
        // The answer is queued before the click because the question is asked during the click
        // itself; one message is already recorded right after it.
        m_messages.answer(row.answer);
        QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
        ASSERT_EQ(m_messages.count(), 1u);
        // The question names the full path of the file in the folder, not only the name typed.
        EXPECT_EQ(m_messages.last().text,
            "The file " + QString::fromStdString(m_folder.file("notes.txt"))
                + " already exists. Replace it?");
        EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::YesNo);
        EXPECT_EQ(m_messages.last().icon, common::MessageIcon::Question);
        wait_for_status(row.status_after);
        EXPECT_FALSE(busy_pointer());
        if (row.page_after)
            EXPECT_EQ(m_folder.read("notes.txt"), row.page_after);
        else
            EXPECT_EQ(crlf_lines(m_folder.read("notes.txt")).back(), "</html>");
    }
    // A new name is written without a question.
    m_messages.clear();
    find<QLineEdit>("Text1")->setText("new.html");
    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    wait_for_status("Complete");
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(MainWindowTest, APageNameWithALineBreakIsRefused)
{
    find<QLineEdit>("Text1")->setText("two\nlines.html");
    // A line edit keeps a line break set through setText, so the page name really holds a control
    // character when the button is pressed.
    ASSERT_TRUE(find<QLineEdit>("Text1")->text().contains('\n')) << "a pasted line break stays in the field";
    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    wait_for_status("Idle");
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_THAT(m_messages.last().text.toStdString(), ::testing::HasSubstr("control character"));
    // The folder holds exactly these five files: no page was written, and the ledger file, which
    // the fixture never wrote, is among them.
    EXPECT_EQ(m_folder.names(),
        (std::vector<std::string> { basewords_file, html_file, ledger_file, random_file, words_file }));
}

TEST_F(MainWindowTest, EveryStartDrawsADifferentExtract)
{
    std::vector<std::string> extracts;
    for (int start = 0; start < 2; ++start) {
        // Each start replaces the window, so the previous one is destroyed and the next
        // randomisation is the first of a new start.
        m_window = std::make_unique<MainWindow>(m_folder.path());
        m_window->show();
        find<QAction>("file_rand")->trigger();
        wait_for_status("Complete");
        extracts.push_back(m_folder.read(random_file));
        EXPECT_EQ(crlf_lines(extracts.back()).size(), 2000u);
    }
    // With 2000 lines drawn each time, two equal extracts from separate starts would point to the
    // same sequence being drawn after each start.
    EXPECT_NE(extracts[0], extracts[1]) << "the first randomisation after a start is not always the same";
}

TEST_F(MainWindowTest, ExitHasTheStandardQuitShortcut)
{
    // Exit uses Ctrl+Q, and pressing it hides the main window.
    EXPECT_EQ(find<QAction>("exit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_window->isVisible());
}

TEST(BogusInstalled, WorkingFilesGoToTheDataFolderAndThePagePathIsShown)
{
    MessageRecorder messages;
    TemporaryFolder shipped;
    TemporaryFolder data;
    shipped.write(words_file, "alpha\nbeta\ngamma\n");
    shipped.write(random_file, "first\r\nsecond\r\nthird\r\n");
    shipped.write(basewords_file, "# phrases\nWelcome to\nPlease write to\n");
    shipped.write(html_file, "[start]\n.example\n[end]\n");
    const auto shipped_names = shipped.names();
    // The working folder is a subfolder of the data folder that does not exist yet.
    std::string working = data.file("bogus");
    // Built with separate shipped and working folders: base_dir is the working one, and pages and
    // new extracts go there.
    MainWindow window(Folders { shipped.path(), working });
    window.show();
    EXPECT_EQ(window.base_dir(), working);
    auto* status = window.findChild<QLabel*>("Label5");
    QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EVENTUALLY_EQ(status->text(), QString("Complete"));
    EXPECT_EQ(messages.count(), 0u);
    std::string page = working + "/filename.html";
    EXPECT_TRUE(std::filesystem::exists(page));
    // The status bar shows the full path of the written page.
    EXPECT_EQ(window.statusBar()->currentMessage(), "Page written to " + QString::fromStdString(page));
    // The endings file is copied byte for byte into the working folder.
    EXPECT_EQ(bytes_of(working + "/" + html_file), "[start]\n.example\n[end]\n");

    window.findChild<QAction*>("file_rand")->trigger();
    ASSERT_EVENTUALLY_EQ(status->text(), QString("Complete"));
    EXPECT_EQ(crlf_lines(bytes_of(working + "/" + random_file)).size(), 2000u);
    // The shipped folder has the same names afterwards and its extract is unchanged, so
    // randomising wrote only to the working copy.
    EXPECT_EQ(shipped.names(), shipped_names) << "nothing is written beside the shipped files";
    EXPECT_EQ(shipped.read(random_file), "first\r\nsecond\r\nthird\r\n");
    common::test_support::save_snapshot(window, "bogus_form1_installed");
}

// At start, a working copy cut short by an earlier full disk is reported with
// an offer to restore it; the user's answer decides, copy by copy. Stale
// hidden files of killed saves in the working folder are cleared.
TEST(BogusInstalled, CutCopiesAreOfferedForRestoringAtStart)
{
    MessageRecorder messages;
    TemporaryFolder shipped;
    TemporaryFolder data;
    shipped.write(words_file, "alpha\nbeta\nmachine\n");
    shipped.write(basewords_file, "# phrases\nWelcome to\nPlease write to\n");
    const std::string working = data.file("bogus");
    std::filesystem::create_directories(working);
    // Both working copies are shorter than their shipped files and cut off mid-line, as a save cut
    // short would leave them.
    common::test_support::put_bytes(working + "/" + words_file, "alpha\nbeta\nmachin");
    common::test_support::put_bytes(working + "/" + basewords_file, "# phrases\nWelc");
    // A stale hidden file of 4096 bytes with the prefix the test checks for.
    common::test_support::put_bytes(working + "/.vandra-save-Kq81Zt", std::string(4096, 'x'));
    // Two answers are queued, Yes then No; they are used in the order the questions are asked.
    messages.answer(common::MessageResult::Yes);
    messages.answer(common::MessageResult::No);

    MainWindow window(Folders { shipped.path(), working });
    window.show();
    // The stale hidden file is already gone right after the window is shown, while the questions
    // are waited for.
    EXPECT_FALSE(std::filesystem::exists(working + "/.vandra-save-Kq81Zt"));
    ASSERT_EVENTUALLY_EQ(messages.count(), 2u);
    const std::string names[] = { words_file, basewords_file };
    for (size_t i = 0; i < 2; ++i) {
        const std::string text = messages.requests()[i].text.toStdString();
        // The words file is asked about first, then the basewords file; each question names the
        // working copy and the shipped file it would be restored from.
        EXPECT_THAT(text, ::testing::HasSubstr("The file " + working + "/" + names[i] + " is shorter than"));
        EXPECT_THAT(text, ::testing::HasSubstr(shipped.file(names[i])));
        EXPECT_EQ(messages.requests()[i].buttons, common::MessageButtons::YesNo);
    }
    // Yes replaces the working copy with the shipped bytes; No leaves the cut copy as it was.
    EXPECT_EQ(bytes_of(working + "/" + words_file), "alpha\nbeta\nmachine\n") << "restored on Yes";
    EXPECT_EQ(bytes_of(working + "/" + basewords_file), "# phrases\nWelc") << "kept on No";
}

TEST_F(MainWindowTest, ALargePageShowsItsProgressAndClosingStopsIt)
{
    // Fifty endings give pages of about 25 sentences a paragraph: the
    // largest page takes long enough to be caught while it is written.
    std::string endings = "[start]\n";
    for (int i = 0; i < 50; ++i)
        endings += ".e" + std::to_string(i) + ".example\n";
    m_folder.write(html_file, endings + "[end]\n");
    // With fifty endings, 100000 paragraphs give a page that is still being written when the
    // progress is read.
    find<QLineEdit>("Text2")->setText("100000");
    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    // The progress shows one or two digits and a percent sign, so 100% is never matched while the
    // page is being written.
    QRegularExpression progress("^Writing Page [0-9]{1,2}%$");
    // Waits up to 60000 ms for the first progress to appear.
    ASSERT_EVENTUALLY_WITHIN(progress.match(status()).hasMatch(), 60000);
    common::test_support::save_snapshot(*m_window, "bogus_form1_writing");
    auto* label = find<QLabel>("Label5");
    // The longest progress text is put in by hand to check the label is wide enough for it.
    label->setText("Writing Page 100%");
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the longest progress fits the status";
    // A double-click clearing Text3 during the run shows the window still handles events while the
    // page is written.
    QTest::mouseDClick(find<QLineEdit>("Text3"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("Text3")->text(), "") << "the window takes events while the page is written";
    // Closing stops the run: only the five working files remain, with no page or partial page.
    m_window->close();
    EXPECT_EQ(m_folder.names(),
        (std::vector<std::string> { basewords_file, html_file, ledger_file, random_file, words_file }))
        << "a stopped page leaves no file behind";
    EXPECT_FALSE(busy_pointer());
}

// A screen reader reads every label by its text, the status line and the
// About window's included.
TEST_F(MainWindowTest, EveryWindowExposesItsLabelTextsToAScreenReader)
{
    find<QAction>("about")->trigger();
    find<QAction>("file_lookup")->trigger();
    find<QAction>("hlp_keyboard")->trigger();
    ASSERT_NE(about_window(), nullptr);
    QList<QWidget*> side_windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget != m_window.get())
            side_windows << widget;
    EXPECT_EQ(side_windows.size(), 3) << "About, Look Up Addresses and Keyboard are open";
    // Returns the texts of labels in open windows that a screen reader cannot read; an empty list
    // means every label is readable.
    EXPECT_EQ(common::test_support::unreadable_label_texts_of_open_windows(), QStringList());
    for (QWidget* side : side_windows)
        side->close();
}

// Look Up Addresses and Keyboard are windows of their own, beside the main
// window rather than over it; Esc closes each and leaves the program running.
TEST_F(MainWindowTest, LookUpAndKeyboardAreWindowsOfTheirOwnThatEscCloses)
{
    // Each pair gives the menu action that opens the side window and that window's object name.
    for (auto [item, name] :
        { std::pair { "file_lookup", "LookUp" }, std::pair { "hlp_keyboard", "keyboard" } }) {
        SCOPED_TRACE(name);
        find<QAction>(item)->trigger();
        QWidget* window = open_window(name);
        ASSERT_NE(window, nullptr);
        // No parent widget, a plain Qt::Window and no transient parent make each a window of its
        // own beside the main one.
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_EQ(window->windowType(), Qt::Window);
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
        common::test_support::save_snapshot(*window, QStringLiteral("bogus_%1").arg(name));
        QApplication::setActiveWindow(window);
        QPointer<QWidget> open = window;
        // Esc goes to the focused control if there is one, else to the window itself.
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
        // The window counts as closed when it is either deleted or hidden.
        ASSERT_EVENTUALLY(open.isNull() || !open->isVisible());
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_EQ(status(), "Idle");
    }
}

// Help > Keyboard names every shortcut and access key of the main window.
TEST_F(MainWindowTest, KeyboardHelpNamesEveryKeyOfTheMainWindow)
{
    using namespace common::test_support;
    find<QAction>("hlp_keyboard")->trigger();
    QWidget* window = open_window("keyboard");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Vandra Bogus E-Mail Webpage Generator - Keyboard");
    const QString text = find_control<QPlainTextEdit>(*window, "Text1")->toPlainText();
    const QStringList shortcuts = menu_shortcuts(*m_window);
    const QStringList access = access_keys(*m_window);
    // The menus have exactly two shortcuts, Ctrl+Q and F1.
    EXPECT_EQ(shortcuts, QStringList({ "Ctrl+Q", "F1" }));
    // Access keys must include those of the File and Help menus and of the two buttons.
    for (const char* key : { "Alt+F", "Alt+H", "Alt+C", "Alt+X" })
        EXPECT_TRUE(access.contains(key)) << key;
    // Returns every key that the help text does not name; both lists must come back empty.
    EXPECT_EQ(keys_not_in_text(shortcuts, text), QStringList());
    EXPECT_EQ(keys_not_in_text(access, text), QStringList());
    // Enter and Esc have no menu entry, so they are checked by name in the help text.
    for (const char* key : { "Enter", "Esc" })
        EXPECT_TRUE(text.contains(key)) << key;
    window->close();
}

// A window manager sees Look Up Addresses and Keyboard as normal windows,
// transient for no window, so neither is held above the main window.
TEST_F(MainWindowTest, SideWindowsAreNormalWindowsTransientForNoneOnX11)
{
    // Window manager hints exist only on real X11 windows, so the test is skipped elsewhere.
    if (!common::test_support::on_x11())
        GTEST_SKIP() << "needs real X11 windows: the bogus_windows_test_x11 run has them";
    for (auto [item, name] :
        { std::pair { "file_lookup", "LookUp" }, std::pair { "hlp_keyboard", "keyboard" } }) {
        SCOPED_TRACE(name);
        find<QAction>(item)->trigger();
        QWidget* window = open_window(name);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Returns each way the window's X11 properties differ from a normal window with no
        // transient parent; an empty list passes.
        EXPECT_EQ(common::test_support::side_window_faults(*window), QStringList());
        window->close();
    }
}

// Every window shows whole on an 800x600 screen at any scale (the test runs
// again at 1.5 and 2): the main window and each side window.
TEST_F(MainWindowTest, EveryWindowFitsASmallScreenAtAnyScale)
{
    // Skipped unless the screen is 800x600, the size the fit is checked against.
    if (!common::test_support::on_smallest_screen())
        GTEST_SKIP() << "needs an 800x600 screen: the runs at each scale have one";
    // The four actions open About, Look Up Addresses, Create Site and Keyboard, four side windows
    // in all.
    for (const char* action : { "about", "file_lookup", "file_site", "hlp_keyboard" })
        find<QAction>(action)->trigger();
    QList<QWidget*> side_windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget != m_window.get())
            side_windows << widget;
    EXPECT_EQ(side_windows.size(), 4) << "About, Look Up Addresses, Create Site and Keyboard are open";
    common::test_support::save_snapshots_of_open_windows("bogus_fit");
    // Lists each open window that does not show whole on the screen, with the reason, and is
    // printed if not empty.
    const QStringList faults = common::test_support::layout_faults_of_open_windows();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (QWidget* side : side_windows)
        side->close();
}
