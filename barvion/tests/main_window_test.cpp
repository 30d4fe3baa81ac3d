/*
 * Drives the calculator's main window with real key presses, mouse clicks and menu actions. It
 * checks captions and layout, tab and Enter handling, the two calculations and their messages,
 * locale-dependent number formats, the hovering link caption, link starting, and undo and redo.
 * One fixture window per test is built on a RecordingStarter, whose start requests the tests
 * inspect, beside a MessageRecorder, whose recorded count, text and title they read. Helpers find
 * controls by object name and type by clearing a field, then sending keys. Each test starts and
 * ends with a US English default locale because some tests switch to German.
 */
#include "barvion/main_window.h"
#include "common/desktop.h"
#include "common/testing/contrast.h"
#include "common/testing/controls.h"
#include "common/testing/files.h"
#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/recording_starter.h"
#include "common/testing/snapshot.h"
#include "common/testing/wait.h"
#include "common/widgets/design_files.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace barvion;
using common::test_support::MessageRecorder;
using common::test_support::RecordingStarter;

namespace {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Showing the window and waiting for it to be exposed comes after the name and locale.
        // Focus, hover and snapshot steps need a mapped window.
        QApplication::setApplicationName("barvion");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // Some tests switch the default locale to German, so resetting it here keeps the comma
    // separator from leaking into later tests.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Fields are named Text1 to Text4, in the order Vref, LED current, R1, R2.
    QLineEdit* text(int number) { return control<QLineEdit>(QString("Text%1").arg(number)); }
    QLabel* label(const QString& name) { return control<QLabel>(name); }
    template <typename Control> Control* control(const QString& name)
    {
        return common::test_support::find_control<Control>(m_window, name);
    }
    void type(int number, const QString& input)
    {
        // Clearing first makes the keys replace the field's text instead of appending to it.
        // Sending key events, rather than calling setText, marks the field as typed for session
        // memory.
        text(number)->clear();
        QTest::keyClicks(text(number), input);
    }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // Always four entries in field order, so expectations compare whole rows such as {"5", "10",
    // "1.62", "4.40"}.
    QStringList fields() { return { text(1)->text(), text(2)->text(), text(3)->text(), text(4)->text() }; }
    void trigger(const char* item) { control<QAction>(item)->trigger(); }
    // The names of the fields that session memory keeps as typed.
    QStringList typed()
    {
        QStringList names;
        for (const auto& [name, text] : m_window.typed_fields())
            names << name;
        return names;
    }
    // On a real display the pointer moves and its events arrive a little later.
    void hover(QWidget* over, QPoint at = {})
    {
        // A default QPoint is null, so the pointer goes to the widget's centre. An explicit (0,0)
        // is null too and also lands on the centre.
        QTest::mouseMove(over, at.isNull() ? over->rect().center() : at);
        QTest::qWait(30);
    }
    QPoint background()
    {
        // Just under the menu bar, left of the controls.
        auto* menus = m_window.findChild<QWidget*>("menu_bar");
        // Four pixels right of the left edge and four below the menu bar's bottom; with no menu
        // bar found, four below the window's top.
        QPoint point(4, (menus ? menus->geometry().bottom() : 0) + 4);
        // Fails the calling test if a control covers the point, since the link test relies on this
        // being true background.
        EXPECT_EQ(m_window.childAt(point), nullptr);
        return point;
    }

    // Declared before m_window so both exist when the window is built with m_starter and outlive
    // it on destruction.
    RecordingStarter m_starter;
    MessageRecorder m_messages;
    MainWindow m_window { m_starter };
};

} // namespace

TEST_F(MainWindowTest, CaptionsAndAccessibleNames)
{
    EXPECT_EQ(m_window.windowTitle(), "Barvion Calculator");
    const std::pair<const char*, const char*> labels[] = {
        { "Label1(0)", "Vref (1.25V - Vcc)" },
        { "Label1(1)", "LED Current (mA)" },
        { "Label1(2)", "Ideal Values" },
        { "Label1(3)", "R1" },
        { "Label1(4)", "R2" },
        { "Label1(5)", "V" },
        { "Label1(6)", "mA" },
        { "Label1(7)", "k" },
        { "Label1(8)", "k" },
        { "Label3",
            "Calculate the values for the Barvion LED bargraph display.  Enter the reference voltage and LED current to calculate the ideal values.  Check actual values to see what the LED current and reference voltage will be." },
        { "Label4", "Click to visit the Vandra website" },
        { "Label2", " Vandra" },
    };
    // The if skips a name that finds no label, so only found labels are compared. Streaming the
    // name identifies which caption differs.
    for (auto [name, caption] : labels) {
        if (QLabel* found = label(name)) {
            EXPECT_EQ(found->text(), caption) << name;
        }
    }
    // The link caption is the only label whose font the test pins, bold at 8.25 points.
    QFont link = label("Label2")->font();
    EXPECT_TRUE(link.bold());
    EXPECT_DOUBLE_EQ(link.pointSizeF(), 8.25);

    // Accessible names repeat the captions beside the fields so a screen reader names each field
    // as the sighted user reads it.
    const std::pair<const char*, const char*> names[] = {
        { "Text1", "Vref (1.25V - Vcc)" },
        { "Text2", "LED Current (mA)" },
        { "Text3", "R1" },
        { "Text4", "R2" },
        { "Command1", "Calculate Ideal" },
        { "Command2", "Calculate Actual" },
    };
    for (auto [name, accessible] : names) {
        if (QWidget* found = control<QWidget>(name)) {
            EXPECT_EQ(found->accessibleName(), accessible) << name;
        }
    }
    // The ampersand marks the underlined mnemonic letter of each button.
    EXPECT_EQ(control<QPushButton>("Command1")->text(), "Calculate &Ideal");
    EXPECT_EQ(control<QPushButton>("Command2")->text(), "Calculate &Actual");
    EXPECT_NE(m_window.findChild<QWidget*>("Image1"), nullptr);
}

TEST_F(MainWindowTest, TabGoesThroughEachSideToItsButton)
{
    QApplication::setActiveWindow(&m_window);
    text(1)->setFocus();
    QStringList visited { QApplication::focusWidget()->objectName() };
    // Six Tabs from Text1 must cover both fields and the button of each side, then wrap back to
    // Text1 as the seventh entry.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({ "Text1", "Text2", "Command1", "Text3", "Text4", "Command2", "Text1" }));
}

TEST_F(MainWindowTest, EnterPressesTheButtonOfItsSide)
{
    QApplication::setActiveWindow(&m_window);
    type(1, "5");
    type(2, "10");
    // Return in the current field presses Calculate Ideal. For 5 V and 10 mA, R1 is 12.5 / (10 − 5
    // / 2.2) = 12.5 / 7.73 ≈ 1.62.
    QTest::keyClick(text(2), Qt::Key_Return);
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" })) << "Enter in the current field";
    type(3, "0.5");
    type(4, "0.8");
    // Key_Enter is the keypad key; in an R field it presses Calculate Actual, the other side's
    // button.
    QTest::keyClick(text(3), Qt::Key_Enter);
    EXPECT_EQ(fields(), QStringList({ "3.31", "26.50", "0.5", "0.8" })) << "Enter in a resistor field";

    type(1, "5");
    type(2, "10");
    auto* command1 = control<QPushButton>("Command1");
    // With focus on a button itself, both keys must press that button and not a default one.
    command1->setFocus();
    QTest::keyClick(command1, Qt::Key_Return);
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" })) << "Enter on Calculate Ideal";
    type(3, "0.5");
    type(4, "0.8");
    auto* command2 = control<QPushButton>("Command2");
    command2->setFocus();
    QTest::keyClick(command2, Qt::Key_Enter);
    EXPECT_EQ(fields(), QStringList({ "3.31", "26.50", "0.5", "0.8" })) << "Enter on Calculate Actual";
    // None of the four presses may raise a message.
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(MainWindowTest, ALongResultShowsFromItsSign)
{
    // A current a hair below Vref / 2.2 gives a large negative R1.
    type(1, "5");
    // 5 / 2.2 = 2.2727272727…, so this current is about 2.7e-9 below it and R1 = 12.5 / −2.7e-9 ≈
    // −4.58e9, the expected text.
    type(2, "2.27272727");
    click("Command1");
    QString r1 = text(3)->text();
    ASSERT_EQ(r1, "-4583333496.88");
    // Twelve pixels are taken off the field's width for its frame and text margins before
    // comparing with the text's drawn width.
    int room = text(3)->width() - 12; // frame and text margins
    EXPECT_LE(QFontMetrics(text(3)->font()).horizontalAdvance(r1), room) << "the whole of R1 fits";

    // Longer than any field: the sign and the leading digits stay in view.
    type(2, "2.272727272727");
    click("Command1");
    ASSERT_TRUE(text(3)->text().startsWith("-4")) << text(3)->text().toStdString();
    // Cursor at 0 means the field scrolls to its start, so the minus sign shows even when the
    // digits overflow.
    EXPECT_EQ(text(3)->cursorPosition(), 0);
}

TEST_F(MainWindowTest, ResizingKeepsEveryControlWholeAndBesideItsCaption)
{
    // 100 by 100 is below any sensible size. processEvents lets the layout apply the resize before
    // geometry is read.
    m_window.resize(100, 100);
    QApplication::processEvents();
    for (int number = 1; number <= 4; ++number)
        EXPECT_GE(text(number)->height(), text(number)->sizeHint().height()) << "Text" << number;
    QLabel* instructions = label("Label3");
    // heightForWidth gives the height the word-wrapped instructions need at their current width,
    // so a smaller height would clip lines.
    EXPECT_GE(instructions->height(), instructions->heightForWidth(instructions->width()));
    EXPECT_LE(instructions->geometry().bottom(), m_window.height());

    m_window.resize(1200, 900);
    QApplication::processEvents();
    // At 1200 by 900, the gap from the R1 caption's right edge to its field stays at most 20
    // pixels. Command1 must not stretch beyond 200 pixels.
    EXPECT_LE(text(3)->x() - label("Label1(3)")->geometry().right(), 20) << "R1 stays beside its field";
    EXPECT_LE(control<QPushButton>("Command1")->width(), 200);
}

TEST_F(MainWindowTest, EachCaptionAboveAFieldSitsCloserToItThanToTheFieldBefore)
{
    // Each gap runs from the bottom of the upper widget to the top of the lower one, in pixels.
    int vref_to_text1 = text(1)->y() - label("Label1(0)")->geometry().bottom();
    int text1_to_current = label("Label1(1)")->y() - text(1)->geometry().bottom();
    int current_to_text2 = text(2)->y() - label("Label1(1)")->geometry().bottom();
    EXPECT_LT(vref_to_text1, text1_to_current);
    EXPECT_LT(current_to_text2, text1_to_current);
    // R1 and R2 stack with at most ten pixels between them.
    EXPECT_LE(text(4)->y() - text(3)->geometry().bottom(), 10) << "R1 and R2 read as one group";
}

TEST_F(MainWindowTest, WorkedExamplesThroughTheButtons)
{
    struct Example {
        const char* button;
        // Before and after hold the four fields in Text1 to Text4 order; an empty string means the
        // field is left untouched.
        QStringList before; // Text1 .. Text4, as typed into a fresh window
        QStringList after;
    };
    const Example examples[] = {
        { "Command1", { "5", "10", "", "" }, { "5", "10", "1.62", "4.40" } },
        { "Command2", { "", "", "1.62", "4.40" }, { "5.00", "9.99", "1.62", "4.40" } },
        { "Command1", { "1.25", "10", "", "" }, { "1.25", "10", "1.33", "0.00" } },
        { "Command1", { "2", "5", "", "" }, { "2", "5", "3.06", "1.54" } },
        { "Command2", { "", "", "0.5", "0.8" }, { "3.31", "26.50", "0.5", "0.8" } },
        { "Command1", { "1", "10", "", "" }, { "1", "10", "1.31", "-0.24" } },
        { "Command1", { "5", "2", "", "" }, { "5", "2", "-45.83", "71.12" } },
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.before.join(" | ").toStdString());
        // A fresh window per example keeps one example's results and typed state out of the next.
        // It shares m_starter, and its messages still reach m_messages.
        MainWindow fresh(m_starter);
        fresh.show();
        // keyClicks without clearing is enough because each fresh window starts with empty fields.
        for (int i = 0; i < 4; ++i)
            QTest::keyClicks(fresh.findChild<QLineEdit*>(QString("Text%1").arg(i + 1)), example.before[i]);
        QTest::mouseClick(fresh.findChild<QPushButton*>(example.button), Qt::LeftButton);
        QStringList after;
        for (int i = 0; i < 4; ++i)
            after << fresh.findChild<QLineEdit*>(QString("Text%1").arg(i + 1))->text();
        EXPECT_EQ(after, example.after);
    }
    // The two designs below zero are written, then explained.
    ASSERT_EQ(m_messages.count(), 2u);
    EXPECT_TRUE(m_messages.requests()[0].text.startsWith("R2 comes out negative"));
    EXPECT_TRUE(m_messages.requests()[1].text.startsWith("R1 comes out negative"));
}

TEST_F(MainWindowTest, CalculateIdealShowsTheNearestE24Pair)
{
    QLabel* line = label("Label5");
    // Label5's role is carried in its accessible description while its text changes with each
    // result.
    EXPECT_EQ(line->accessibleDescription(), "Nearest E24")
        << "the role is the description; the name is the text";
    EXPECT_EQ(line->text(), "");
    type(1, "5");
    type(2, "10");
    click("Command1");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" }));
    EXPECT_EQ(line->text(), "Nearest E24: R1 1.6 k, R2 4.3 k gives 4.95 V, 10.06 mA");
    // Snapshots are taken in the default theme and in the dark theme. The ThemeScene scope
    // restores the theme when it closes.
    common::test_support::save_snapshot(m_window, "barvion_nearest_e24");
    {
        common::test_support::ThemeScene dark(common::test_support::Theme::Dark);
        common::test_support::save_snapshot(m_window, "barvion_nearest_e24_dark");
    }

    // The pair stays while the user checks it with Calculate Actual.
    type(3, "1.6");
    type(4, "4.3");
    click("Command2");
    EXPECT_EQ(fields(), QStringList({ "4.95", "10.06", "1.6", "4.3" }));
    EXPECT_EQ(line->text(), "Nearest E24: R1 1.6 k, R2 4.3 k gives 4.95 V, 10.06 mA");

    // The suggestion line follows the default locale's decimal comma once Calculate Ideal runs
    // again.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    type(1, "5");
    type(2, "10");
    click("Command1");
    EXPECT_EQ(line->text(), "Nearest E24: R1 1,6 k, R2 4,3 k gives 4,95 V, 10,06 mA");
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(MainWindowTest, UnbuildableIdealValuesAreWrittenThenExplained)
{
    struct Case {
        QStringList typed;
        QStringList after;
        const char* message_start;
    };
    const Case cases[] = {
        { { "5", "1", "", "" }, { "5", "1", "-9.82", "-79.30" },
            "R1 comes out negative: at 5.00 V the LED current is always more than Vref / 2.2 = 2.27 mA" },
        { { "1", "10", "", "" }, { "1", "10", "1.31", "-0.24" },
            "R2 comes out negative: 1.00 V is below the chip's internal reference of 1.25 V" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(" | ").toStdString());
        // Clearing per case makes the count of one check only this case's message.
        m_messages.clear();
        // A pair from an earlier design does not stay beside one that cannot be built.
        type(1, "5");
        type(2, "10");
        click("Command1");
        for (int i = 0; i < 4; ++i)
            type(i + 1, c.typed[i]);
        click("Command1");
        // The negative results are still written into R1 and R2 before the message explains them.
        EXPECT_EQ(fields(), c.after);
        EXPECT_EQ(label("Label5")->text(), "");
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_TRUE(m_messages.last().text.startsWith(c.message_start))
            << m_messages.last().text.toStdString();
        // The message title is the application name set in SetUp.
        EXPECT_EQ(m_messages.last().title, "barvion");
    }
}

TEST_F(MainWindowTest, IdealThenActualOverwritesTheTypedValues)
{
    type(1, "5");
    type(2, "10");
    click("Command1");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" }));
    common::test_support::save_snapshot(m_window, "barvion_after_calculate_ideal");

    // Calculate Actual on the ideal pair writes Vref and current back with two decimals, 5.00 and
    // 9.99.
    click("Command2");
    EXPECT_EQ(fields(), QStringList({ "5.00", "9.99", "1.62", "4.40" }));

    type(3, "1.5");
    type(4, "4.7");
    click("Command2");
    EXPECT_EQ(fields(), QStringList({ "5.54", "10.85", "1.5", "4.7" }));
    click("Command1");
    // Ideal from the actual 5.54 V and 10.85 mA gives back the typed 1.5 and 4.7, now written as
    // 1.50 and 4.70.
    EXPECT_EQ(fields(), QStringList({ "5.54", "10.85", "1.50", "4.70" }));
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(MainWindowTest, FieldsAreEmptyAfterStartAndNothingIsWritten)
{
    EXPECT_EQ(fields(), QStringList({ "", "", "", "" }));
    QApplication::setActiveWindow(&m_window);
    // Empty fields on the Ideal side report the LED current field and move focus to Text2,
    // although Text1 is empty too.
    click("Command1");
    EXPECT_TRUE(text(2)->hasFocus()) << "the field to fill in gets the focus";
    click("Command2");
    EXPECT_TRUE(text(4)->hasFocus());
    // Neither button writes into any field when its inputs are missing.
    EXPECT_EQ(fields(), QStringList({ "", "", "", "" }));
    ASSERT_EQ(m_messages.count(), 2u);
    EXPECT_EQ(m_messages.requests()[0].text, "Please enter a number in \"LED Current (mA)\".");
    EXPECT_EQ(m_messages.requests()[0].title, "barvion");
    EXPECT_EQ(m_messages.requests()[1].text, "Please enter a number in \"R2\".");
    // A failed calculation leaves the window open.
    EXPECT_TRUE(m_window.isVisible());
}

TEST_F(MainWindowTest, ImpossibleCalculationsWriteNothing)
{
    struct Bad {
        const char* button;
        QStringList typed;
        const char* message_part;
    };
    const Bad cases[] = {
        { "Command1", { "2.2", "1", "7", "8" }, "divide by zero" },
        { "Command2", { "3", "4", "0", "8" }, "divide by zero" },
        { "Command1", { "5", "ten", "7", "8" }, "\"ten\" in \"LED Current (mA)\" is not a number" },
        { "Command2", { "3", "4", "7", "1,5" }, "\"1,5\" in \"R2\" is not a number" },
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.typed.join(" | ").toStdString());
        m_messages.clear();
        for (int i = 0; i < 4; ++i)
            type(i + 1, bad.typed[i]);
        click(bad.button);
        // A failed calculation leaves every field exactly as typed.
        EXPECT_EQ(fields(), bad.typed);
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_TRUE(m_messages.last().text.contains(bad.message_part))
            << m_messages.last().text.toStdString();
    }
    // Still working afterwards.
    type(1, "5");
    type(2, "10");
    click("Command1");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" }));
}

TEST_F(MainWindowTest, NumbersFollowTheLocaleSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    type(1, "5");
    type(2, "10");
    click("Command1");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1,62", "4,40" }));
    click("Command2");
    EXPECT_EQ(fields(), QStringList({ "5,00", "9,99", "1,62", "4,40" }));
    // A decimal point is not accepted under the German locale. The message shows the expected
    // format with the locale's comma, as in 1,25.
    type(3, "0.5");
    click("Command2");
    EXPECT_EQ(text(3)->text(), "0.5");
    EXPECT_EQ(text(1)->text(), "5,00");
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.contains("like 1,25"));
}

TEST_F(MainWindowTest, LinkLabelHoverShowsTheAddressUntilTheBackground)
{
    QLabel* link = label("Label2");
    const QString address = " http://www.vandra.com.au";
    // Hovering the link swaps its caption to the address.
    hover(link);
    EXPECT_EQ(link->text(), address);
    hover(text(1));
    EXPECT_EQ(link->text(), address) << "a field is not the background";
    hover(label("Label4"));
    hover(control<QPushButton>("Command2"));
    EXPECT_EQ(link->text(), address) << "other controls are not the background";
    // Only the pointer reaching bare window background restores the short caption. Fields, other
    // labels and buttons keep the address shown.
    hover(&m_window, background());
    EXPECT_EQ(link->text(), " Vandra");
    hover(text(3));
    EXPECT_EQ(link->text(), " Vandra");
    // Three pixels inside the right edge still counts as the link, where the short caption's text
    // sits.
    hover(link, QPoint(link->width() - 3, link->height() / 2));
    EXPECT_EQ(link->text(), address);
    common::test_support::save_snapshot(m_window, "barvion_link_hovered");
}

TEST_F(MainWindowTest, LinkClickStartsShelexecMaximisedAndIgnoresAFailure)
{
    type(1, "5");
    QTest::mouseClick(label("Label2"), Qt::LeftButton);
    // One left click gives exactly one start request, with the maximised window style.
    ASSERT_EQ(m_starter.requests().size(), 1u);
    EXPECT_EQ(m_starter.requests()[0].command_line, "shelexec http://www.vandra.com.au");
    EXPECT_EQ(m_starter.requests()[0].style, common::style_maximized);

    // After refuse_all each start fails. The click is still recorded but must raise no message and
    // leave the typed Vref alone.
    m_starter.refuse_all();
    QTest::mouseClick(label("Label2"), Qt::LeftButton);
    EXPECT_EQ(m_starter.requests().size(), 2u);
    EXPECT_EQ(m_messages.count(), 0u) << "a failed start shows nothing";
    EXPECT_EQ(fields(), QStringList({ "5", "", "", "" }));

    // Neither a right click on the link nor a left click on the other label adds a request.
    QTest::mouseClick(label("Label2"), Qt::RightButton);
    QTest::mouseClick(label("Label4"), Qt::LeftButton);
    EXPECT_EQ(m_starter.requests().size(), 2u) << "only a left click on the link starts it";

    // The blank to the left of " Vandra", where the longer address would
    // reach, is window background.
    QLabel* link = label("Label2");
    QFontMetrics metrics(link->font());
    // The point lies four pixels inside where the longer address would begin, measured from the
    // label's right edge, but left of the short caption's text.
    QPoint blank(link->geometry().right() - metrics.horizontalAdvance(" http://www.vandra.com.au") + 4,
        link->geometry().center().y());
    QWidget* under = m_window.childAt(blank);
    QTest::mouseClick(
        under ? under : &m_window, Qt::LeftButton, {}, under ? under->mapFrom(&m_window, blank) : blank);
    EXPECT_EQ(m_starter.requests().size(), 2u) << "a click beside the caption starts nothing";
}

// The real starter finds a stand-in shelexec in the program's own folder, as
// it finds the installed one beside barvion, and starts it with the address.
TEST(BarvionLink, ClickStartsTheShelexecBesideTheProgram)
{
    QTemporaryDir dir;
    QString record = dir.filePath("command line");
    QString stand_in = QDir(QCoreApplication::applicationDirPath()).filePath("shelexec");
    // The test's folder holds no real shelexec: anything there is a stand-in
    // left by an interrupted run.
    QFile::remove(stand_in);
    common::test_support::put_script(stand_in.toStdString(),
        QString("printf '%s|' \"$#\" \"$@\" > \"%1.part\"\nmv \"%1.part\" \"%1\"").arg(record).toStdString());
    struct Remove {
        QString m_path;
        ~Remove() { QFile::remove(m_path); }
    } remove_stand_in { stand_in };

    common::DesktopProgramStarter starter;
    MessageRecorder messages;
    MainWindow window(starter);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QLabel*>("Label2"), Qt::LeftButton);
    // Starting is asynchronous, so the test waits for the renamed record file before reading it.
    common::test_support::wait_for_file(record);
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly)) << "shelexec was not started";
    // "1|" shows a single argument, the address, reached the program.
    EXPECT_EQ(recorded.readAll(), "1|http://www.vandra.com.au|");
    EXPECT_EQ(messages.count(), 0u);
}

// Edit > Undo puts back, step by step, what the calculations wrote, with
// the nearest E24 line and which fields hold typed text; Redo writes it
// again. A field typed into since keeps what was typed.
TEST_F(MainWindowTest, UndoAndRedoTakeBackWhatTheCalculationsWrote)
{
    auto* undo = control<QAction>("edit_undo");
    auto* redo = control<QAction>("edit_redo");
    // Undo starts disabled because nothing has been calculated yet.
    EXPECT_FALSE(undo->isEnabled());
    type(1, "5");
    type(2, "10");
    click("Command1");
    const QString nearest = label("Label5")->text();
    ASSERT_FALSE(nearest.isEmpty());
    click("Command2");
    ASSERT_EQ(fields(), QStringList({ "5.00", "9.99", "1.62", "4.40" }));
    // After Calculate Actual has written all four fields, none counts as typed.
    EXPECT_EQ(typed(), QStringList());
    EXPECT_TRUE(undo->text().contains("Calculate Actual")) << undo->text().toStdString();

    // The keys reach the Edit menu from a button, which has no typing to undo.
    QApplication::setActiveWindow(&m_window);
    control<QPushButton>("Command2")->setFocus();
    QTest::keyClick(control<QPushButton>("Command2"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" }));
    EXPECT_EQ(typed(), QStringList({ "Text1", "Text2" })) << "Vref and current are the typed ones again";
    EXPECT_EQ(label("Label5")->text(), nearest);
    // Undoing the remaining step, Calculate Ideal, empties R1, R2 and the suggestion line and
    // leaves nothing more to undo.
    trigger("edit_undo");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "", "" }));
    EXPECT_EQ(label("Label5")->text(), "");
    EXPECT_FALSE(undo->isEnabled());

    trigger("edit_redo");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" }));
    EXPECT_EQ(label("Label5")->text(), nearest);
    // Ctrl+Y redoes the Actual step; afterwards no further redo remains.
    QTest::keyClick(control<QPushButton>("Command2"), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(fields(), QStringList({ "5.00", "9.99", "1.62", "4.40" }));
    EXPECT_FALSE(redo->isEnabled());

    // Back to after Ideal, R1 is typed, then Ideal is undone. The typed 2.2 survives the undo and
    // the redo because typed fields are kept.
    trigger("edit_undo");
    type(3, "2.2");
    trigger("edit_undo");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "2.2", "" })) << "the typed R1 stays";
    EXPECT_EQ(typed(), QStringList({ "Text1", "Text2", "Text3" }));
    trigger("edit_redo");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "2.2", "4.40" }));
    EXPECT_EQ(typed(), QStringList({ "Text1", "Text2", "Text3" }));

    // A calculation that writes nothing is no step.
    type(2, "ten");
    // A failed calculation writes nothing, so the top undo step, read before the click, must be
    // unchanged afterwards.
    const QString last_step = undo->text();
    click("Command1");
    EXPECT_EQ(undo->text(), last_step);
    EXPECT_EQ(m_messages.count(), 1u);
}

// File > New and Open are steps too: Undo brings back the fields they replaced.
TEST_F(MainWindowTest, UndoBringsBackTheFieldsNewAndOpenReplaced)
{
    QTemporaryDir dir;
    const QString design = dir.filePath("saved.brv");
    type(1, "3");
    type(2, "7");
    // The saved design holds only the typed Vref 3 and current 7.
    ASSERT_TRUE(m_window.design_files().save_as(design));
    type(1, "5");
    type(2, "10");
    click("Command1");
    // File New empties every field and the suggestion line as an undoable step.
    trigger("file_new");
    EXPECT_EQ(fields(), QStringList({ "", "", "", "" }));
    EXPECT_EQ(label("Label5")->text(), "");
    trigger("edit_undo");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" }));
    EXPECT_FALSE(label("Label5")->text().isEmpty());
    EXPECT_EQ(typed(), QStringList({ "Text1", "Text2" }));

    // Opening replaces the fields and adds an Open step that undo reverses and redo repeats.
    ASSERT_TRUE(m_window.design_files().open(design));
    EXPECT_EQ(fields(), QStringList({ "3", "7", "", "" }));
    EXPECT_TRUE(control<QAction>("edit_undo")->text().contains("Open"));
    trigger("edit_undo");
    EXPECT_EQ(fields(), QStringList({ "5", "10", "1.62", "4.40" }));
    trigger("edit_redo");
    EXPECT_EQ(fields(), QStringList({ "3", "7", "", "" }));
    EXPECT_EQ(m_messages.count(), 0u);
}
