/*
 * Drives the tobrin main window through the WindowTest fixture. The window loads tobrin.ini into a
 * grid of ten rows of five named fields and keeps the table current as the user types, clicks or
 * presses keys. It starts due jobs on the ticks of Timer1 and saves on request or on exit. Tests
 * reach widgets by object name (Text1 to Text5 with a row index, Text6 for the clock, Label4 to
 * Label9 for headings) and answer message boxes through a MessageRecorder. They move time with
 * m_clock, which the clock text shows at Monday 24/12/2001 14:30:40 until a test sets it. Files
 * are compared byte for byte with fifty_lines.
 */
#include "tobrin/tests/window_fixture.h"

#include "common/program_identity.h"
#include "common/testing/accessible_text.h"
#include "common/testing/files.h"
#include "common/testing/layout_fit.h"
#include "common/testing/message_recorder.h"
#include "common/testing/snapshot.h"
#include "common/testing/top_level.h"
#include "common/testing/wait.h"
#include "tobrin/elided_label.h"
#include "tobrin/help_window.h"
#include "tobrin/quick_help.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tobrin;
using namespace tobrin::test_support;
using common::MessageButtons;
using common::MessageIcon;
using common::MessageResult;
using common::test_support::bytes_of;
using common::test_support::MessageRecorder;
using common::test_support::put_bytes;
using common::test_support::put_script;
using common::test_support::save_snapshot;

namespace {

bool wait_for_file(const std::string& path)
{
    // qWaitFor keeps processing events while it polls, so Timer1 keeps ticking during the wait. It
    // gives up after 10 seconds and then returns false.
    return QTest::qWaitFor([&] { return QFileInfo::exists(QString::fromStdString(path)); }, 10000);
}

std::string fifty_lines(const std::vector<std::string>& leading)
{
    std::string text;
    // Lines past the given values are empty, and every line ends in CR LF, the exact form a save
    // writes.
    for (size_t line = 0; line < 50; ++line)
        text += (line < leading.size() ? leading[line] : "") + "\r\n";
    return text;
}

class MainWindowTest : public WindowTest { };

TEST_F(MainWindowTest, LoadsTheTableIntoANamedGridAndStartsTheTimer)
{
    // Seven lines: row 1 is full and row 2 has only a command and a time, so the rest of row 2 and
    // all later rows load empty.
    put_bytes("tobrin.ini", "prog one\r\n08:00\r\nY\r\nMin\r\n23456\r\nprog two\r\nxx:15\r\n");
    MainWindow& window = open_window();
    EXPECT_EQ(window.windowTitle(), "tobrin - Job Scheduler");
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.windowIcon().pixmap(32).toImage(), common::program_icon("tobrin").pixmap(32).toImage());

    EXPECT_EQ(field("Text1(0)")->text(), "prog one");
    EXPECT_EQ(field("Text2(0)")->text(), "08:00");
    EXPECT_EQ(field("Text3(0)")->text(), "Y");
    EXPECT_EQ(field("Text4(0)")->text(), "Min");
    EXPECT_EQ(field("Text5(0)")->text(), "23456");
    EXPECT_EQ(field("Text1(1)")->text(), "prog two");
    EXPECT_EQ(field("Text2(1)")->text(), "xx:15");
    EXPECT_EQ(field("Text3(1)")->text(), "");
    EXPECT_EQ(field("Text1(9)")->text(), "");

    // An accessible name is the column heading and the row number counted from 1, so Text2(4) is
    // "Time 5".
    EXPECT_EQ(field("Text1(0)")->accessibleName(), "Path/Program options 1");
    EXPECT_EQ(field("Text2(4)")->accessibleName(), "Time 5");
    EXPECT_EQ(field("Text5(6)")->accessibleName(), "Days 7");
    EXPECT_EQ(field("Text4(8)")->accessibleName(), "Style 9");
    EXPECT_EQ(field("Text3(9)")->accessibleName(), "Run 10");
    EXPECT_EQ(field("Text6")->accessibleName(), "Clock");
    // Row labels count from 1 as well: Label8(9) shows 10.
    EXPECT_EQ(window.findChild<QLabel*>("Label8(9)")->text(), "10");

    auto* tick_timer = window.findChild<QTimer*>("Timer1");
    ASSERT_NE(tick_timer, nullptr);
    EXPECT_TRUE(tick_timer->isActive());
    EXPECT_EQ(tick_timer->interval(), 1000);
    // The timer_enable item, which switches the clock display, starts checked.
    EXPECT_TRUE(menu_item("timer_enable")->isChecked());
}

TEST_F(MainWindowTest, TypingAndClicksChangeTheTableTheTickReads)
{
    // Values 6 to 9 are row index 1's time, run, style and days (that row starts at value 5). Row
    // 1 and row 2's command are left empty.
    put_bytes("tobrin.ini", fifty_lines({ "", "", "", "", "", "", "07:00", "N", "Norm", "3" }));
    MainWindow& window = open_window();
    // Typing a command makes row 1 a used row before its run and style fields are clicked, and the
    // typed text reaches window.jobs() at once.
    type_into("Text1(0)", "touch job");
    EXPECT_EQ(window.jobs()[0].command.bytes(), "touch job");

    click(field("Text3(0)"));
    EXPECT_EQ(field("Text3(0)")->text(), "Y");
    click(field("Text3(0)"));
    EXPECT_EQ(field("Text3(0)")->text(), "N");
    // A typed lower-case "y" is not taken as "Y", so the next click turns it into "Y" rather than
    // "N".
    type_into("Text3(0)", "y");
    click(field("Text3(0)"));
    EXPECT_EQ(field("Text3(0)")->text(), "Y");
    click(field("Text4(0)"));
    EXPECT_EQ(field("Text4(0)")->text(), "Min");
    click(field("Text4(0)"));
    EXPECT_EQ(field("Text4(0)")->text(), "Norm");
    type_into("Text2(0)", "14:30");
    // A click on the time of a used row leaves the typed time as it is.
    click(field("Text2(0)"));
    EXPECT_EQ(field("Text2(0)")->text(), "14:30");
    EXPECT_EQ(window.jobs()[0], (Job { "touch job", "14:30", "Y", "Norm", "" }));

    // Row 2 is free: its run flag stays, its style, time and days are emptied.
    click(field("Text3(1)"));
    // The run flag of the free row keeps its N.
    EXPECT_EQ(field("Text3(1)")->text(), "N");
    // Each click on the style, time or days of the free row empties that field.
    for (const char* name : { "Text4(1)", "Text2(1)", "Text5(1)" }) {
        click(field(name));
        EXPECT_EQ(field(name)->text(), "") << name;
    }
    EXPECT_EQ(window.jobs()[1], (Job { "", "", "N", "", "" }));
}

TEST_F(MainWindowTest, OnlyTheLeftButtonClicks)
{
    put_bytes("tobrin.ini", fifty_lines({ "prog", "", "Y", "Min", "", "", "07:00", "N", "Norm", "3" }));
    MainWindow& window = open_window();
    // Right and middle clicks on fields that a left click would toggle or empty must change
    // nothing in either row.
    for (Qt::MouseButton button : { Qt::RightButton, Qt::MiddleButton }) {
        for (const char* name : { "Text3(0)", "Text4(0)", "Text2(1)", "Text4(1)", "Text5(1)" })
            QTest::mouseClick(field(name), button);
        EXPECT_EQ(window.jobs()[0], (Job { "prog", "", "Y", "Min", "" })) << button;
        EXPECT_EQ(window.jobs()[1], (Job { "", "07:00", "N", "Norm", "3" })) << button;
    }
}

TEST_F(MainWindowTest, APressDraggedOffAFieldIsNoClick)
{
    put_bytes("tobrin.ini", fifty_lines({ "prog", "", "Y", "Min", "" }));
    MainWindow& window = open_window();
    for (const char* name : { "Text3(0)", "Text4(0)" }) {
        QLineEdit* edit = field(name);
        QTest::mousePress(edit, Qt::LeftButton);
        // The release lands 20 pixels past the right edge, outside the field, so the press and
        // release make no click.
        QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(edit->width() + 20, edit->height() / 2));
    }
    EXPECT_EQ(window.jobs()[0], (Job { "prog", "", "Y", "Min", "" }));
}

TEST_F(MainWindowTest, ADoubleClickTogglesOnce)
{
    put_bytes("tobrin.ini", fifty_lines({ "prog", "", "Y", "Min", "" }));
    MainWindow& window = open_window();
    // What a widget receives for a double click: press, release, then the
    // second press as a double-click event, and its release.
    auto double_click = [](QWidget* widget) {
        // The first press and release already toggle. The double-click event and the last release
        // must neither toggle back nor toggle again.
        QTest::mouseClick(widget, Qt::LeftButton);
        QPointF at = widget->rect().center();
        QMouseEvent second(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &second);
        QTest::mouseRelease(widget, Qt::LeftButton);
    };
    double_click(field("Text3(0)"));
    double_click(field("Text4(0)"));
    // Y became N and Min became Norm: one toggle for each field.
    EXPECT_EQ(window.jobs()[0], (Job { "prog", "", "N", "Norm", "" }));
    QTest::mouseClick(field("Text3(0)"), Qt::LeftButton);
    EXPECT_EQ(window.jobs()[0].run.bytes(), "Y") << "the next single click still toggles";
}

TEST_F(MainWindowTest, TabRunsAlongARowThenToTheNextRow)
{
    MainWindow& window = open_window();
    // keyClick on focusWidget moves the focus only when the window is active.
    window.activateWindow();
    field("Text1(0)")->setFocus();
    // Within a row, Tab goes command, time, days, style, run, then on to the command of the next
    // row.
    const char* expected[] = { "Text2(0)", "Text5(0)", "Text4(0)", "Text3(0)", "Text1(1)", "Text2(1)" };
    for (const char* name : expected) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        ASSERT_NE(window.focusWidget(), nullptr);
        EXPECT_EQ(window.focusWidget()->objectName(), QString(name));
    }
    // From the run field of row index 8, Tab reaches the command of the last row.
    field("Text3(8)")->setFocus();
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget()->objectName(), "Text1(9)");
}

TEST_F(MainWindowTest, ALongValueIsKeptWhole)
{
    // A command of 40006 bytes, which must survive loading and saving whole.
    const std::string command = "touch " + std::string(40000, 'x');
    put_bytes("tobrin.ini", fifty_lines({ command, "01:00" }));
    MainWindow& window = open_window();
    EXPECT_EQ(window.jobs()[0].command.bytes(), command);
    // The recorder catches any message the save shows.
    MessageRecorder messages;
    menu_item("file_save")->trigger();
    EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines({ command, "01:00" }));
}

TEST_F(MainWindowTest, ATallerWindowKeepsTheClockRowAndTheGridTogether)
{
    MainWindow& window = open_window();
    // A widget's top edge in the window's coordinates, so positions can be compared before and
    // after the resize.
    auto top_of = [&](const char* name) {
        auto* widget = window.findChild<QWidget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget->mapTo(&window, QPoint(0, 0)).y();
    };
    const int label1 = top_of("Label1"), label2 = top_of("Label2"), label3 = top_of("Label3");
    const int row1 = top_of("Text1(0)");
    // After 200 more pixels of width and 300 of height, the heading labels and the first row keep
    // their tops: the added height does not push them apart.
    window.resize(window.width() + 200, window.height() + 300);
    QApplication::processEvents();
    EXPECT_EQ(top_of("Label1"), label1);
    EXPECT_EQ(top_of("Label2"), label2);
    EXPECT_EQ(top_of("Label3"), label3);
    EXPECT_EQ(top_of("Text1(0)"), row1);
}

TEST_F(MainWindowTest, APastedLineBreakBecomesABlankAndTheFileKeepsItsFiftyLines)
{
    MainWindow& window = open_window();
    // The clipboard text holds a lone LF and a CR LF.
    QApplication::clipboard()->setText("touch a\nb\r\nc d");
    QLineEdit* edit = field("Text1(0)");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // Each line end becomes a single blank, a CR LF counting as one, so the command stays on one
    // line of the file.
    EXPECT_EQ(edit->text(), "touch a b c d");
    EXPECT_EQ(edit->cursorPosition(), edit->text().size()); // after what was pasted
    EXPECT_EQ(window.jobs()[0].command.bytes(), "touch a b c d");
    type_into("Text2(0)", "12:00");
    MessageRecorder messages;
    menu_item("file_save")->trigger();
    // The saved file still has exactly fifty lines, with the pasted command on the first.
    EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines({ "touch a b c d", "12:00" }));
}

struct HeadingCase {
    const char* label;
    const char* title;
    const char* text;
};

TEST_F(MainWindowTest, AHeadingClickShowsThatColumnsHelp)
{
    // Each heading label by object name, with its title and the help text its click shows.
    const HeadingCase cases[] = {
        { "Label4", "Path/Program options",
            "Enter the path & filename (including options) here.  To browse, double-click inside the box" },
        { "Label5", "Time",
            "Enter the time the program should run in 24hr format (hh:mm).  To run every hour, use 'xx:mm' where mm is minutes" },
        { "Label9", "Days",
            "Days are numbered 1-7 (Sun-Sat respectively).  For every day leave blank, otherwise enter a sequence of digits (1-7) representing the days" },
        { "Label7", "Style",
            "The 'Style' is Min=Minimised or Norm=Normal.  Click on the text box to toggle from one to the other." },
        { "Label6", "Run",
            "A 'N' in this box will stop the application from running.  Click on the box to toggle from 'Y' to 'N'" },
    };
    MainWindow& window = open_window();
    MessageRecorder messages;
    for (const auto& c : cases) {
        auto* label = window.findChild<QLabel*>(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->text(), c.title);
        // The cross cursor marks the heading as something to click.
        EXPECT_EQ(label->cursor().shape(), Qt::CrossCursor);
        // Cleared on each round, so count() and last() refer to this heading's click alone.
        messages.clear();
        click(label);
        ASSERT_EQ(messages.count(), 1u) << c.label;
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(messages.last().text, c.text);
        EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
        EXPECT_EQ(messages.last().icon, MessageIcon::None);
        // Like the fields, a heading answers the left button only.
        QTest::mouseClick(label, Qt::RightButton);
        QTest::mouseClick(label, Qt::MiddleButton);
        // Still one message: the right and middle clicks added none.
        EXPECT_EQ(messages.count(), 1u) << c.label;
    }
}

TEST_F(MainWindowTest, TheTimerStartsARealProgramAndLogsAMissingOne)
{
    // The second job touches this file, so its appearing proves the program ran.
    const std::string mark = file_path("started by tobrin");
    // Both rows are due at 14:30, the minute the clock reads. Row 2's days "2" is Monday by the
    // Days help (1 to 7 for Sunday to Saturday), the day the clock reads. Row 1's program does not
    // exist.
    put_bytes("tobrin.ini",
        fifty_lines({ "no_such_program_for_tobrin --quiet", "14:30", "Y", "Min", "", //
            "touch \"" + mark + "\"", "14:30", "Y", "Norm", "2" }));
    MainWindow& window = open_window();
    // Timer1 alone: the first tick, a second after opening, examines 14:30.
    EXPECT_TRUE(wait_for_file(mark));
    EXPECT_TRUE(wait_for_file("tobrin.log"));
    // More ticks in the same minute start and log nothing more; a failed start
    // is logged within the tick, so two ticks called here show it at once.
    window.tick();
    window.tick();
    // A failed start logs one line ending in CR LF, with its minute and its command. The extra
    // ticks add no line and start nothing again.
    EXPECT_EQ(bytes_of("tobrin.log"), "Error: 14:30  :  no_such_program_for_tobrin --quiet\r\n");
    // The clock shows the time, four blanks, then the date.
    EXPECT_EQ(field("Text6")->text(), "14:30:40    24/12/2001");
}

TEST_F(MainWindowTest, WithTheDisplayOffTheClockStaysEmptyAndJobsStillStart)
{
    MainWindow& window = open_window();
    window.tick();
    // With the display on, a tick writes the clock.
    EXPECT_EQ(field("Text6")->text(), "14:30:40    24/12/2001");

    // timer_enable switches the clock display only; Timer1 and the job starts go on.
    menu_item("timer_enable")->trigger();
    EXPECT_FALSE(menu_item("timer_enable")->isChecked());
    EXPECT_EQ(field("Text6")->text(), "");

    const std::string mark = file_path("display off");
    type_into("Text1(3)", QString::fromStdString("touch \"" + mark + "\""));
    type_into("Text2(3)", "14:31");
    // monday(14, 31, 2) moves the clock to 14:31:02, when the job typed into row index 3 is due.
    m_clock.set(monday(14, 31, 2));
    window.tick();
    EXPECT_EQ(field("Text6")->text(), "");
    EXPECT_TRUE(wait_for_file(mark));

    // Switched back on, the next tick writes the clock again.
    menu_item("timer_enable")->trigger();
    window.tick();
    EXPECT_EQ(field("Text6")->text(), "14:31:02    24/12/2001");
}

TEST_F(MainWindowTest, SaveWritesTheGridAsFiftyLines)
{
    open_window();
    MessageRecorder messages;
    type_into("Text1(0)", "a b ");
    type_into("Text2(9)", "xx:45");
    menu_item("file_save")->trigger();
    // A save that succeeds shows no message.
    EXPECT_EQ(messages.count(), 0u);
    std::vector<std::string> expected(50);
    expected[0] = "a b ";
    // Text2(9) is the time of row index 9: value 9 × 5 + 1 = 46 in the file.
    expected[46] = "xx:45";
    EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines(expected));
}

TEST_F(MainWindowTest, ExitWarningNoKeepsTheSchedulerRunningAndYesSavesAndEnds)
{
    MainWindow& window = open_window();
    MessageRecorder messages;
    const std::string mark = file_path("after no");
    type_into("Text1(0)", QString::fromStdString("touch \"" + mark + "\""));
    type_into("Text2(0)", "14:31");

    // The first queued answer goes to the exit warning that file_exit shows.
    messages.answer(MessageResult::No);
    menu_item("file_exit")->trigger();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(
        messages.last().text, "If you end this program, scheduled tasks will not run!  End program ...");
    EXPECT_EQ(messages.last().title, "WARNING");
    EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages.last().icon, MessageIcon::Question);
    // A second No answers the same warning asked by the close box; close() returns false because
    // the window stays open.
    messages.answer(MessageResult::No);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(messages.count(), 2u);

    EXPECT_TRUE(window.isVisible());
    // No answer of No writes the file: no tobrin.ini exists yet.
    EXPECT_FALSE(QFileInfo::exists("tobrin.ini"));
    EXPECT_TRUE(window.findChild<QTimer*>("Timer1")->isActive());
    EXPECT_EQ(field("Text1(0)")->text().toStdString(), "touch \"" + mark + "\"");
    // The typed job becomes due at 14:31 and starts, so the scheduler kept running after both
    // answers.
    m_clock.set(monday(14, 31, 0));
    EXPECT_TRUE(wait_for_file(mark));

    // The close box asks again; Yes (the default) saves and closes.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(messages.count(), 3u);
    EXPECT_FALSE(window.isVisible());
    // The save on close wrote the typed command and time.
    EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines({ "touch \"" + mark + "\"", "14:31" }));
}

TEST_F(MainWindowTest, FileExitYesSavesAndEndsAtOnce)
{
    MainWindow& window = open_window();
    MessageRecorder messages;
    type_into("Text5(2)", "17");
    // Opens the help window, to show that ending the program closes it as well.
    menu_item("help_help")->trigger();
    ASSERT_EQ(common::test_support::top_level_windows<HelpWindow>().size(), 1);
    QPointer<QWidget> help = common::test_support::top_level_windows<HelpWindow>().front();
    menu_item("file_exit")->trigger();
    EXPECT_EQ(messages.count(), 1u); // no second question from the close
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(help.isNull() || !help->isVisible());
    // The timer stops once the program ends.
    EXPECT_FALSE(window.findChild<QTimer*>("Timer1")->isActive());
    std::vector<std::string> expected(50);
    // Text5(2) is the days of row index 2: value 2 × 5 + 4 = 14.
    expected[14] = "17";
    EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines(expected));
}

// A full disk (here the file size limit) is named in the message, and the
// old table stays whole.
TEST_F(MainWindowTest, AFailedSaveNamesTheSystemsReason)
{
    const std::string old = "old job\r\n08:00\r\n";
    put_bytes("tobrin.ini", old);
    open_window();
    MessageRecorder messages;
    // 300 characters, more than the 64-byte limit lets the save write.
    type_into("Text1(0)", QString(300, u'k'));
    {
        // FileSizeLimit is scoped to this block, so only the save runs under it.
        common::test_support::FileSizeLimit full(64);
        menu_item("file_save")->trigger();
    }
    ASSERT_EQ(messages.count(), 1u);
    // The message names the full path and the system's reason, then goes on after a CR LF.
    EXPECT_TRUE(messages.last().text.startsWith(
        QStringLiteral("The jobs could not be saved in %1, so the file keeps what it held before (%2).\r\n")
            .arg(QString::fromStdString(file_path("tobrin.ini")),
                QString::fromStdString(common::test_support::FileSizeLimit::reason()))))
        << messages.last().text.toStdString();
    // The two old lines are still whole.
    EXPECT_EQ(bytes_of("tobrin.ini"), old);
}

// A save killed between naming its hidden file and renaming it leaves a
// full-size file behind; tobrin clears it when it starts in that folder,
// leaving links and files a living save holds alone.
TEST_F(MainWindowTest, StartingClearsStaleSaveFilesInTheFolder)
{
    // Three names with the save-file prefix: a 4096-byte file that nobody holds, which must go; a
    // file locked below; and a link, which is kept.
    put_bytes(".vandra-save-Xy12Zw", std::string(4096, 'x'));
    put_bytes(".vandra-save-held01", "a save in progress");
    std::filesystem::create_symlink("tobrin.log", ".vandra-save-link01");
    // The descriptor keeps an exclusive flock on the file until the window has opened.
    const int held = ::open(".vandra-save-held01", O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    open_window();
    ::close(held);
    // symlink_status does not follow links, so only the name itself being gone passes.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(".vandra-save-Xy12Zw")));
    EXPECT_TRUE(std::filesystem::exists(".vandra-save-held01"));
    EXPECT_TRUE(std::filesystem::is_symlink(".vandra-save-link01"));
}

// A folder where tobrin.ini should be, made once the window has loaded:
// no save can replace it.
void make_unsavable() { std::filesystem::create_directory("tobrin.ini"); }

TEST_F(MainWindowTest, AFailedSaveIsReportedAndTheProgramDoesNotEnd)
{
    // The window is opened first, so its load meets no folder; the folder appears only afterwards.
    MainWindow& window = open_window();
    make_unsavable();
    MessageRecorder messages;
    type_into("Text1(0)", "kept");

    menu_item("file_save")->trigger();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "tobrin");
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
    // The message names the file with its folder, the one the program was started in.
    EXPECT_TRUE(messages.last().text.startsWith(
        "The jobs could not be saved in " + QString::fromStdString(file_path("tobrin.ini")) + ", "))
        << messages.last().text.toStdString();

    messages.clear();
    EXPECT_FALSE(window.close()); // Yes, but the save fails, and Cancel is the default
    ASSERT_EQ(messages.count(), 2u);
    // requests() keeps both messages in order: the exit warning, then the Stop question offering
    // Quit and Cancel.
    EXPECT_EQ(messages.requests()[0].title, "WARNING");
    EXPECT_EQ(messages.requests()[1].icon, MessageIcon::Stop);
    EXPECT_EQ(messages.requests()[1].buttons, MessageButtons::QuitCancel);
    EXPECT_TRUE(window.isVisible());
    // Cancel keeps the program running: the timer is active and the typed text is kept.
    EXPECT_TRUE(window.findChild<QTimer*>("Timer1")->isActive());
    EXPECT_EQ(field("Text1(0)")->text(), "kept");

    // Once the cause is gone, saving on exit works.
    std::filesystem::remove("tobrin.ini");
    messages.clear();
    menu_item("file_exit")->trigger();
    // Only the exit warning is asked, and its default Yes saves.
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines({ "kept" }));
}

enum class Ending { FileExit, CloseBox };

TEST_F(MainWindowTest, AFailedSaveOnExitOffersToQuitWithoutSavingOrToGoBack)
{
    struct Case {
        const char* name;
        Ending ending;
        MessageResult answer;
        bool ends;
    };
    const Case cases[] = {
        { "Exit, then Quit Without Saving", Ending::FileExit, MessageResult::Quit, true },
        { "Exit, then Cancel", Ending::FileExit, MessageResult::Cancel, false },
        { "close box, then Quit Without Saving", Ending::CloseBox, MessageResult::Quit, true },
        { "close box, then Cancel", Ending::CloseBox, MessageResult::Cancel, false },
    };
    for (const auto& c : cases) {
        // Each case gets its own folder and window, so make_unsavable and the typed text start
        // fresh.
        TemporaryCurrentFolder folder;
        MainWindow& window = open_window();
        make_unsavable();
        MessageRecorder messages;
        type_into("Text1(0)", "typed");
        // Yes answers the exit warning; the case's answer goes to the question that follows the
        // failed save.
        messages.answer(MessageResult::Yes);
        messages.answer(c.answer);
        if (c.ending == Ending::FileExit)
            menu_item("file_exit")->trigger();
        else
            window.close();
        ASSERT_EQ(messages.count(), 2u) << c.name;
        EXPECT_EQ(messages.last().buttons, MessageButtons::QuitCancel) << c.name;
        EXPECT_TRUE(messages.last().text.contains("Quit without saving, or cancel")) << c.name;
        // Quit ends the program and stops the timer; Cancel keeps both.
        EXPECT_EQ(window.isVisible(), !c.ends) << c.name;
        EXPECT_EQ(window.findChild<QTimer*>("Timer1")->isActive(), !c.ends) << c.name;
        // Neither answer writes anything: the folder still stands there.
        EXPECT_TRUE(std::filesystem::is_directory("tobrin.ini")) << c.name;
        EXPECT_EQ(field("Text1(0)")->text(), "typed") << c.name;
    }
}

TEST_F(MainWindowTest, AnUnreadableSettingsFileIsReportedAndOnlyWrittenOverWhenTheUserSaysSo)
{
    struct Case {
        const char* name;
        Ending ending;
        std::vector<MessageResult> answers; // to the exit warning, then to the question
        bool ends;
        bool written;
    };
    const Case cases[] = {
        { "Exit, Yes, then Cancel goes back", Ending::FileExit, { MessageResult::Yes, MessageResult::Cancel },
            false, false },
        { "Exit, Yes, then No ends without writing", Ending::FileExit,
            { MessageResult::Yes, MessageResult::No }, true, false },
        { "Exit, Yes, then Yes writes over it", Ending::FileExit, { MessageResult::Yes, MessageResult::Yes },
            true, true },
        { "the close box asks the same", Ending::CloseBox, { MessageResult::Yes, MessageResult::No }, true,
            false },
    };
    for (const auto& c : cases) {
        TemporaryCurrentFolder folder;
        // A FIFO: there, but no file tobrin can read.
        ASSERT_EQ(mkfifo("tobrin.ini", 0600), 0);
        MessageRecorder messages;
        MainWindow& window = open_window();
        // The read failure is shown once the event loop runs after opening, and qWait(0) lets it
        // run.
        QTest::qWait(0);
        ASSERT_EQ(messages.count(), 1u) << c.name;
        // The message names the full path and the reason, and says the file is written over only
        // when the user says so.
        EXPECT_EQ(messages.last().text,
            QString::fromStdString((std::filesystem::current_path() / "tobrin.ini").string())
                + " could not be read (it is not a regular file).\r\nThe jobs start empty, and tobrin will not write over the file unless you say so.")
            << c.name;
        EXPECT_EQ(messages.last().icon, MessageIcon::Stop) << c.name;
        messages.clear();

        type_into("Text1(0)", "new job");
        // Answers are used in order: first the exit warning, then the question about writing over
        // the file.
        for (MessageResult answer : c.answers)
            messages.answer(answer);
        if (c.ending == Ending::FileExit)
            menu_item("file_exit")->trigger();
        else
            window.close();
        ASSERT_EQ(messages.count(), 2u) << c.name;
        EXPECT_EQ(messages.last().buttons, MessageButtons::YesNoCancel) << c.name;
        EXPECT_TRUE(messages.last().text.contains("Write the jobs shown over it?")) << c.name;
        EXPECT_EQ(window.isVisible(), !c.ends) << c.name;
        // Only Yes replaces the FIFO, with a fifty-line file; every other answer leaves the FIFO
        // in place.
        if (c.written)
            EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines({ "new job" })) << c.name;
        else
            EXPECT_EQ(std::filesystem::status("tobrin.ini").type(), std::filesystem::file_type::fifo)
                << c.name;
    }
}

TEST_F(MainWindowTest, SaveOverAnUnreadableSettingsFileAsksOnceAndThenSavesAsUsual)
{
    ASSERT_EQ(mkfifo("tobrin.ini", 0600), 0);
    MessageRecorder messages;
    MainWindow& window = open_window();
    QTest::qWait(0);
    messages.clear();
    type_into("Text2(0)", "08:00");

    // Saving over the unreadable file asks first, with Yes and No; No leaves the FIFO.
    messages.answer(MessageResult::No);
    menu_item("file_save")->trigger();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
    EXPECT_EQ(std::filesystem::status("tobrin.ini").type(), std::filesystem::file_type::fifo);

    menu_item("file_save")->trigger(); // Yes, the default
    EXPECT_EQ(messages.count(), 2u);
    // Row 1's time is the second line.
    EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines({ "", "08:00" }));

    // Once written, the file is the program's own again: no more questions.
    messages.clear();
    menu_item("file_exit")->trigger();
    // Only the exit warning is asked now.
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, BytesThatAreNotUtf8AreShownAsLatin1AndKept)
{
    // A folder whose name holds a byte that is not UTF-8, with a script in it that touches mark.
    const std::string folder = file_path("caf\xE9");
    std::filesystem::create_directory(folder);
    const std::string mark = file_path("ran");
    put_script(folder + "/run", "touch " + mark);
    // Row 1 runs the script at 14:31 on any day, since its days are empty. Row 2's command holds
    // the same lone byte.
    const std::string file
        = fifty_lines({ folder + "/run", "14:31", "Y", "Min", "", "caf\xE9 -q", "", "", "", "" });
    put_bytes("tobrin.ini", file);
    MainWindow& window = open_window();
    // Row 2's byte is shown as its Latin-1 character.
    EXPECT_EQ(field("Text1(1)")->text(), QString::fromUtf8("caf\xC3\xA9 -q"));

    // The command starts with its own bytes.
    m_clock.set(monday(14, 31, 0));
    window.tick();
    EXPECT_TRUE(wait_for_file(mark));

    MessageRecorder messages;
    menu_item("file_save")->trigger();
    // Saving unchanged rows keeps every byte, the lone one included.
    EXPECT_EQ(bytes_of("tobrin.ini"), file);
    // Typed at the end of the text, as a user edits its option.
    QLineEdit* command = field("Text1(1)");
    // end(false) puts the cursor after the last character without selecting. Backspace removes
    // "q", and "v" takes its place.
    command->end(false);
    QTest::keyClick(command, Qt::Key_Backspace);
    QTest::keyClicks(command, "v");
    menu_item("file_save")->trigger();
    EXPECT_EQ(messages.count(), 0u);
    // After the edit, the byte that is not UTF-8 is still a single byte.
    EXPECT_EQ(bytes_of("tobrin.ini"),
        fifty_lines({ folder + "/run", "14:31", "Y", "Min", "", "caf\xE9 -v", "", "", "", "" }));
}

TEST_F(MainWindowTest, TooltipsTellEachRowsNextRunAndLastStartAndTheLineNamesTheNextJob)
{
    // Row 1 is due at 14:45. Row 2 is due at 14:31 with a program that does not exist. Row 3's
    // hour has one digit, so its time never matches. Row 4 has run flag N.
    put_bytes("tobrin.ini",
        fifty_lines({ "true", "14:45", "Y", "Min", "", //
            "no_such_program_for_tobrin", "14:31", "Y", "Min", "", //
            "report", "9:30", "Y", "Min", "", //
            "hourly", "xx:50", "N", "Min", "" }));
    MainWindow& window = open_window();
    auto* next_job = window.findChild<QLabel*>("next_job");
    ASSERT_NE(next_job, nullptr);
    // At 14:30:40, row 2's 14:31 comes before row 1's 14:45.
    EXPECT_EQ(next_job->text(), "Next job: row 2, Mon 24/12/2001 at 14:31: no_such_program_for_tobrin");
    EXPECT_EQ(field("Text1(0)")->toolTip(),
        "Next run: Mon 24/12/2001 at 14:45.\nNot started since tobrin started.");
    EXPECT_EQ(
        field("Text3(3)")->toolTip(), "Never runs: its run flag is N.\nNot started since tobrin started.");
    // Label8(2), the row number of row 3, carries the row's tooltip too.
    EXPECT_EQ(window.findChild<QLabel*>("Label8(2)")->toolTip(),
        "Never runs: its time never matches.\nNot started since tobrin started.");
    // Row index 5 has no command and no time.
    EXPECT_EQ(field("Text1(5)")->toolTip(), "A free row: a program and a time make it a job.");

    // 14:31 fails and 14:45 starts; each row tells how its last start went.
    m_clock.set(monday(14, 31, 0));
    window.tick();
    // After its failed start, row 2's next run is the same minute on Tuesday. Its tooltip adds how
    // the last start went and the last run's status with its reason.
    EXPECT_EQ(field("Text2(1)")->toolTip(),
        "Next run: Tue 25/12/2001 at 14:31.\nLast start: Mon 24/12/2001 at 14:31, failed: the program could not be started (see tobrin.log).\nLast run: Failed: not started. No program \"no_such_program_for_tobrin\" was found that can be run.");
    EXPECT_EQ(next_job->text(), "Next job: row 1, Mon 24/12/2001 at 14:45: true");
    m_clock.set(monday(14, 45, 0));
    window.tick();
    EXPECT_EQ(field("Text5(0)")->toolTip(),
        "Next run: Tue 25/12/2001 at 14:45.\nLast start: Mon 24/12/2001 at 14:45, started.");
    // Once row 1 has started, row 2's Tuesday run is the next.
    EXPECT_EQ(next_job->text(), "Next job: row 2, Tue 25/12/2001 at 14:31: no_such_program_for_tobrin");

    // An edit is told at once.
    type_into("Text2(3)", "14:50");
    type_into("Text3(3)", "Y");
    // At 14:45, row 4's new time 14:50 comes before row 2's Tuesday run.
    EXPECT_EQ(next_job->text(), "Next job: row 4, Mon 24/12/2001 at 14:50: hourly");
    type_into("Text3(0)", "N");
    type_into("Text3(1)", "N");
    type_into("Text3(3)", "N");
    // With rows 1, 2 and 4 set to N and row 3 never matching, nothing falls due within a week.
    EXPECT_EQ(next_job->text(), "No job is due in the coming week.");
}

TEST_F(MainWindowTest, ATimeThatCanNeverMatchIsMarkedAndItsTooltipSaysWhy)
{
    struct Case {
        QString time;
        QString why; // "" when the time is fine
    };
    // As the cases show, a time that matches is a two-digit hour from 00 to 23 or a lower-case xx
    // for every hour, then a colon and the minutes, with no blank before or after.
    const Case cases[] = {
        { "09:30", "" },
        { "xx:45", "" },
        { "9:30", "This time never matches: the hour needs two digits, as in 09:30." },
        { "25:00", "This time never matches: hours run from 00 to 23." },
        { "XX:45", "This time never matches: every hour is written with a lower-case xx, as in xx:45." },
        { "09:30 ", "This time never matches: it has a blank before or after it." },
    };
    MainWindow& window = open_window();
    type_into("Text1(0)", "prog");
    // The base colour of a field with no mark, kept for comparison.
    const QColor plain = field("Text2(1)")->palette().color(QPalette::Base);
    for (const auto& c : cases) {
        type_into("Text2(0)", c.time);
        QLineEdit* time = field("Text2(0)");
        // A time that never matches sets the never_matches property, tints the field's base colour
        // and starts the tooltip with the reason on its first line.
        EXPECT_EQ(time->property("never_matches").toBool(), !c.why.isEmpty()) << c.time.toStdString();
        EXPECT_EQ(time->palette().color(QPalette::Base) != plain, !c.why.isEmpty()) << c.time.toStdString();
        EXPECT_EQ(time->toolTip().startsWith("This time never matches"), !c.why.isEmpty())
            << c.time.toStdString();
        if (!c.why.isEmpty()) {
            // section keeps only the tooltip's first line, since more lines follow it.
            EXPECT_EQ(time->toolTip().section('\n', 0, 0), c.why);
        }
    }
    // A free row's empty time is no fault.
    EXPECT_FALSE(field("Text2(1)")->property("never_matches").toBool());
    save_snapshot(window, "tobrin_main_window_marked_time");
}

QPalette dark_palette()
{
    // Dark backgrounds with light text, so the mark is also checked against a palette unlike the
    // default one.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(45, 45, 48));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(55, 55, 58));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    palette.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    return palette;
}

TEST_F(MainWindowTest, TheMarkOfATimeStaysReadableInALightAndADarkPalette)
{
    struct Case {
        const char* name;
        QPalette palette;
    };
    // Kept so the application palette can be restored after the loop.
    const QPalette original = QApplication::palette();
    // Row 2's time 9:30 gets the mark; row 1's 02:30 is the plain field it is compared with.
    const Case cases[] = { { "light", original }, { "dark", dark_palette() } };
    put_bytes("tobrin.ini",
        fifty_lines({ "/usr/bin/backup --quick /home", "02:30", "Y", "Min", "23456", //
            "\"/opt/mail tools/fetchmail\"", "9:30", "Y", "Norm", "", //
            "/usr/local/bin/report.sh weekly", "17:45", "N", "Min", "6" }));
    for (const auto& c : cases) {
        QApplication::setPalette(c.palette);
        MainWindow& window = open_window();
        window.tick();
        QLineEdit* marked = field("Text2(1)");
        const QColor base = marked->palette().color(QPalette::Base);
        const QColor plain = field("Text2(0)")->palette().color(QPalette::Base);
        const QColor text = marked->palette().color(QPalette::Text);
        EXPECT_NE(base, plain) << c.name;
        // The mark tints the palette's own field colour: light stays light, dark stays dark.
        EXPECT_EQ(base.lightness() > 128, plain.lightness() > 128) << c.name;
        // Text and tinted background must differ in lightness by more than 100, so the marked time
        // stays readable.
        EXPECT_GT(std::abs(text.lightness() - base.lightness()), 100) << c.name;
        save_snapshot(window, QString("tobrin_main_window_%1").arg(c.name));
    }
    // Restored so that later tests see the default palette.
    QApplication::setPalette(original);
}

TEST_F(MainWindowTest, SpaceTogglesRunAndStyleFromTheKeyboard)
{
    MainWindow& window = open_window();
    type_into("Text1(0)", "prog");
    // Space on a run or style field toggles it as a left click does.
    QTest::keyClick(field("Text3(0)"), Qt::Key_Space);
    EXPECT_EQ(field("Text3(0)")->text(), "Y");
    QTest::keyClick(field("Text3(0)"), Qt::Key_Space);
    EXPECT_EQ(field("Text3(0)")->text(), "N");
    QTest::keyClick(field("Text4(0)"), Qt::Key_Space);
    EXPECT_EQ(field("Text4(0)")->text(), "Min");
    QTest::keyClick(field("Text4(0)"), Qt::Key_Space);
    EXPECT_EQ(field("Text4(0)")->text(), "Norm");
    // The click rules hold: a free row keeps its run flag and loses its style.
    type_into("Text3(1)", "N");
    type_into("Text4(1)", "Min");
    // Row 2 is free, so Space keeps its N and empties its Min.
    QTest::keyClick(field("Text3(1)"), Qt::Key_Space);
    QTest::keyClick(field("Text4(1)"), Qt::Key_Space);
    EXPECT_EQ(window.jobs()[1], (Job { "", "", "N", "", "" }));
    // Elsewhere a space is a space.
    QTest::keyClick(field("Text1(0)"), Qt::Key_Space);
    EXPECT_EQ(field("Text1(0)")->text(), "prog ");
}

TEST_F(MainWindowTest, CtrlSSavesAndCtrlQExits)
{
    MainWindow& window = open_window();
    MessageRecorder messages;
    EXPECT_EQ(menu_item("file_save")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(menu_item("file_exit")->shortcut(), QKeySequence("Ctrl+Q"));
    type_into("Text1(0)", "saved by keyboard");
    // Sent to the command field, so the shortcut works while a field has the focus.
    QTest::keyClick(field("Text1(0)"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(bytes_of("tobrin.ini"), fifty_lines({ "saved by keyboard" }));
    messages.answer(MessageResult::No);
    // Ctrl+Q leads to the same exit warning as file_exit, and No keeps the window open.
    QTest::keyClick(field("Text1(0)"), Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "WARNING");
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, TheFileBrowserIsMadeOnlyWhenFirstWanted)
{
    MainWindow& window = open_window();
    // Form2, the file browser, does not exist until a Path/Program field is first double-clicked.
    EXPECT_EQ(window.findChild<QWidget*>("Form2"), nullptr);
    QTest::mouseDClick(field("Text1(4)"), Qt::LeftButton);
    QWidget* browser = window.findChild<QWidget*>("Form2");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    // Hidden so that it is not left showing.
    browser->hide();
}

TEST_F(MainWindowTest, AnOpenMessageBoxDoesNotStopJobsFromStarting)
{
    const std::string mark = file_path("during the message");
    put_bytes("tobrin.ini", fifty_lines({ "touch \"" + mark + "\"", "14:31", "Y", "Min", "" }));
    MainWindow& window = open_window();
    bool started_while_open = false;
    bool box_was_open = false;
    QElapsedTimer waited;
    waited.start();
    // Runs every 50 ms inside the modal loop of the message box. When it first sees the box it
    // moves the clock to 14:31. It closes the box once the job's file exists, or after 10 seconds.
    QTimer watcher;
    watcher.setInterval(50);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && !box_was_open) {
            box_was_open = true;
            m_clock.set(monday(14, 31, 0)); // the job falls due while the box is open
        }
        const bool started = QFileInfo::exists(QString::fromStdString(mark));
        if (box != nullptr && (started || waited.elapsed() > 10000)) {
            started_while_open = started;
            // done closes the box and ends its loop, so the click below returns.
            box->done(QMessageBox::Ok);
        }
    });
    watcher.start();
    // A real, modal message box: the click returns once the watcher closes it.
    click(window.findChild<QLabel*>("Label5"));
    watcher.stop();
    EXPECT_TRUE(box_was_open);
    // The job started while the box was open, so ticks run during a modal message.
    EXPECT_TRUE(started_while_open);
}

// A next-job line longer than the window is cut with an ellipsis, never
// silently. The label's text, which a screen reader reads, stays whole.
TEST_F(MainWindowTest, ACutNextJobLineEndsInAnEllipsis)
{
    // A command long enough to make the line wider than the window.
    const std::string command
        = "/usr/local/bin/report.sh --weekly --to accounts@example.com --format pdf --keep 12 --log /var/log/report.log";
    put_bytes("tobrin.ini", fifty_lines({ command, "14:45", "Y", "Min", "" }));
    MainWindow& window = open_window();
    auto* line = window.findChild<ElidedLabel*>("next_job");
    ASSERT_NE(line, nullptr);
    const QString whole = "Next job: row 1, Mon 24/12/2001 at 14:45: " + QString::fromStdString(command);
    EXPECT_EQ(line->text(), whole);
    const QFontMetrics metrics = line->fontMetrics();
    // The rest of the test needs the whole text to be wider than the label's room.
    ASSERT_GT(metrics.horizontalAdvance(whole), line->contentsRect().width()) << "the window is wide enough";

    const QString shown = line->shown_text();
    // 0x2026 is the Unicode horizontal ellipsis.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Apart from the ellipsis, the shown text is the start of the whole text.
    EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_GT(shown.size(), 20) << "most of the room is used";
    EXPECT_LE(metrics.horizontalAdvance(shown), line->contentsRect().width());
    // What is drawn is the cut text: a plain label given it draws the same.
    QLabel plain(shown, line->parentWidget());
    plain.setContentsMargins(line->contentsMargins());
    plain.setGeometry(line->geometry());
    // Same pixels as a plain label holding the cut text, with the same place and margins.
    EXPECT_EQ(line->grab().toImage(), plain.grab().toImage());
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(line);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), whole);
    save_snapshot(window, "tobrin_main_window_cut_next_job");

    // Room for it all: the whole text, with no ellipsis.
    window.resize(metrics.horizontalAdvance(whole) + 100, window.height());
    // Once the window is wider than the text, the label shows it whole.
    ASSERT_EVENTUALLY_EQ(line->shown_text(), whole);
}

TEST_F(MainWindowTest, SnapshotWithJobs)
{
    put_bytes("tobrin.ini",
        fifty_lines({ "/usr/bin/backup --quick /home", "02:30", "Y", "Min", "23456", //
            "\"/opt/mail tools/fetchmail\"", "xx:15", "Y", "Norm", "", //
            "/usr/local/bin/report.sh weekly", "17:45", "N", "Min", "6" }));
    MainWindow& window = open_window();
    // A tick fills the clock and the tooltips before the snapshot.
    window.tick();
    EXPECT_EQ(field("Text1(2)")->text(), "/usr/local/bin/report.sh weekly");
    save_snapshot(window, "tobrin_main_window");
}

} // namespace

// A screen reader reads every label by its text: the next-job line, the row
// numbers and headings, and the labels of the side windows.
TEST_F(MainWindowTest, EveryWindowExposesItsLabelTextsToAScreenReader)
{
    put_bytes("tobrin.ini", fifty_lines({ "true", "14:45", "Y", "Min", "" }));
    MainWindow& window = open_window();
    // The next-job line has a text to be read.
    ASSERT_FALSE(window.findChild<QLabel*>("next_job")->text().isEmpty());
    menu_item("help_help")->trigger();
    menu_item("help_about")->trigger();
    menu_item("job_history")->trigger();
    // The double-click opens the file browser, the fourth side window.
    QTest::mouseDClick(field("Text1(0)"), Qt::LeftButton);
    QList<QWidget*> side_windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget != &window)
            side_windows << widget;
    // Help, about, history and the browser, besides the main window.
    EXPECT_EQ(side_windows.size(), 4) << "help, about, the history and the file browser are open";
    EXPECT_EQ(common::test_support::unreadable_label_texts_of_open_windows(), QStringList());
    for (QWidget* side : side_windows)
        side->close();
}

// Every window shows whole on an 800x600 screen at any scale (the test runs
// again at 1.5 and 2): the main window, its side windows and the options of
// a job, which the user sees while the others are open.
TEST_F(MainWindowTest, EveryWindowFitsASmallScreenAtAnyScale)
{
    // The check needs an 800x600 screen, so on any other it is skipped.
    if (!common::test_support::on_smallest_screen())
        GTEST_SKIP() << "needs an 800x600 screen: the runs at each scale have one";
    put_bytes("tobrin.ini", fifty_lines({ "true", "14:45", "Y", "Min", "" }));
    MainWindow& window = open_window();
    menu_item("help_help")->trigger();
    menu_item("help_about")->trigger();
    menu_item("job_history")->trigger();
    QTest::mouseDClick(field("Text1(0)"), Qt::LeftButton);
    QStringList faults;
    bool options_open = false;
    // singleShot(0) runs inside the modal loop of the options dialog opened below. The snapshots
    // and layout checks therefore see it open with the other windows, and reject then closes it so
    // trigger can return.
    QTimer::singleShot(0, [&] {
        auto* options = window.findChild<QDialog*>("options");
        options_open = options != nullptr && options->isVisible();
        common::test_support::save_snapshots_of_open_windows("tobrin_fit");
        faults = common::test_support::layout_faults_of_open_windows();
        if (options != nullptr)
            options->reject();
    });
    // job_options opens the modal options dialog, and trigger returns only after reject.
    menu_item("job_options")->trigger();
    EXPECT_TRUE(options_open);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget != &window)
            widget->close();
}

// The keyboard reaches what the mouse reaches: F1 in a box shows the help of
// its column's heading, as a click on the heading does, and F4 or Alt+Down in
// a Path/Program box opens the file browser for that row, as a double-click
// does.
TEST_F(MainWindowTest, KeysOpenTheHeadingHelpAndTheFileBrowser)
{
    MainWindow& window = open_window();
    MessageRecorder messages;
    // Each heading paired with the field of its column in row index 3.
    const std::pair<const char*, const char*> columns[]
        = { { "Label4", "Text1(3)" }, { "Label5", "Text2(3)" }, { "Label9", "Text5(3)" },
              { "Label7", "Text4(3)" }, { "Label6", "Text3(3)" } };
    for (const auto& [heading, box] : columns) {
        messages.clear();
        click(window.findChild<QLabel*>(heading));
        ASSERT_EQ(messages.count(), 1u) << heading;
        const auto by_click = messages.last();
        QLineEdit* edit = field(box);
        const QString before = edit->text();
        // F1 in a field shows the same title and text as a click on its heading, and the field's
        // text does not change.
        QTest::keyClick(edit, Qt::Key_F1);
        ASSERT_EQ(messages.count(), 2u) << box;
        EXPECT_EQ(messages.last().title, by_click.title) << box;
        EXPECT_EQ(messages.last().text, by_click.text) << box;
        EXPECT_EQ(edit->text(), before) << "the key is not typed";
    }

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // F4 and Alt+Down each open Form2 from a Path/Program field.
    for (Key key : { Key { Qt::Key_F4, Qt::NoModifier }, Key { Qt::Key_Down, Qt::AltModifier } }) {
        SCOPED_TRACE(QKeySequence(key.key | key.modifiers).toString().toStdString());
        QTest::keyClick(field("Text1(2)"), key.key, key.modifiers);
        auto* browser = window.findChild<QWidget*>("Form2");
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->isVisible());
        browser->close();
        // Sent to the time field of the same row after the browser is closed, the key must not
        // open it again.
        QTest::keyClick(field("Text2(2)"), key.key, key.modifiers);
        EXPECT_FALSE(browser->isVisible()) << "only a Path/Program box browses";
    }
}

// Every key the main window answers is told in the Help window.
TEST_F(MainWindowTest, TheHelpTellsEveryShortcut)
{
    MainWindow& window = open_window();
    // quick_help_text is the text the Help window shows.
    const QString help = QString::fromStdString(quick_help_text());
    // The shortcut of every QAction that has one must appear in the help in its PortableText form,
    // such as "Ctrl+S".
    for (QAction* action : window.findChildren<QAction*>())
        if (!action->shortcut().isEmpty()) {
            EXPECT_TRUE(help.contains(action->shortcut().toString(QKeySequence::PortableText)))
                << action->objectName().toStdString();
        }
    // Keys that no action carries are checked by the phrases the help uses for them.
    for (const char* key : { "F4 or Alt+Down", "F1 shows the help", "Space in a Style or Run box" })
        EXPECT_TRUE(help.contains(key)) << key;
}
