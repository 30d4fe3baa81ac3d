/*
 * Drives MainWindow with simulated keys and mouse from QTest, finding controls by object name and
 * comparing the seven field texts as one array. The fixture shows the window, makes it active and
 * waits for it to be exposed so keyboard focus works. SetUp and TearDown both pin the default
 * locale to US English, so results use a decimal point and a test that switches locale does not
 * affect later tests. A MessageRecorder captures every message box, so a test can count them and
 * read their text, title, buttons and icon. The tests cover both calculate buttons, input errors,
 * comma locales, Clear, double-click, the help line under hover and focus, names and tab order,
 * Enter, text width and layout at the minimum size.
 */
#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/snapshot.h"
#include "zarvel/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarvel;
using common::test_support::MessageRecorder;

namespace {

using Fields = std::array<QString, 7>;

// Each test gets a new window and recorder, so no field text or message count carries over between
// tests.
class FieldsAndButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window already exists when this runs; the locale is set before any field is read or
        // written.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_window.show();
        // Making the window active lets key clicks and Tab reach it; the ASSERT ends the test at
        // once if it never appears.
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // Restores the locale after tests that change it, such as the German one.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Fields Text1(0) to Text1(6) hold, in order, frequency, gain, Q, capacitance, R1, R2 and R3,
    // matching the captions checked below.
    QLineEdit* field(int index) { return find<QLineEdit>(QStringLiteral("Text1(%1)").arg(index)); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QLineEdit* help_line() { return find<QLineEdit>("Text2"); }

    // A missing control fails the test with its name, and null is returned.
    template <typename Control> Control* find(const QString& name)
    {
        auto* control = m_window.findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    // Types each text into its field as a user would; a null entry leaves the field alone.
    void type(std::initializer_list<std::pair<int, const char*>> entries)
    {
        // Clearing first means the typed text replaces what the field held instead of being added
        // to it.
        for (auto [index, text] : entries) {
            field(index)->clear();
            QTest::keyClicks(field(index), text);
        }
    }

    // Reads all seven fields in index order so a whole window state compares in one EXPECT_EQ.
    Fields texts()
    {
        Fields result;
        for (int i = 0; i < 7; ++i)
            result[size_t(i)] = field(i)->text();
        return result;
    }

    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // A null point, which includes an explicit (0, 0), means the control's centre; processEvents
    // lets the hover handler update the help line before the caller checks it.
    void move_over(QWidget* control, QPoint at = {})
    {
        QTest::mouseMove(control, at.isNull() ? control->rect().center() : at);
        QCoreApplication::processEvents();
    }

    // Declared before the window, so the recorder is built first and outlives the window.
    MessageRecorder m_messages;
    MainWindow m_window;
};

} // namespace

TEST_F(FieldsAndButtons, WorkedExamplesThroughTheButtons)
{
    struct Example {
        const char* button;
        std::initializer_list<std::pair<int, const char*>> typed;
        Fields expected;
    };
    // Cases run in order on the same window and only the listed fields are retyped, so the second
    // case reuses the first case's fields 0 to 2 and Calculate F overwrites them. The third case
    // shows typed frequency, gain and Q are replaced. The last case asks for gain 10 with Q 1,
    // above 2Q² = 2, and gets a negative R2.
    const Example examples[] = {
        { "Command1", { { 0, "1000" }, { 1, "1" }, { 2, "5" }, { 3, "10" } },
            { "1000", "1", "5", "10", "79.577", "1.624", "159.154" } },
        { "Command3", { { 3, "10" }, { 4, "79.577" }, { 5, "1.624" }, { 6, "159.154" } },
            { "1000.012", "1", "5", "10", "79.577", "1.624", "159.154" } },
        { "Command3",
            { { 0, "50" }, { 1, "9" }, { 2, "9" }, { 3, "100" }, { 4, "1" }, { 5, "1" }, { 6, "10" } },
            { "711.762", "5", "2.236", "100", "1", "1", "10" } },
        { "Command1", { { 0, "1000" }, { 1, "10" }, { 2, "1" }, { 3, "100" } },
            { "1000", "10", "1", "100", "0.159", "-0.199", "3.183" } },
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.button);
        type(example.typed);
        click(example.button);
        EXPECT_EQ(texts(), example.expected);
        // Only the first worked example is saved as a snapshot.
        if (&example == &examples[0])
            common::test_support::save_snapshot(m_window, "zarvel_main_worked_example");
    }
    // Only the design with R2 below zero is explained, after its results are written.
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.startsWith("This design cannot be built"))
        << m_messages.last().text.toStdString();
}

TEST_F(FieldsAndButtons, FailuresShowOneMessageAndChangeNoField)
{
    struct Failure {
        const char* what;
        const char* button;
        Fields before;
        QString message;
    };
    // In the third case R2 is also negative, yet the empty-field message wins, so the empty checks
    // run before the sign check. In the fourth case a gain of 2 with Q 1 is exactly 2Q², which
    // divides by zero.
    const Failure failures[] = {
        { "empty capacitance", "Command1", { "1000", "1", "5", "", "7", "8", "9" },
            "Fields for frequency, gain, Q and capacitance cannot be empty" },
        { "negative R2", "Command3", { "1", "2", "3", "10", "1", "-0.001", "10" },
            "Negative values are not allowed" },
        { "empty R1 checked first", "Command3", { "", "", "", "10", "", "-1", "1" },
            "Fields for capacitance, R1, R2 and R3 cannot be empty" },
        { "G is 2Q squared", "Command1", { "1000", "2", "1", "10", "7", "8", "9" },
            "These values give a division by zero, so nothing can be calculated" },
        { "spaces only", "Command1", { "1000", "   ", "5", "10", "7", "8", "9" },
            "The Gain field does not hold a number" },
        { "overflow", "Command3", { "1", "2", "3", "1e-300", "1e-10", "1e-10", "1e-10" },
            "These values give a number too large to calculate" },
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        // setText fills the fields directly without simulated typing.
        for (int i = 0; i < 7; ++i)
            field(i)->setText(failure.before[size_t(i)]);
        // Cleared for each case so the count checks just this case's click.
        m_messages.clear();
        click(failure.button);
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_EQ(m_messages.last().text, failure.message);
        EXPECT_EQ(m_messages.last().title, "zarvel");
        EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::Ok);
        EXPECT_EQ(m_messages.last().icon, common::MessageIcon::None);
        // A failure writes no field, including those a success would have overwritten.
        EXPECT_EQ(texts(), failure.before);
    }
}

// Under a comma locale, results are written with commas; clearing frequency, gain and Q and
// pressing Calculate F reads those comma results back and reproduces 1000,012 with no error
// message.
TEST_F(FieldsAndButtons, CommaLocaleResultsFeedBackIntoTheOtherDirection)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    type({ { 0, "1000" }, { 1, "1" }, { 2, "5" }, { 3, "10" } });
    click("Command1");
    EXPECT_EQ(texts(), (Fields { "1000", "1", "5", "10", "79,577", "1,624", "159,154" }));
    type({ { 0, "" }, { 1, "" }, { 2, "" } });
    click("Command3");
    EXPECT_EQ(texts(), (Fields { "1000,012", "1", "5", "10", "79,577", "1,624", "159,154" }));
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(FieldsAndButtons, ClearEmptiesEveryFieldAndFocusesFrequency)
{
    type({ { 0, "1000" }, { 1, "1" }, { 2, "5" }, { 3, "10" } });
    click("Command1");
    // Set by hand so the test can show Clear leaves the help line unchanged.
    help_line()->setText("Press to clear all values from boxes");
    // Focus moves elsewhere first, so the check below shows Clear moves it back to the frequency
    // field.
    field(5)->setFocus();
    click("Command4");
    EXPECT_EQ(texts(), Fields {});
    EXPECT_EQ(QApplication::focusWidget(), field(0));
    EXPECT_EQ(help_line()->text(), "Press to clear all values from boxes") << "the help line is left alone";
}

TEST_F(FieldsAndButtons, DoubleClickEmptiesOnlyThatField)
{
    type({ { 0, "1000" }, { 1, "1" }, { 2, "5" }, { 3, "10" } });
    click("Command1");
    // A double-click empties only the clicked field; the other six keep their results.
    QTest::mouseDClick(field(5), Qt::LeftButton);
    EXPECT_EQ(texts(), (Fields { "1000", "1", "5", "10", "79.577", "", "159.154" }));
}

TEST_F(FieldsAndButtons, HoverTextsFollowTheLastListedControl)
{
    // Controls with no help text of their own, the fields and the instruction label, leave the
    // last text in place.
    EXPECT_EQ(help_line()->text(), "Move the mouse over any caption for basic help information.");
    move_over(button("Command1"));
    EXPECT_EQ(help_line()->text(), "Press to calculate component values for R1, R2 and R3");
    move_over(field(0));
    EXPECT_EQ(help_line()->text(), "Press to calculate component values for R1, R2 and R3")
        << "a field has no text of its own";
    move_over(find<QLabel>("Label1(3)"));
    EXPECT_EQ(help_line()->text(), "Capacitance in nF - e.g. 0.1uF is 100nF (REQUIRED FIELD)");
    move_over(find<QLabel>("Label3"));
    EXPECT_EQ(help_line()->text(), "Capacitance in nF - e.g. 0.1uF is 100nF (REQUIRED FIELD)")
        << "the instructions have no text of their own";
    move_over(find<QWidget>("Picture1"));
    EXPECT_EQ(help_line()->text(), "The schematic of a Multiple Feedback Bandpass Filter");
    move_over(find<QWidget>("Picture2(0)"));
    // Only part of this picture's help text is checked.
    EXPECT_TRUE(help_line()->text().contains("2000")) << help_line()->text().toStdString();
    move_over(button("Command2"));
    EXPECT_EQ(help_line()->text(), "Press to exit program");

    // The background, here the gap between the two columns of fields.
    QWidget* client = find<QWidget>("client");
    // The point halfway between the frequency field and the capacitance caption, on the field's
    // row; the ASSERT confirms no child lies there, so the event goes to the background.
    QPoint gap((field(0)->geometry().right() + find<QLabel>("Label1(3)")->geometry().left()) / 2,
        field(0)->geometry().center().y());
    ASSERT_EQ(client->childAt(gap), nullptr);
    move_over(client, gap);
    EXPECT_EQ(help_line()->text(), "Move the mouse over any caption for basic help information.");

    // Hovering a button first makes the help line differ from the intro, so the reset over the
    // rule is observable.
    move_over(button("Command4"));
    QWidget* rule = find<QWidget>("Line1");
    move_over(client, rule->geometry().center());
    EXPECT_EQ(help_line()->text(), "Move the mouse over any caption for basic help information.")
        << "the rule counts as background";
}

// The keyboard brings the help the mouse brings: Tab onto a field shows its
// caption's help, onto a button the button's; the window opens with its own
// text, though a field has the focus.
TEST_F(FieldsAndButtons, HelpLineFollowsTheKeyboardFocus)
{
    const QString intro = "Move the mouse over any caption for basic help information.";
    EXPECT_EQ(help_line()->text(), intro);
    // The window opens with the frequency field focused, yet the help line shows the intro text,
    // not that field's help.
    ASSERT_EQ(QApplication::focusWidget(), field(0));
    struct Stop {
        QWidget* control;
        const char* help;
    };
    const Stop stops[] = {
        { field(1), "The gain will most commonly be 1.  If higher, limit Q" },
        { field(2), "Q determines bandwidth.  This filter should be limited to Q < 10" },
        { field(3), "Capacitance in nF - e.g. 0.1uF is 100nF (REQUIRED FIELD)" },
        { field(4), "Value for R1 in k-ohms" },
        { field(5), "Value for R2 in k-ohms" },
        { field(6), "Value for R3 in k-ohms" },
        { button("Command1"), "Press to calculate component values for R1, R2 and R3" },
        { button("Command3"), "Press to determine filter characteristics from values" },
        { button("Command4"), "Press to clear all values from boxes" },
        { button("Command2"), "Press to exit program" },
        { field(0), "Enter frequency in Hz for the filter design" },
    };
    // Tab from each stop in turn; the last stop wraps back to the frequency field and shows its
    // help.
    for (const Stop& stop : stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), stop.control);
        EXPECT_EQ(help_line()->text(), stop.help) << stop.control->objectName().toStdString();
    }
    // Shift+Tab from the frequency field goes back to the last button in the tab order.
    QTest::keyClick(field(0), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(help_line()->text(), "Press to exit program") << "Shift+Tab too";
    // Clicking into a field also moves focus, yet the help line stays as it was.
    QTest::mouseClick(field(2), Qt::LeftButton);
    EXPECT_EQ(help_line()->text(), "Press to exit program") << "a click leaves the help to the pointer";
}

TEST_F(FieldsAndButtons, ControlsNamesCaptionsAndTabOrder)
{
    EXPECT_EQ(m_window.objectName(), "zarvel");
    EXPECT_EQ(m_window.windowTitle(), "zarvel");
    const char* captions[] = { "Freq (Hz)", "Gain", "Q", "Cap (nF)", "R1 (k)", "R2 (k)", "R3 (k)" };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(field(i)->accessibleName(), captions[i]);
        EXPECT_EQ(find<QLabel>(QStringLiteral("Label1(%1)").arg(i))->text(), captions[i]);
        EXPECT_EQ(field(i)->text(), "");
    }
    EXPECT_EQ(button("Command1")->text(), "Calculate &R");
    EXPECT_EQ(button("Command1")->accessibleName(), "Calculate R");
    EXPECT_EQ(button("Command3")->accessibleName(), "Calculate F");
    EXPECT_EQ(button("Command4")->accessibleName(), "Clear");
    EXPECT_EQ(button("Command2")->accessibleName(), "Exit");
    EXPECT_EQ(find<QLabel>("Label2")->text(), "Multiple Feedback Bandpass Filter Design");
    EXPECT_EQ(find<QLabel>("Label5(1)")->text(), "http://www.vandra.com.au");
    EXPECT_EQ(find<QLabel>("Label3")->text(),
        "Select the filter parameters (frequency, gain and Q) and the preferred capacitor value.  Press Calculate R to determine the resistances for the filter.  See Preferred Values form (under Help) to select actual values.");
    EXPECT_EQ(find<QLabel>("Label4")->text(),
        "With preferred values for the capacitance and resistances, now press Calculate F.  This will calculate the frequency, gain and Q of the circuit.");
    EXPECT_EQ(find<QAction>("help_pref")->text(), "&Preferred Values");

    // The schematic sits left of the maker's column, the help line at the bottom.
    EXPECT_LT(find<QWidget>("Picture1")->geometry().right(), find<QWidget>("Picture2(0)")->geometry().left());
    EXPECT_GT(help_line()->geometry().top(), button("Command2")->geometry().bottom());
    // The frequency and capacitance fields start on the same row, one in each column.
    EXPECT_EQ(field(0)->geometry().top(), field(3)->geometry().top());

    EXPECT_EQ(QApplication::focusWidget(), field(0));
    // The same order HelpLineFollowsTheKeyboardFocus walks, ending with the wrap back to the first
    // field.
    QWidget* expected[] = { field(1), field(2), field(3), field(4), field(5), field(6), button("Command1"),
        button("Command3"), button("Command4"), button("Command2"), field(0) };
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(FieldsAndButtons, EnterOnAFocusedButtonPressesIt)
{
    type({ { 0, "1000" }, { 1, "1" }, { 2, "5" }, { 3, "10" } });
    button("Command1")->setFocus();
    // Return on a focused button presses it, as a click would.
    QTest::keyClick(button("Command1"), Qt::Key_Return);
    EXPECT_EQ(texts(), (Fields { "1000", "1", "5", "10", "79.577", "1.624", "159.154" }));

    button("Command4")->setFocus();
    // The keypad Enter key presses a focused button too.
    QTest::keyClick(button("Command4"), Qt::Key_Enter);
    EXPECT_EQ(texts(), Fields {});
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(FieldsAndButtons, LongestResultsShowWholeInTheirFields)
{
    // A tiny frequency gives huge resistances, R2 negative: the longest
    // texts a result can take.
    type({ { 0, "1e-300" }, { 1, "100" }, { 2, "1" }, { 3, "10" } });
    // A frequency of 1e-300 with gain 100 and Q 1 gives very large resistances and a negative R2.
    click("Command1");
    ASSERT_EQ(m_messages.count(), 1u) << "R2 below zero is explained";
    EXPECT_TRUE(m_messages.last().text.startsWith("This design cannot be built"))
        << m_messages.last().text.toStdString();
    // The frame width is read from the window's style, so the fit check holds under any style.
    const int frame = m_window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    for (int i = 4; i < 7; ++i) {
        QLineEdit* result = field(i);
        SCOPED_TRACE(result->text().toStdString());
        EXPECT_GE(result->text().size(), 20);
        // The line edit keeps two pixels either side of its text.
        EXPECT_LE(result->fontMetrics().horizontalAdvance(result->text()), result->width() - 2 * frame - 4);
    }
}

TEST_F(FieldsAndButtons, NoControlsOverlapAtTheSmallestSize)
{
    // processEvents lets the layout settle at the minimum size before geometries are read.
    m_window.resize(m_window.minimumSize());
    QCoreApplication::processEvents();
    QList<QWidget*> controls;
    QWidget* client = find<QWidget>("client");
    // Collects the client area's direct widget children except the horizontal rule Line1.
    for (QObject* child : client->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && control->objectName() != "Line1")
            controls << control;
    // At least 20 controls have to be found, so an empty or partial list cannot pass the checks.
    ASSERT_GE(controls.size(), 20);
    // Each control must lie inside the client area, be no shorter than its size hint, and overlap
    // no other control; each pair is checked in both orders.
    for (QWidget* control : controls) {
        EXPECT_TRUE(client->rect().contains(control->geometry()))
            << control->objectName().toStdString() << " lies inside the window";
        EXPECT_GE(control->height(), control->minimumSizeHint().height())
            << control->objectName().toStdString();
        for (QWidget* other : controls) {
            if (other == control)
                continue;
            EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                << control->objectName().toStdString() << " over " << other->objectName().toStdString();
        }
    }
}
