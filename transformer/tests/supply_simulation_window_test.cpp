// The Supply Simulation window: opened from the main window's View menu, a
// run on its worker thread that fills the plot, the table and the headroom
// line, the exported netlist run by `ngspice -b`, Cancel, and the messages
// of a run that cannot go.
#include "common/testing/contrast.h"
#include "common/testing/message_recorder.h"
#include "common/testing/snapshot.h"
#include "common/testing/temporary_folder.h"
#include "common/testing/top_level.h"
#include "common/testing/wait.h"
#include "transformer/main_window.h"
#include "transformer/supply_simulation_window.h"
#include "transformer/tests/worked_examples.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

using common::test_support::MessageRecorder;
using common::test_support::TemporaryFolder;
using namespace transformer;

namespace {

// Runs the calculation cycle and returns the model as the cycle left it, without checking whether
// the cycle succeeded, so a test that needs a good model must check the model's figures or the
// window's result itself.
Model calculated(FieldTexts fields)
{
    Model model;
    run_calculation_cycle(model, fields);
    return model;
}

// The figures `ngspice -b` prints for a netlist file.
std::map<QString, double> batch_figures(const QString& file)
{
    // Starts the `ngspice` found on the search path in batch mode and waits up to 120 seconds; the
    // exit code is then expected to be 0.
    QProcess ngspice;
    // Stdout and stderr are merged so every printed line is scanned, whichever stream the figure
    // lines come out on.
    ngspice.setProcessChannelMode(QProcess::MergedChannels);
    ngspice.start(QStringLiteral("ngspice"), { QStringLiteral("-b"), file });
    EXPECT_TRUE(ngspice.waitForFinished(120'000));
    EXPECT_EQ(ngspice.exitCode(), 0);
    std::map<QString, double> figures;
    // Matches lines that begin with a word, spaces, '=', spaces and a number, so "dc_peak =
    // 6.0e+01" gives dc_peak 60.0; indented lines do not match, and a name printed twice keeps its
    // last value.
    const QRegularExpression figure(QStringLiteral(R"(^(\w+)\s+=\s+([-+0-9.eE]+))"));
    for (const QString& line : QString::fromUtf8(ngspice.readAll()).split('\n')) {
        const auto match = figure.match(line);
        if (match.hasMatch())
            figures[match.captured(1)] = match.captured(2).toDouble();
    }
    return figures;
}

// Stands in for the simulator where a test needs it to fail in a set way.
class FailingRunner final : public SpiceRunner {
public:
    // Ignores the netlist and never calls the listener, handing back a plain Failed run whose
    // message is ngspice's time-step complaint; the window must turn that into a message
    // containing "(no convergence)".
    SpiceRun run_transient(const std::string&, SpiceListener&, const std::atomic<bool>&) override
    {
        SpiceRun run;
        run.failure = SpiceFailure::Failed;
        run.message = "doAnalyses: TRAN:  Timestep too small; time = 0.0073, timestep = 1.25e-16";
        return run;
    }
};

// Fixture whose m_messages collects the message boxes the window raises, so each test can count
// them and read their text and title.
class SupplyWindowTest : public ::testing::Test {
protected:
    // Looks a child up by object name; a missing control records a test failure and yields
    // nullptr.
    template <typename T> T* control(SupplySimulationWindow& window, const char* name)
    {
        auto* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void simulate(SupplySimulationWindow& window)
    {
        // Right after the click the window must be running, already have a result, or have raised
        // a message (a bad setting is refused before any run); then the test waits up to 120
        // seconds for the run to end.
        control<QPushButton>(window, "simulate")->click();
        EXPECT_TRUE(window.running() || window.result() || m_messages.count() > 0);
        ASSERT_EVENTUALLY_WITHIN(!window.running(), 120'000);
    }
    MessageRecorder m_messages;
};

TEST_F(SupplyWindowTest, OpensFromTheViewMenuAndSimulatesTheLastCalculate)
{
    MainWindow main;
    main.show();
    // The main window's fields are numbered from 1, while the worked example's texts are indexed
    // from 0.
    for (int n = 1; n <= 9; ++n)
        main.show_text(n, QString::fromStdString(examples::first_example().text[n - 1]));
    // Calculate must run before the menu item so the window has a calculated model to simulate.
    main.calculate_clicked();
    auto* item = main.findChild<QAction*>("view_simulate_supply");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "&Simulate Supply...");
    item->trigger();
    // A window of its own, with no parent to keep it above the main window.
    QList<SupplySimulationWindow*> opened = common::test_support::top_level_windows<SupplySimulationWindow>();
    // Exactly one Supply Simulation window may exist after the menu item is triggered.
    ASSERT_EQ(opened.size(), 1);
    auto* window = opened.front();
    EXPECT_EQ(window->objectName(), "supply_simulation");
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowTitle(), "Supply Simulation");
    EXPECT_TRUE(window->isVisible());

    // Each field is named as its caption reads; the result lines keep their
    // text readable (no accessible name over it).
    const std::pair<const char*, const char*> captions[] = { { "diode_drop", "Diode drop (V)" },
        { "load_kind", "Load" }, { "mains_tolerance", "Mains tolerance (± %)" },
        { "needed_volts", "Least input voltage after the capacitor (V)" }, { "simulate", "Simulate" },
        { "cancel", "Cancel" } };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(control<QWidget>(*window, name)->accessibleName(), QString::fromUtf8(caption)) << name;
    for (const char* name : { "status", "diode_model", "headroom" })
        EXPECT_TRUE(control<QLabel>(*window, name)->accessibleName().isEmpty()) << name;

    // File > Export Supply Netlist... in the main window reaches the same
    // window, which has nothing to export before a run.
    auto* export_item = main.findChild<QAction*>("file_export_netlist");
    ASSERT_NE(export_item, nullptr);
    EXPECT_EQ(export_item->text(), "&Export Supply Netlist...");
    // Triggering export with no run yet must not open a second window and must raise one message
    // beginning "Simulate first".
    export_item->trigger();
    EXPECT_EQ(common::test_support::top_level_windows<SupplySimulationWindow>(),
        QList<SupplySimulationWindow*>({ window }));
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.startsWith("Simulate first"));
    m_messages.clear();

    simulate(*window);
    ASSERT_TRUE(window->result()) << window->status().toStdString();
    EXPECT_EQ(m_messages.count(), 0u);
    // A successful run raises no message and reports how many cycles it took to settle in the
    // status line.
    EXPECT_TRUE(window->status().startsWith("Settled after ")) << window->status().toStdString();

    auto* table = control<QTableWidget>(*window, "figures");
    // Column 0 names the figure, column 1 gives the model's figure, column 2 the simulated one,
    // column 3 the signed percentage difference.
    ASSERT_EQ(table->rowCount(), 11);
    EXPECT_EQ(table->item(0, 0)->text(), "DC volts, peak");
    EXPECT_EQ(table->item(0, 1)->text(), "59.98 V") << "the model's own figure, unchanged";
    const double peak = window->result()->nominal.figures.dc_peak;
    EXPECT_EQ(table->item(0, 2)->text(), QString::number(peak, 'f', 2) + " V");
    // Worked example: a simulated peak of 61.20 V against the model's 59.98 V gives 100 × 1.22 /
    // 59.98 = 2.03, shown as "+2.03 %"; the '+' is written by hand here because the simulated peak
    // is expected above the model's.
    EXPECT_EQ(table->item(0, 3)->text(),
        "+" + QString::number(100 * (peak - main.model().dc_volts) / main.model().dc_volts, 'f', 2) + " %");
    // A row the model has no figure for says so in column 1 and shows "-" as its difference.
    EXPECT_EQ(table->item(1, 1)->text(), "no such figure");
    EXPECT_EQ(table->item(1, 3)->text(), "-");
    EXPECT_EQ(table->item(2, 1)->text(), "1.80 V");
    EXPECT_TRUE(table->item(4, 1)->text().startsWith("none: its duty cycle (100.00 %)"));
    // The model's figure in row 5 is 3.6 times its DC current to two decimals, the same 10.8 the
    // diode label quotes as the model's peak current.
    EXPECT_EQ(table->item(5, 1)->text(), QString::number(3.6 * main.model().dc_amps, 'f', 2) + " A");
    EXPECT_EQ(table->item(10, 0)->text(), "VA used (rated 300 VA)");

    auto* diode = control<QLabel>(*window, "diode_model");
    // The diode label shows the series resistance the diode model uses and how the drop is built
    // from the set drop plus that resistance at the model's peak current.
    EXPECT_TRUE(diode->text().contains("RS = 0.03 ohm")) << diode->text().toStdString();
    EXPECT_TRUE(diode->text().contains("0.80 V plus 0.03 ohm at the model's peak current of 10.8"))
        << diode->text().toStdString();
    // The headroom line reports the trough at the low end of the mains, here the default tolerance
    // of 10 %.
    EXPECT_TRUE(control<QLabel>(*window, "headroom")
                    ->text()
                    .startsWith("At the low end of the mains (-10.0 %) the trough is "));

    auto* chart = control<QChartView>(*window, "waveforms")->chart();
    QStringList names;
    for (QAbstractSeries* series : chart->series()) {
        names << series->name();
        auto* line = static_cast<QLineSeries*>(series);
        // Each plotted series must hold more than 100 points.
        ASSERT_GT(line->count(), 100);
        // the last two cycles: 0 to 40 ms at 50 Hz
        EXPECT_NEAR(line->at(0).x(), 0, 0.5);
        EXPECT_NEAR(line->at(line->count() - 1).x(), 40, 0.5);
    }
    // Series and axes are compared in order, so adding or reordering a series or axis breaks these
    // checks.
    EXPECT_EQ(
        names, QStringList({ "Secondary voltage (V)", "Capacitor voltage (V)", "Diode D1 current (A)" }));
    QStringList titles;
    for (QAbstractAxis* axis : chart->axes())
        titles << axis->titleText();
    EXPECT_EQ(titles,
        QStringList({ "Time over the last two mains cycles (ms)", "Voltage (V)", "Diode current (A)" }));
}

// The netlist the window exports runs in ngspice as it is and prints the
// figures the window simulated, within 0.5%, for both worked examples.
TEST_F(SupplyWindowTest, ExportedNetlistGivesTheWindowsFiguresInNgspiceBatch)
{
    TemporaryFolder folder;
    // Both examples write to the same file name in one folder, so the second run's export
    // overwrites the first's.
    for (const FieldTexts& fields : { examples::first_example(), examples::second_example() }) {
        const Model model = calculated(fields);
        // The window gets the model through a callable; capturing by value keeps the model alive
        // for as long as the window can ask for it.
        SupplySimulationWindow window([model] { return model; });
        window.show();
        simulate(window);
        ASSERT_TRUE(window.result()) << window.status().toStdString();
        const QString path = QString::fromStdString(folder.file("supply.cir"));
        ASSERT_TRUE(window.export_netlist(path));
        // The status line says where the netlist went, after how the run settled.
        EXPECT_TRUE(window.status().startsWith("Settled after ")) << window.status().toStdString();
        // The export notice is appended to the settle message after two spaces, so the status
        // keeps its "Settled after " start.
        EXPECT_TRUE(window.status().endsWith("  The netlist was written to " + path + "."))
            << window.status().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.startsWith("* Bridge rectifier and reservoir capacitor"))
            << "comments give the inputs";
        EXPECT_TRUE(
            text.contains(QString::fromStdString("open-circuit secondary " + fields.text[2] + " V RMS")));

        const auto batch = batch_figures(path);
        const SupplyFigures& f = window.result()->nominal.figures;
        const std::pair<const char*, double> pairs[] = { { "dc_peak", f.dc_peak }, { "dc_mean", f.dc_mean },
            { "ripple_pp", f.ripple_pp }, { "trough", f.trough }, { "conduction_ms", f.conduction_ms },
            { "secondary_peak", f.secondary_peak }, { "secondary_rms", f.secondary_rms },
            { "capacitor_rms", f.capacitor_rms }, { "diode_peak", f.diode_peak },
            { "diode_mean", f.diode_mean }, { "va_used", f.va_used } };
        for (const auto& [name, simulated] : pairs) {
            ASSERT_TRUE(batch.count(name)) << name;
            // Tolerance is 0.5 % of ngspice's figure: a batch value of 60.00 accepts 59.70 to
            // 60.30.
            EXPECT_NEAR(simulated, batch.at(name), 0.005 * std::abs(batch.at(name))) << name;
        }
    }
}

TEST_F(SupplyWindowTest, CancelStopsTheRunAndTheWindowAnswersMeanwhile)
{
    // A capacitor that starts far from its working voltage and charges for
    // many cycles.
    Model slow = calculated(examples::first_example());
    // A 2,000,000 µF capacitor with a 5 V DC result keeps the run going long enough to cancel it
    // mid-way.
    slow.filter_uf = 2'000'000;
    slow.dc_volts = 5;
    SupplySimulationWindow window([slow] { return slow; });
    window.show();
    auto* simulate_button = control<QPushButton>(window, "simulate");
    auto* cancel = control<QPushButton>(window, "cancel");
    // Cancel is disabled while idle; during a run Simulate and the input fields are disabled
    // instead.
    EXPECT_FALSE(cancel->isEnabled());
    simulate_button->click();
    EXPECT_TRUE(window.running());
    EXPECT_FALSE(simulate_button->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(window, "diode_drop")->isEnabled());
    // Progress arrives while the run goes on: the event loop keeps turning.
    ASSERT_EVENTUALLY_WITHIN(window.status().contains("Nominal mains: cycle "), 60'000);
    cancel->click();
    // Once Cancel is clicked the run must wind down within 10 seconds.
    ASSERT_EVENTUALLY_WITHIN(!window.running(), 10'000);
    EXPECT_TRUE(window.status().startsWith("Cancelled")) << window.status().toStdString();
    EXPECT_FALSE(window.result());
    // A cancel leaves the window with no result and raises no message box, only a status starting
    // "Cancelled".
    EXPECT_EQ(m_messages.count(), 0u) << "a cancel is no failure";
    EXPECT_TRUE(simulate_button->isEnabled());

    // Closing the window in the middle of a run stops it too.
    simulate_button->click();
    ASSERT_EVENTUALLY_WITHIN(window.status().contains("cycle"), 60'000);
    // Closing must stop the run before it returns, since running() is checked at once with no
    // wait.
    window.close();
    EXPECT_FALSE(window.running());
}

TEST_F(SupplyWindowTest, EachFailureGivesItsMessage)
{
    const Model good = calculated(examples::first_example());
    Model no_load = good;
    no_load.load_amps = 0;
    Model no_capacitor = good;
    no_capacitor.filter_uf = 0;
    // Each row gives a model, whether to swap in FailingRunner, an optional field to overwrite
    // with text (nullptr leaves the fields alone), and words the single message must contain.
    const struct {
        const char* name;
        Model model;
        bool failing_runner;
        const char* field;
        const char* text;
        const char* words;
    } rows[] = {
        { "no load", no_load, false, nullptr, nullptr, "no load to simulate" },
        { "zero capacitance", no_capacitor, false, nullptr, nullptr, "no reservoir capacitor" },
        { "no convergence", good, true, nullptr, nullptr, "(no convergence)" },
        { "diode drop not a number", good, false, "diode_drop", "0,8x", "The diode drop must be a number" },
        { "diode drop zero", good, false, "diode_drop", "0", "diode drop must be a number of volts above 0" },
        { "tolerance not a number", good, false, "mains_tolerance", "ten",
            "The mains tolerance must be a number" },
    };
    for (const auto& row : rows) {
        m_messages.clear();
        const Model model = row.model;
        // A fresh window per row, so no state from an earlier failure carries over.
        SupplySimulationWindow window([model] { return model; }, nullptr,
            row.failing_runner ? std::make_unique<FailingRunner>() : nullptr);
        window.show();
        // The field is edited before Simulate so the window's own checks reject the setting.
        if (row.field)
            control<QLineEdit>(window, row.field)->setText(row.text);
        simulate(window);
        // Every failure raises exactly one message titled "Supply Simulation", leaves no result
        // and re-enables Simulate.
        ASSERT_EQ(m_messages.count(), 1u) << row.name;
        EXPECT_TRUE(m_messages.last().text.contains(row.words))
            << row.name << ": " << m_messages.last().text.toStdString();
        EXPECT_EQ(m_messages.last().title, "Supply Simulation");
        EXPECT_FALSE(window.result()) << row.name;
        EXPECT_TRUE(control<QPushButton>(window, "simulate")->isEnabled()) << row.name;
    }

    // Nothing to export before a run.
    m_messages.clear();
    SupplySimulationWindow window([good] { return good; });
    TemporaryFolder folder;
    // Export before any run returns false, raises "Simulate first" and creates no file.
    EXPECT_FALSE(window.export_netlist(QString::fromStdString(folder.file("none.cir"))));
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.startsWith("Simulate first"));
    EXPECT_FALSE(folder.exists("none.cir"));
}

TEST_F(SupplyWindowTest, ResistorLoadAndHeadroomBelowTheNeededVoltage)
{
    const Model model = calculated(examples::first_example());
    SupplySimulationWindow window([model] { return model; });
    window.show();
    // Index 1 of the load combo is the resistor load, as the netlist's "Rload out 0 " line
    // confirms.
    control<QComboBox>(window, "load_kind")->setCurrentIndex(1);
    // A needed 70 V with a 15 % tolerance puts the low-mains trough below what is needed, so the
    // headroom line must say "NOT enough".
    control<QLineEdit>(window, "needed_volts")->setText("70");
    control<QLineEdit>(window, "mains_tolerance")->setText("15");
    simulate(window);
    ASSERT_TRUE(window.result()) << window.status().toStdString();
    EXPECT_EQ(window.result()->nominal.circuit.load_kind, SupplyLoadKind::Resistor);
    EXPECT_NE(window.result()->nominal.netlist.find("Rload out 0 "), std::string::npos);
    const QString headroom = control<QLabel>(window, "headroom")->text();
    EXPECT_TRUE(headroom.startsWith("At the low end of the mains (-15.0 %)")) << headroom.toStdString();
    EXPECT_TRUE(headroom.contains("NOT enough")) << headroom.toStdString();
    EXPECT_TRUE(headroom.contains("below the 70.00 V")) << headroom.toStdString();
    common::test_support::save_snapshot(window, "supply_simulation");
}

TEST_F(SupplyWindowTest, ReadableUnderADarkPalette)
{
    const Model model = calculated(examples::first_example());
    SupplySimulationWindow window([model] { return model; });
    // The dark palette must switch the chart to its dark theme.
    window.setPalette(common::test_support::dark_palette());
    window.show();
    simulate(window);
    ASSERT_TRUE(window.result());
    auto* chart = control<QChartView>(window, "waveforms")->chart();
    EXPECT_EQ(chart->theme(), QChart::ChartThemeDark);
    const QColor background = chart->backgroundBrush().color();
    for (QAbstractSeries* series : chart->series()) {
        const QColor line = static_cast<QLineSeries*>(series)->pen().color();
        // Each waveform line needs at least 3:1 contrast with the chart background and with white,
        // so it stays visible on either.
        EXPECT_GE(common::test_support::contrast_ratio(line, background), 3.0)
            << series->name().toStdString();
        EXPECT_GE(common::test_support::contrast_ratio(line, Qt::white), 3.0) << series->name().toStdString();
    }
    // Every piece of text the window shows needs at least 4.5:1 contrast.
    for (const auto& text : common::test_support::text_contrasts(window))
        EXPECT_GE(text.ratio, 4.5) << text.control.toStdString();
    common::test_support::save_snapshot(window, "supply_simulation_dark");
}

} // namespace
