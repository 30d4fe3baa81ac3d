#include "common/testing/accessible_text.h"
#include "common/testing/layout_fit.h"
#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/snapshot.h"
#include "common/testing/window_manager.h"
#include "common/widgets/histogram_chart.h"
#include "common/widgets/result_table.h"
#include "zarvel/filter_equations.h"
#include "zarvel/gbw_compensation.h"
#include "zarvel/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarvel;
using common::test_support::MessageRecorder;

namespace {

QWidget* open_window(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// What a screen reader reads as the label's name: its text, never a name
// put over it.
QString read_aloud(QLabel* label)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
    return reader ? reader->text(QAccessible::Name) : QString();
}

class DesignTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override
    {
        for (const char* name : { "find_parts", "tolerance", "response" })
            if (QWidget* window = open_window(name))
                window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLineEdit* field(int index)
    {
        return m_window.findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(index));
    }
    void fill(const std::array<QString, 7>& texts)
    {
        for (int i = 0; i < 7; ++i)
            field(i)->setText(texts[size_t(i)]);
    }
    std::array<QString, 7> texts()
    {
        std::array<QString, 7> result;
        for (int i = 0; i < 7; ++i)
            result[size_t(i)] = field(i)->text();
        return result;
    }
    void trigger(const char* action)
    {
        QAction* found = m_window.findChild<QAction*>(action);
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    template <typename Control> Control* in(const char* window, const char* name)
    {
        QWidget* top = open_window(window);
        EXPECT_NE(top, nullptr) << window;
        auto* found = top ? top->findChild<Control*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString cell(common::ResultTable* table, int row, int column)
    {
        auto* item = table->item(row, column);
        return item ? item->text() : QString();
    }

    MessageRecorder m_messages;
    MainWindow m_window;
};

} // namespace

TEST_F(DesignTools, MenuItemsOpenTheirWindowsOnlyWhenChosen)
{
    struct Item {
        const char* action;
        const char* caption;
        const char* window;
    };
    const Item items[] = {
        { "design_find_parts", "Find Parts...", "find_parts" },
        { "design_tolerance", "Tolerance...", "tolerance" },
    };
    for (const Item& item : items) {
        auto* action = m_window.findChild<QAction*>(item.action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(common::caption_without_markers(action->text()), item.caption);
        EXPECT_EQ(open_window(item.window), nullptr) << "nothing opens or runs at start";
    }
    fill({ "1000", "1", "5", "10", "79.577", "1.624", "159.154" });
    trigger("design_find_parts");
    EXPECT_NE(open_window("find_parts"), nullptr);
    EXPECT_EQ(open_window("tolerance"), nullptr);
}

TEST_F(DesignTools, FindPartsListsTheSearchAndUseCalculatesTheChosenSet)
{
    fill({ "1000", "1", "5", "10", "", "", "" });
    trigger("design_find_parts");
    auto* table = in<common::ResultTable>("find_parts", "Grid1");
    ASSERT_NE(table, nullptr);
    const auto expected
        = find_parts({ 1000, 1, 5 }, { common::ESeries::E12, 1, 1000, common::ESeries::E24, 1, 1000 });
    ASSERT_EQ(table->rowCount(), int(expected.size()));
    ASSERT_EQ(expected.size(), part_sets_shown);
    for (int row = 0; row < table->rowCount(); ++row) {
        EXPECT_EQ(cell(table, row, 0).toDouble(), expected[size_t(row)].capacitance);
        EXPECT_EQ(cell(table, row, 1).toDouble(), expected[size_t(row)].r1);
        EXPECT_EQ(cell(table, row, 3).toDouble(), expected[size_t(row)].r3);
    }
    auto* summary = in<QLabel>("find_parts", "Label1");
    EXPECT_TRUE(summary->text().startsWith("The best 10 sets of E12 capacitors and E24 resistors"))
        << summary->text().toStdString();
    EXPECT_EQ(read_aloud(summary), summary->text());
    common::test_support::save_snapshot(*open_window("find_parts"), "zarvel_find_parts");
    // Tab runs along the capacitor row, then the resistor row.
    QWidget* after_capacitors = in<QLineEdit>("find_parts", "Text2")->nextInFocusChain();
    while (after_capacitors->focusPolicy() == Qt::NoFocus)
        after_capacitors = after_capacitors->nextInFocusChain();
    EXPECT_EQ(after_capacitors, in<QComboBox>("find_parts", "Combo2"));

    // E96 and E6 found again from the window's own settings.
    in<QComboBox>("find_parts", "Combo1")->setCurrentText("E6");
    in<QComboBox>("find_parts", "Combo2")->setCurrentText("E96");
    QTest::mouseClick(in<QPushButton>("find_parts", "Command1"), Qt::LeftButton);
    const auto e96
        = find_parts({ 1000, 1, 5 }, { common::ESeries::E6, 1, 1000, common::ESeries::E96, 1, 1000 });
    EXPECT_EQ(cell(table, 0, 1).toDouble(), e96[0].r1);
    EXPECT_LE(e96[0].worst, expected[0].worst);

    table->selectRow(2);
    QTest::mouseClick(in<QPushButton>("find_parts", "Command2"), Qt::LeftButton);
    const PartSet& used = e96[2];
    const auto after = texts();
    EXPECT_EQ(after[3].toDouble(), used.capacitance);
    EXPECT_EQ(after[4].toDouble(), used.r1);
    EXPECT_EQ(after[5].toDouble(), used.r2);
    EXPECT_EQ(after[6].toDouble(), used.r3);
    const FilterOutcome built = calc_filter(
        after[3].toStdString(), after[4].toStdString(), after[5].toStdString(), after[6].toStdString());
    EXPECT_EQ(after[0].toStdString(), built.results[0]) << "Use presses Calculate F";
    EXPECT_EQ(after[2].toStdString(), built.results[2]);
    EXPECT_EQ(m_messages.count(), 0u);
    // Use kept what was asked for: Calculate R designs for it again.
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(field(0)->text(), "1000");
    EXPECT_EQ(field(2)->text(), "5");
}

TEST_F(DesignTools, FindPartsRefusesBadRangesAndMissingTargetsChangingNothing)
{
    fill({ "1000", "1", "5", "10", "", "", "" });
    trigger("design_find_parts");
    auto* table = in<common::ResultTable>("find_parts", "Grid1");
    const QString first = cell(table, 0, 1);
    struct Case {
        const char* field;
        QString text;
        QString message;
    };
    const Case cases[] = {
        { "Text1", "0", "C from (nF) must be a number above 0." },
        { "Text4", "abc", "R to (k) must be a number above 0." },
        { "Text3", "5000", "R from (k) must not be above R to (k)." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto* range = in<QLineEdit>("find_parts", c.field);
        const QString kept = range->text();
        range->setText(c.text);
        m_messages.clear();
        QTest::mouseClick(in<QPushButton>("find_parts", "Command1"), Qt::LeftButton);
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_EQ(m_messages.last().text, c.message);
        EXPECT_EQ(range->text(), c.text) << "the field keeps what was typed";
        EXPECT_EQ(cell(table, 0, 1), first);
        range->setText(kept);
    }
    field(2)->clear();
    m_messages.clear();
    QTest::mouseClick(in<QPushButton>("find_parts", "Command1"), Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.contains("Freq (Hz), Gain and Q must each hold a number above 0"));
}

TEST_F(DesignTools, ToleranceShowsRepeatablePercentilesCornersYieldAndHistograms)
{
    fill({ "1000", "1", "5", "10", "79.577", "1.624", "159.154" });
    trigger("design_tolerance");
    auto* table = in<common::ResultTable>("tolerance", "Grid1");
    ASSERT_EQ(table->rowCount(), 3);
    const MfbCircuit circuit { 10e-9, 79577, 1624, 159154 };
    const MonteCarloRun run = monte_carlo(circuit, {});
    const WorstCase worst = worst_case(circuit, {});
    EXPECT_EQ(cell(table, 0, 0), "Freq (Hz)");
    auto near
        = [](const QString& shown, double value) { return std::abs(shown.toDouble() / value - 1) < 1e-4; };
    EXPECT_TRUE(near(cell(table, 0, 2), run.f0.p1)) << cell(table, 0, 2).toStdString();
    EXPECT_TRUE(near(cell(table, 0, 3), run.f0.p50));
    EXPECT_TRUE(near(cell(table, 2, 4), run.q.p99));
    EXPECT_TRUE(near(cell(table, 1, 5), worst.least.gain));
    EXPECT_TRUE(near(cell(table, 2, 6), worst.greatest.q));
    auto* summary = in<QLabel>("tolerance", "Label1");
    EXPECT_TRUE(
        summary->text().startsWith("1000 draws with seed 1, uniform within R \u00B11% and C \u00B15%"))
        << summary->text().toStdString();
    EXPECT_TRUE(summary->text().contains("over 32 corners"));
    auto* yield = in<QLabel>("tolerance", "Label2");
    const double share = draw_yield(run, *figures_of(parts_of(circuit, std::nullopt)), { 0.02, 0.05, 0.1 });
    EXPECT_EQ(yield->text(),
        QStringLiteral("Yield: %1% of the draws have Freq \u00B12%, gain \u00B15%, Q \u00B110% of nominal.")
            .arg(share * 100, 0, 'f', 2));
    for (QLabel* label : { summary, yield })
        EXPECT_EQ(read_aloud(label), label->text());
    auto* histogram = in<common::HistogramChart>("tolerance", "Chart1");
    EXPECT_TRUE(histogram->accessibleDescription().startsWith("1000 draws from "))
        << histogram->accessibleDescription().toStdString();
    common::test_support::save_snapshot(*open_window("tolerance"), "zarvel_tolerance");

    // The same seed again gives the same table; another seed another.
    const QString p1 = cell(table, 0, 2);
    QTest::mouseClick(in<QPushButton>("tolerance", "Command1"), Qt::LeftButton);
    EXPECT_EQ(cell(table, 0, 2), p1);
    in<QLineEdit>("tolerance", "Text6")->setText("77");
    QTest::mouseClick(in<QPushButton>("tolerance", "Command1"), Qt::LeftButton);
    EXPECT_NE(cell(table, 0, 2), p1);
    EXPECT_TRUE(summary->text().contains("seed 77"));
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(DesignTools, ToleranceWithTheOpAmpDrawsItsGbwToo)
{
    fill({ "1000", "1", "5", "10", "79.577", "1.624", "159.154" });
    trigger("design_tolerance");
    auto* gbw = in<QLineEdit>("tolerance", "Text3");
    EXPECT_FALSE(gbw->isEnabled()) << "an ideal op-amp until asked";
    EXPECT_EQ(gbw->text(), "1M");
    in<QCheckBox>("tolerance", "Check1")->setChecked(true);
    EXPECT_TRUE(gbw->isEnabled());
    gbw->setText("300k");
    in<QLineEdit>("tolerance", "Text5")->setText("200");
    QTest::mouseClick(in<QPushButton>("tolerance", "Command1"), Qt::LeftButton);
    auto* summary = in<QLabel>("tolerance", "Label1");
    EXPECT_TRUE(summary->text().contains("200 draws with seed 1")) << summary->text().toStdString();
    EXPECT_TRUE(summary->text().contains("an op-amp of GBW 300 kHz \u00B120%; worst case over 64 corners"))
        << summary->text().toStdString();
    ToleranceSettings settings;
    settings.gbw = 3e5;
    settings.gbw_spread = 0.2;
    settings.draws = 200;
    const MonteCarloRun run = monte_carlo({ 10e-9, 79577, 1624, 159154 }, settings);
    auto* table = in<common::ResultTable>("tolerance", "Grid1");
    EXPECT_NEAR(cell(table, 0, 3).toDouble(), run.f0.p50, 0.01);
    EXPECT_LT(run.f0.p50, 995) << "a slow op-amp pulls f0 down";

    gbw->setText("fast");
    m_messages.clear();
    QTest::mouseClick(in<QPushButton>("tolerance", "Command1"), Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "GBW (Hz) must be a number above 0.");
}

TEST_F(DesignTools, ToleranceSpreadShowsAsABandOnTheOpenResponse)
{
    fill({ "1000", "1", "5", "10", "79.577", "1.624", "159.154" });
    trigger("design_response");
    auto* chart = in<QChartView>("response", "Chart1");
    ASSERT_NE(chart, nullptr);
    QAreaSeries* band = nullptr;
    for (QAbstractSeries* series : chart->chart()->series())
        if (series->name() == "Tolerance spread")
            band = static_cast<QAreaSeries*>(series);
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->isVisible()) << "no band before a run";
    trigger("design_tolerance");
    EXPECT_TRUE(band->isVisible());
    const auto upper = band->upperSeries()->points(), lower = band->lowerSeries()->points();
    ASSERT_EQ(upper.size(), lower.size());
    ASSERT_FALSE(upper.isEmpty());
    for (int i = 0; i < upper.size(); i += 50)
        EXPECT_LT(lower[i].y(), upper[i].y());
    common::test_support::save_snapshot(*open_window("response"), "zarvel_response_spread");
    // A new circuit has no spread yet.
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    EXPECT_FALSE(band->isVisible());
}

TEST_F(DesignTools, CompensateForGbwOffersResistorsThatMeetTheTargets)
{
    fill({ "5000", "1", "10", "10", "", "", "" });
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    const auto ideal = texts();
    trigger("design_response");
    auto* compensate = in<QPushButton>("response", "Command3");
    ASSERT_NE(compensate, nullptr);
    EXPECT_EQ(compensate->accessibleName(), "Compensate for GBW");

    m_messages.answer(common::MessageResult::No);
    QTest::mouseClick(compensate, Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().buttons, common::MessageButtons::YesNo);
    EXPECT_TRUE(m_messages.last().text.startsWith("With an op-amp of GBW 1 MHz, R1 "))
        << m_messages.last().text.toStdString();
    EXPECT_EQ(texts(), ideal) << "No writes nothing";

    m_messages.answer(common::MessageResult::Yes);
    QTest::mouseClick(compensate, Qt::LeftButton);
    const CompensationOutcome outcome = compensate_for_gbw({ 5000, 1, 10 }, 10e-9, 1e6);
    const auto after = texts();
    EXPECT_EQ(after[4].toDouble(), std::floor(outcome.circuit.r1) / 1000);
    EXPECT_EQ(after[6].toDouble(), std::floor(outcome.circuit.r3) / 1000);
    EXPECT_EQ(after[0], "5000") << "the values asked for stay";
    EXPECT_NE(after[4], ideal[4]);
    // The response now peaks where asked, to within the whole ohms written.
    auto* limited = in<QLabel>("response", "Label3");
    const QString shown = limited->text().section(": f0 ", 1).section(' ', 0, 0);
    EXPECT_NEAR(shown.toDouble(), 5000, 5) << limited->text().toStdString();
    // Calculate F then shows the ideal op-amp's figures, and Calculate R designs for 5000 Hz again.
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    EXPECT_NE(field(0)->text(), "5000");
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(texts(), ideal);

    // Far beyond the op-amp: said, and nothing written.
    fill({ "200000", "1", "10", "1", "1", "1", "1" });
    m_messages.clear();
    QTest::mouseClick(compensate, Qt::LeftButton);
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.contains("No resistor values give f0, gain and Q as asked"));
    EXPECT_EQ(field(4)->text(), "1");
}

// A screen reader reads every label of every window by its text: the snap
// report, the response lines and the design windows' results included.
TEST_F(DesignTools, EveryWindowExposesItsLabelTextsToAScreenReader)
{
    fill({ "1000", "1", "5", "10", "", "", "" });
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    trigger("design_snap_e24");
    ASSERT_FALSE(m_window.findChild<QLabel*>("Label6")->text().isEmpty());
    for (const char* action : { "design_response", "design_find_parts", "design_tolerance", "help_octv",
             "help_pref", "help_keys", "help_about" })
        trigger(action);
    QWidget* response = open_window("response");
    ASSERT_NE(response, nullptr);
    ASSERT_FALSE(response->findChild<QLabel*>("Label4")->text().isEmpty()) << "the response lines are filled";
    EXPECT_EQ(common::test_support::unreadable_label_texts_of_open_windows(), QStringList());
    for (const char* name : { "octaves", "preferred", "keyboard", "Aboutbox" })
        if (QWidget* window = open_window(name))
            window->close();
}

// Every window shows whole on an 800x600 screen at any scale (the test runs
// again at 1.5 and 2): the main window after a snap, the response with its
// result lines, the design and reference windows.
TEST_F(DesignTools, EveryWindowFitsASmallScreenAtAnyScale)
{
    if (!common::test_support::on_smallest_screen())
        GTEST_SKIP() << "needs an 800x600 screen: the runs at each scale have one";
    fill({ "1000", "1", "5", "10", "", "", "" });
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    trigger("design_snap_e24");
    ASSERT_FALSE(m_window.findChild<QLabel*>("Label6")->text().isEmpty());
    for (const char* action : { "design_response", "design_find_parts", "design_tolerance", "help_octv",
             "help_pref", "help_about" })
        trigger(action);
    QWidget* response = open_window("response");
    ASSERT_NE(response, nullptr);
    ASSERT_FALSE(response->findChild<QLabel*>("Label4")->text().isEmpty()) << "the response lines are filled";
    common::test_support::save_snapshots_of_open_windows("zarvel_fit");
    const QStringList faults = common::test_support::layout_faults_of_open_windows();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (const char* name : { "octaves", "preferred", "Aboutbox" })
        if (QWidget* window = open_window(name))
            window->close();
}

// A window manager sees every side window as a normal window of its own,
// transient for no window, so none is held above the main window.
TEST_F(DesignTools, SideWindowsAreNormalWindowsTransientForNoneOnX11)
{
    if (!common::test_support::on_x11())
        GTEST_SKIP() << "needs real X11 windows: the zarvel_windows_test_x11 run has them";
    fill({ "1000", "1", "5", "10", "", "", "" });
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    struct Side {
        const char* action;
        const char* name;
    };
    for (Side side : { Side { "design_response", "response" }, Side { "design_find_parts", "find_parts" },
             Side { "design_tolerance", "tolerance" }, Side { "help_octv", "octaves" },
             Side { "help_pref", "preferred" }, Side { "help_keys", "keyboard" },
             Side { "help_about", "Aboutbox" } }) {
        SCOPED_TRACE(side.name);
        trigger(side.action);
        QWidget* window = open_window(side.name);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(common::test_support::side_window_faults(*window), QStringList());
    }
    for (const char* name : { "octaves", "preferred", "keyboard", "Aboutbox" })
        if (QWidget* window = open_window(name))
            window->close();
}
