/*
 * Tests the Design and Help menus of the main window through its widgets: Find Pairs, Tolerance
 * and Keyboard help. Each test shows a MainWindow built on a RecordingStarter and reads the
 * messages it raises from a MessageRecorder. Controls are found by object name, either in the main
 * window or inside a visible top-level window found by its name. After each test the fixture
 * closes those side windows, so the next test starts with none open. The shown results are
 * compared with find_pairs, bar_worst_case, bar_monte_carlo and calc_actual run directly.
 */
#include "barvion/bar_graph.h"
#include "barvion/bar_tolerance.h"
#include "barvion/main_window.h"
#include "barvion/pair_search.h"
#include "common/number_text.h"
#include "common/testing/accessible_text.h"
#include "common/testing/keys_in_text.h"
#include "common/testing/layout_fit.h"
#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/recording_starter.h"
#include "common/testing/snapshot.h"
#include "common/testing/window_manager.h"
#include "common/widgets/histogram_chart.h"
#include "common/widgets/result_table.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace barvion;
using common::test_support::MessageRecorder;
using common::test_support::RecordingStarter;

namespace {

// Only a visible top-level window counts, so a window that is hidden or closed reads as not open.
// This lets tests check that a window has not appeared.
QWidget* open_window(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

class SideWindowsTest : public testing::Test {
protected:
    // The name and an English locale are set before the window is shown, so numbers are read and
    // written with a point. The window must be exposed before any test clicks into it.
    void SetUp() override
    {
        QApplication::setApplicationName("barvion");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // Closes each side window still open, then delivers the pending deferred deletes, so any
    // window scheduled for deletion is destroyed before the next test begins.
    void TearDown() override
    {
        for (const char* name : { "find_pairs", "tolerance", "keyboard" })
            if (QWidget* window = open_window(name))
                window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The main window's fields Text1 to Text4 hold Vref, current, R1 and R2.
    QLineEdit* text(int number) { return m_window.findChild<QLineEdit*>(QString("Text%1").arg(number)); }
    // Triggers a menu action found by object name; an absent action fails the test and stops this
    // helper before it dereferences null.
    void trigger(const char* action)
    {
        QAction* found = m_window.findChild<QAction*>(action);
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    // A missing window or control is recorded as a failure, yet null is still returned. Callers
    // that go on to use the result must assert on it first.
    template <typename Control> Control* in(const char* window, const char* name)
    {
        QWidget* top = open_window(window);
        EXPECT_NE(top, nullptr) << window;
        auto* found = top ? top->findChild<Control*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A cell that has no item reads as an empty text.
    static QString cell(QTableWidget* table, int row, int column)
    {
        auto* item = table->item(row, column);
        return item ? item->text() : QString();
    }
    // What a screen reader would speak as the label's name; empty when Qt gives no accessible
    // interface.
    static QString read_aloud(QLabel* label)
    {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
        return reader ? reader->text(QAccessible::Name) : QString();
    }

    // Declared before m_window, so both exist when the window is built with them and are destroyed
    // after it, since members are destroyed in reverse order.
    RecordingStarter m_starter;
    MessageRecorder m_messages;
    MainWindow m_window { m_starter };
};

} // namespace

// Checks the order of the four menus, the two Design items with their captions, and that no direct
// child control lies under the menu bar. It also checks that no side window opens before it is
// chosen.
TEST_F(SideWindowsTest, MenuBarHoldsTheDesignMenuAboveEveryControl)
{
    auto* menus = m_window.findChild<QMenuBar*>("menu_bar");
    ASSERT_NE(menus, nullptr);
    QStringList names, captions;
    for (QAction* action : menus->actions())
        names << action->menu()->objectName();
    EXPECT_EQ(names, QStringList({ "file", "edit", "design", "help" }));
    for (QAction* action : m_window.findChild<QMenu*>("design")->actions())
        captions << action->objectName() + " " + common::caption_without_markers(action->text());
    EXPECT_EQ(captions, QStringList({ "design_find_pairs Find Pairs...", "design_tolerance Tolerance..." }));
    // No control lies under the menu bar, and nothing is open until chosen.
    for (QWidget* control : m_window.findChildren<QWidget*>())
        if (control != menus && !menus->isAncestorOf(control) && control->isVisible()
            && control->parentWidget() == &m_window)
            EXPECT_GT(control->geometry().top(), menus->geometry().bottom())
                << control->objectName().toStdString();
    EXPECT_EQ(open_window("find_pairs"), nullptr);
    EXPECT_EQ(open_window("tolerance"), nullptr);
}

// Opens Find Pairs for 5 V and 10 mA and compares its table with find_pairs run directly. It then
// switches to E96 and uses the second row, which sets the resistors, runs Calculate Actual, and
// can be taken back with one Undo.
TEST_F(SideWindowsTest, FindPairsListsTheBestFiveAndUseCalculatesActual)
{
    text(1)->setText("5");
    text(2)->setText("10");
    trigger("design_find_pairs");
    auto* table = in<common::ResultTable>("find_pairs", "Grid1");
    ASSERT_NE(table, nullptr);
    // The same search run directly, with E24 and R from 0.1 to 1000 k, gives the five rows the
    // table must show in ranked order.
    const auto e24 = find_pairs({ 5, 10 }, { common::ESeries::E24, 0.1, 1000 });
    ASSERT_EQ(table->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        // R1 and R2 are compared as numbers, while Vref must be the exact text picture_text makes.
        EXPECT_EQ(cell(table, row, 0).toDouble(), e24[size_t(row)].r1);
        EXPECT_EQ(cell(table, row, 1).toDouble(), e24[size_t(row)].r2);
        EXPECT_EQ(cell(table, row, 2).toStdString(), common::picture_text(e24[size_t(row)].vref));
    }
    auto* summary = in<QLabel>("find_pairs", "Label1");
    EXPECT_EQ(summary->text(),
        "The best 5 pairs of E24 resistors for Vref 5 V and 10 mA, ranked by the sum of the two errors.");
    EXPECT_EQ(read_aloud(summary), summary->text());
    common::test_support::save_snapshot(*open_window("find_pairs"), "barvion_find_pairs");
    // Every heading and figure shows whole, and the columns fill the table.
    int columns_width = 0;
    // Each column must be at least as wide as its header asks, and wider than every cell's text,
    // so nothing is cut off.
    for (int column = 0; column < table->columnCount(); ++column) {
        const int width = table->horizontalHeader()->sectionSize(column);
        EXPECT_GE(width, table->horizontalHeader()->sectionSizeHint(column)) << column;
        for (int row = 0; row < table->rowCount(); ++row)
            EXPECT_GT(width, table->fontMetrics().horizontalAdvance(cell(table, row, column)))
                << row << column;
        columns_width += width;
    }
    // The column widths together equal the viewport width, so no empty strip or scroll bar is
    // left.
    EXPECT_EQ(columns_width, table->viewport()->width());

    in<QComboBox>("find_pairs", "Combo1")->setCurrentText("E96");
    // Command1 reruns the search with the series now chosen.
    QTest::mouseClick(in<QPushButton>("find_pairs", "Command1"), Qt::LeftButton);
    const auto e96 = find_pairs({ 5, 10 }, { common::ESeries::E96, 0.1, 1000 });
    EXPECT_EQ(cell(table, 0, 0).toDouble(), e96[0].r1);
    table->selectRow(1);
    // Row 1 is the second-best pair, and Command2 copies it into R1 and R2.
    QTest::mouseClick(in<QPushButton>("find_pairs", "Command2"), Qt::LeftButton);
    EXPECT_EQ(text(3)->text().toDouble(), e96[1].r1);
    EXPECT_EQ(text(4)->text().toDouble(), e96[1].r2);
    // Calculate Actual run directly on the copied texts gives the Vref and current the window
    // should now show.
    BarFields actual { "", "", text(3)->text().toStdString(), text(4)->text().toStdString() };
    ASSERT_TRUE(calc_actual(actual).ok());
    EXPECT_EQ(text(1)->text().toStdString(), actual.text1) << "Use presses Calculate Actual";
    EXPECT_EQ(text(2)->text().toStdString(), actual.text2);
    EXPECT_EQ(m_messages.count(), 0u);

    // One Undo takes back the pair and what it gave.
    trigger("edit_undo");
    // A single Undo restores all four fields to the typed design with empty resistor fields.
    EXPECT_EQ(QStringList({ text(1)->text(), text(2)->text(), text(3)->text(), text(4)->text() }),
        QStringList({ "5", "10", "", "" }));
}

// Each window refuses bad input with one message. Find Pairs names what it lacks when Vref and
// current are empty. A lower R bound above the upper one clears the table. Tolerance names the
// resistors it needs, a reference range whose ends are out of order, and a tolerance outside 0 to
// 50.
TEST_F(SideWindowsTest, FindPairsAndToleranceExplainWhatTheyLack)
{
    // Vref and current are still empty here, so Find Pairs reports exactly one message about the
    // design it needs.
    trigger("design_find_pairs");
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.startsWith("Find Pairs needs the design asked for"));
    text(1)->setText("5");
    text(2)->setText("10");
    auto* low = in<QLineEdit>("find_pairs", "Text1");
    // 2000 k lies above the default upper bound of 1000 k.
    low->setText("2000");
    m_messages.clear();
    QTest::mouseClick(in<QPushButton>("find_pairs", "Command1"), Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "R from (k) must not be above R to (k).");
    // The refused search leaves the table empty and shows no stale rows.
    EXPECT_EQ(in<common::ResultTable>("find_pairs", "Grid1")->rowCount(), 0);

    m_messages.clear();
    trigger("design_tolerance");
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.startsWith("Tolerance needs the resistors"));
    text(3)->setText("1.6");
    text(4)->setText("4.3");
    // A Reference from of 1.4 lies above the default Reference to.
    in<QLineEdit>("tolerance", "Text2")->setText("1.4");
    m_messages.clear();
    QTest::mouseClick(in<QPushButton>("tolerance", "Command1"), Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "Reference from (V) must not be above Reference to (V).");
    // The reference bounds are still out of order, yet only the tolerance message appears, so the
    // tolerance is checked before the reference range.
    in<QLineEdit>("tolerance", "Text1")->setText("-1");
    m_messages.clear();
    QTest::mouseClick(in<QPushButton>("tolerance", "Command1"), Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "R tolerance (%) must be a number from 0 to 50.");
}

// The table holds one row for Vref and one for current. Columns 2 and 3 hold the corner extremes,
// and columns 5 and 6 the 50th and 99th percentiles, all as picture_text shows them. The summary
// and the histogram description must also match the computed run.
TEST_F(SideWindowsTest, ToleranceShowsTheCornersPercentilesAndHistograms)
{
    text(3)->setText("1.6");
    text(4)->setText("4.3");
    trigger("design_tolerance");
    auto* table = in<common::ResultTable>("tolerance", "Grid1");
    ASSERT_EQ(table->rowCount(), 2);
    const BarToleranceSettings defaults;
    const BarWorstCase worst = bar_worst_case(1.6, 4.3, defaults);
    const BarMonteCarlo run = bar_monte_carlo(1.6, 4.3, defaults);
    // Turns a computed value into the exact text the table is expected to show.
    auto shown = [](double value) { return QString::fromStdString(common::picture_text(value)); };
    EXPECT_EQ(cell(table, 0, 0), "Vref (V)");
    EXPECT_EQ(cell(table, 0, 2), shown(worst.least.vref));
    EXPECT_EQ(cell(table, 0, 3), shown(worst.greatest.vref));
    EXPECT_EQ(cell(table, 1, 2), shown(worst.least.current));
    EXPECT_EQ(cell(table, 1, 3), shown(worst.greatest.current));
    EXPECT_EQ(cell(table, 0, 5), shown(run.vref.p50));
    EXPECT_EQ(cell(table, 1, 6), shown(run.current.p99));
    auto* summary = in<QLabel>("tolerance", "Label1");
    // The summary states the default settings: ±1%, the reference and adjust ranges, 16 corners,
    // and 1000 draws with seed 1.
    EXPECT_EQ(summary->text(),
        "R1 1.6 k and R2 4.3 k \u00B11%, reference 1.2 V to 1.3 V, adjust current 0.06 mA to 0.1 mA: 16 corners, and 1000 draws with seed 1.");
    EXPECT_EQ(read_aloud(summary), summary->text());
    // Names align left and numbers align right, each centred vertically in its row.
    EXPECT_EQ(table->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter))
        << "names at the left";
    EXPECT_EQ(table->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter))
        << "numbers at the right";
    auto* histogram = in<common::HistogramChart>("tolerance", "Chart1");
    // The histogram's accessible description begins with the draw count and the smallest Vref
    // drawn.
    EXPECT_TRUE(histogram->accessibleDescription().startsWith("1000 draws from " + shown(run.vref.least)))
        << histogram->accessibleDescription().toStdString();
    common::test_support::save_snapshot(*open_window("tolerance"), "barvion_tolerance");
    EXPECT_EQ(m_messages.count(), 0u);
}

// In a locale that writes 0,1 the windows start from numbers it reads.
TEST_F(SideWindowsTest, WindowsStartFromNumbersTheLocaleReads)
{
    // Both windows open while the German locale is the default. The default is switched back
    // before the checks, so the comma texts found show what the windows took on when they opened.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    text(1)->setText("5");
    text(2)->setText("10");
    text(3)->setText("1,6");
    text(4)->setText("4,3");
    trigger("design_find_pairs");
    trigger("design_tolerance");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(m_messages.count(), 0u);
    // The Find Pairs lower bound and the Tolerance reference lower bound start as 0,1 and 1,2.
    EXPECT_EQ(in<QLineEdit>("find_pairs", "Text1")->text(), "0,1");
    EXPECT_EQ(in<QLineEdit>("tolerance", "Text2")->text(), "1,2");
    const QString vref = cell(in<common::ResultTable>("find_pairs", "Grid1"), 0, 2);
    // The Vref shown in the table uses a comma and no point.
    EXPECT_TRUE(vref.contains(',') && !vref.contains('.')) << vref.toStdString();
}

// A screen reader reads every label by its text: the nearest E24 line of the
// main window and the design windows' results.
TEST_F(SideWindowsTest, EveryWindowExposesItsLabelTextsToAScreenReader)
{
    text(1)->setText("5");
    text(2)->setText("10");
    // Command1 fills Label5 with the nearest E24 line; it must not be empty, or the check below
    // would pass on an empty label.
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_FALSE(m_window.findChild<QLabel*>("Label5")->text().isEmpty());
    trigger("design_find_pairs");
    trigger("design_tolerance");
    trigger("help_keyboard");
    for (const char* name : { "find_pairs", "tolerance", "keyboard" })
        ASSERT_NE(open_window(name), nullptr) << name;
    // With all four windows open, no label may have a text that a screen reader cannot reach.
    EXPECT_EQ(common::test_support::unreadable_label_texts_of_open_windows(), QStringList());
}

// Every window shows whole on an 800x600 screen at any scale (the test runs
// again at 1.5 and 2): the main window with its results and the design windows.
TEST_F(SideWindowsTest, EveryWindowFitsASmallScreenAtAnyScale)
{
    // Only the runs that provide an 800x600 screen can check fit, so any other run skips.
    if (!common::test_support::on_smallest_screen())
        GTEST_SKIP() << "needs an 800x600 screen: the runs at each scale have one";
    text(1)->setText("5");
    text(2)->setText("10");
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_FALSE(m_window.findChild<QLabel*>("Label5")->text().isEmpty());
    trigger("design_find_pairs");
    trigger("design_tolerance");
    trigger("help_keyboard");
    for (const char* name : { "find_pairs", "tolerance", "keyboard" })
        ASSERT_NE(open_window(name), nullptr) << name;
    // Snapshots are saved before the layout faults are gathered, so a failing scale still leaves
    // images to inspect.
    common::test_support::save_snapshots_of_open_windows("barvion_fit");
    const QStringList faults = common::test_support::layout_faults_of_open_windows();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A window manager sees the design and keyboard windows as normal windows of
// their own, transient for no window, so none is held above the main window.
TEST_F(SideWindowsTest, SideWindowsAreNormalWindowsTransientForNoneOnX11)
{
    if (!common::test_support::on_x11())
        GTEST_SKIP() << "needs real X11 windows: the barvion_windows_test_x11 run has them";
    const std::pair<const char*, const char*> windows[] = { { "design_find_pairs", "find_pairs" },
        { "design_tolerance", "tolerance" }, { "help_keyboard", "keyboard" } };
    // Each menu item opens its window, which must be exposed before its window-manager properties
    // can be read.
    for (auto [item, name] : windows) {
        SCOPED_TRACE(name);
        trigger(item);
        QWidget* window = open_window(name);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(common::test_support::side_window_faults(*window), QStringList());
    }
}

// Help > Keyboard lists every key of the main window, in a window of its own
// that Esc closes.
TEST_F(SideWindowsTest, KeyboardHelpNamesEveryKeyOfTheMainWindow)
{
    using namespace common::test_support;
    // The keyboard window has no parent and is a plain Qt::Window with its own title.
    trigger("help_keyboard");
    QWidget* window = open_window("keyboard");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowType(), Qt::Window);
    EXPECT_EQ(window->windowTitle(), "Barvion Calculator - Keyboard");
    auto* help = in<QPlainTextEdit>("keyboard", "Text1");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isReadOnly());
    const QString text = help->toPlainText();
    // The shortcut and access-key lists are gathered from the main window itself. A key added
    // there but missing from the help text therefore fails keys_not_in_text.
    const QStringList shortcuts = menu_shortcuts(m_window);
    const QStringList access = access_keys(m_window);
    for (const char* key : { "Ctrl+N", "Ctrl+Q", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "F1" })
        EXPECT_TRUE(shortcuts.contains(key)) << key;
    for (const char* key : { "Alt+F", "Alt+E", "Alt+D", "Alt+H", "Alt+I", "Alt+A" })
        EXPECT_TRUE(access.contains(key)) << key;
    EXPECT_EQ(keys_not_in_text(shortcuts, text), QStringList());
    EXPECT_EQ(keys_not_in_text(access, text), QStringList());
    save_snapshot(*window, "barvion_keyboard");

    // The window is made active so the Esc press reaches the help text.
    QApplication::setActiveWindow(window);
    QPointer<QWidget> closed = window;
    QTest::keyClick(help, Qt::Key_Escape);
    // A destroyed window clears the QPointer, so a window that is either deleted or hidden counts
    // as closed. The main window must stay open.
    EXPECT_TRUE(closed.isNull() || !closed->isVisible());
    EXPECT_TRUE(m_window.isVisible());
}
