/*
 * A Qt window that collects the supply settings, runs simulate_supply on a worker thread, and
 * shows the result. The result appears as a plot of the last two mains cycles, a table of model
 * and simulated figures, and a headroom line. simulate_clicked parses the fields and starts the
 * thread. The thread posts progress updates, and finally its result, back to the GUI thread as
 * queued calls handled by show_progress and finish. finish joins the thread and keeps a successful
 * result for show_result and the netlist export. The atomic cancel flag is shared with the thread;
 * stop_worker sets it and joins, and both the destructor and closeEvent call it.
 */
#include "transformer/supply_simulation_window.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "common/widgets/menus.h"
#include "common/widgets/screen_fit.h"
#include "transformer/ngspice_runner.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace transformer {

namespace {

// Line colours that read on a light and on a dark chart alike.
const QColor secondary_colour(0x2a, 0x7f, 0xd4);
const QColor output_colour(0xe0, 0x7a, 0x10);
const QColor diode_colour(0xb0, 0x4f, 0xc0);

QString number(double value, int decimals = 2) { return common::to_qt(fixed_text(value, decimals)); }

QString with_unit(double value, const std::string& unit)
{
    // Values in ms get three decimals, all others two.
    return number(value, unit == "ms" ? 3 : 2) + QLatin1Char(' ') + common::to_qt(unit);
}

// How long the last simulation ran before it settled, for the status line.
QString settled_text(const SupplySimulation& sim)
{
    // The time is that of the nominal run, in whole milliseconds.
    return QStringLiteral(
        "Settled after %1 mains cycles (%2 ms simulated); at the low end of the mains after %3.")
        .arg(sim.nominal.cycles)
        .arg(number(sim.nominal.stop_seconds * 1000, 0))
        .arg(sim.low_mains.cycles);
}

// The table's columns.
const QStringList columns { QStringLiteral("Figure"), QStringLiteral("Model"), QStringLiteral("Simulation"),
    QStringLiteral("Difference") };

} // namespace

QString SupplySimulationWindow::title() { return QStringLiteral("Supply Simulation"); }

SupplySimulationWindow::SupplySimulationWindow(
    std::function<Model()> model, QWidget* parent, std::unique_ptr<SpiceRunner> runner)
    : QWidget(parent, Qt::Window)
    , m_model(std::move(model))
    , m_runner(runner ? std::move(runner) : std::make_unique<NgspiceRunner>())
{
    setObjectName(QStringLiteral("supply_simulation"));
    setWindowTitle(title());

    auto* menus = new QMenuBar(this);
    QMenu* file = common::add_menu(*menus, QStringLiteral("file"), QStringLiteral("&File"));
    common::add_item(*file, QStringLiteral("file_export_netlist"),
        QStringLiteral("&Export Supply Netlist..."), this, &SupplySimulationWindow::export_netlist_clicked);
    common::add_item(*file, QStringLiteral("file_close"), QStringLiteral("&Close"), this, &QWidget::close);

    // Makes a named, narrow line edit with the given starting text.
    const auto field = [](const char* name, const QString& caption, const QString& text) {
        auto* edit = new QLineEdit(text);
        common::name_control(edit, QString::fromLatin1(name), caption);
        edit->setMaximumWidth(120);
        return edit;
    };
    const QString diode_caption = QStringLiteral("&Diode drop (V)");
    const QString load_caption = QStringLiteral("&Load");
    const QString tolerance_caption = QStringLiteral("Mains &tolerance (± %)");
    const QString needed_caption = QStringLiteral("Least &input voltage after the capacitor (V)");
    // Defaults: 0.80 V diode drop, 10 % tolerance and 0 V needed.
    m_diode_field = field("diode_drop", diode_caption, QStringLiteral("0.80"));
    m_load_kind = new QComboBox;
    common::name_control(m_load_kind, QStringLiteral("load_kind"), load_caption);
    // The item order matters: simulate_clicked maps index 1 to Resistor and any other index to
    // constant current.
    m_load_kind->addItems({ QStringLiteral("Constant current"), QStringLiteral("Resistor") });
    m_tolerance_field = field("mains_tolerance", tolerance_caption, QStringLiteral("10"));
    m_needed_field = field("needed_volts", needed_caption, QStringLiteral("0"));
    auto* form = new QFormLayout;
    form->addRow(diode_caption, m_diode_field);
    form->addRow(load_caption, m_load_kind);
    form->addRow(tolerance_caption, m_tolerance_field);
    form->addRow(needed_caption, m_needed_field);

    m_simulate = new QPushButton(QStringLiteral("&Simulate"));
    common::name_control(m_simulate, QStringLiteral("simulate"), m_simulate->text());
    m_simulate->setDefault(true);
    connect(m_simulate, &QPushButton::clicked, this, &SupplySimulationWindow::simulate_clicked);
    m_cancel_button = new QPushButton(QStringLiteral("&Cancel"));
    common::name_control(m_cancel_button, QStringLiteral("cancel"), m_cancel_button->text());
    connect(m_cancel_button, &QPushButton::clicked, this, &SupplySimulationWindow::cancel_clicked);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    m_progress->setTextVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_simulate);
    buttons->addWidget(m_cancel_button);
    buttons->addWidget(m_progress, 1);

    const auto result_label = [](const char* name, const QString& role) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        label->setAccessibleDescription(role);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_status = result_label("status", QStringLiteral("State of the simulation"));
    m_diode_note = result_label("diode_model", QStringLiteral("The diode model the circuit uses"));
    // A placeholder until a successful run replaces it with the run's diode_text.
    m_diode_note->setText(QStringLiteral(
        "Diodes: a SPICE junction model that drops the diode drop above at the model's peak current, plus the model's 0.03 ohm; the window names its parameters after a run."));
    m_headroom = result_label("headroom", QStringLiteral("Headroom at the low end of the mains"));

    build_chart();
    auto* view = new QChartView(m_chart);
    view->setObjectName(QStringLiteral("waveforms"));
    view->setAccessibleName(QStringLiteral("Waveforms of the last two mains cycles"));
    view->setRenderHint(QPainter::Antialiasing);
    // The plot, the table and the settings fit an 800x600 screen.
    view->setMinimumSize(480, 180);

    // The column count comes from the shared columns list, which show_result also walks.
    m_table = new QTableWidget(0, static_cast<int>(columns.size()));
    m_table->setObjectName(QStringLiteral("figures"));
    m_table->setAccessibleName(QStringLiteral("Figures"));
    m_table->setHorizontalHeaderLabels(columns);
    m_table->verticalHeader()->hide();
    // The table only displays results and cannot be edited.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumHeight(100);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(form);
    layout->addWidget(m_diode_note);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    // The user shares the height between the plot and the table.
    auto* results = new QSplitter(Qt::Vertical);
    results->setObjectName(QStringLiteral("results"));
    results->setChildrenCollapsible(false);
    results->addWidget(view);
    results->addWidget(m_table);
    // Extra height goes to the plot; the table keeps its share.
    results->setStretchFactor(0, 1);
    results->setStretchFactor(1, 0);
    // room for the whole table under a plot that keeps the rest
    results->setSizes({ 400, 370 });
    layout->addWidget(results, 1);
    layout->addWidget(m_headroom);

    // Starts idle: Simulate is enabled, Cancel is disabled and the bar is empty.
    set_running(false);
    m_status->setText(QStringLiteral("Press Simulate to run the supply of the last Calculate in ngspice."));
    // Applied once here; changeEvent repeats it on each palette change.
    follow_palette();
    common::resize_within_screen(*this, { 780, 980 });
}

// Joins the worker before the members it uses go away.
SupplySimulationWindow::~SupplySimulationWindow() { stop_worker(); }

void SupplySimulationWindow::build_chart()
{
    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("supply_chart"));
    m_time_axis = new QValueAxis;
    m_time_axis->setTitleText(QStringLiteral("Time over the last two mains cycles (ms)"));
    m_volts_axis = new QValueAxis;
    m_volts_axis->setTitleText(QStringLiteral("Voltage (V)"));
    m_amps_axis = new QValueAxis;
    m_amps_axis->setTitleText(QStringLiteral("Diode current (A)"));
    m_amps_axis->setGridLineVisible(false); // the volts axis draws the grid
    for (QValueAxis* axis : { m_time_axis, m_volts_axis, m_amps_axis })
        axis->setLabelFormat(QStringLiteral("%g"));
    m_chart->addAxis(m_time_axis, Qt::AlignBottom);
    m_chart->addAxis(m_volts_axis, Qt::AlignLeft);
    m_chart->addAxis(m_amps_axis, Qt::AlignRight);
    m_secondary = new QLineSeries;
    m_secondary->setName(QStringLiteral("Secondary voltage (V)"));
    m_output = new QLineSeries;
    m_output->setName(QStringLiteral("Capacitor voltage (V)"));
    m_diode = new QLineSeries;
    m_diode->setName(QStringLiteral("Diode D1 current (A)"));
    // The diode current is drawn against the right-hand amps axis, and both voltages against the
    // left-hand volts axis.
    for (QLineSeries* series : { m_secondary, m_output, m_diode }) {
        m_chart->addSeries(series);
        series->attachAxis(m_time_axis);
        series->attachAxis(series == m_diode ? m_amps_axis : m_volts_axis);
    }
    m_chart->legend()->setAlignment(Qt::AlignBottom);
}

QString SupplySimulationWindow::status() const { return m_status->text(); }

void SupplySimulationWindow::set_running(bool running)
{
    // During a run only Cancel is enabled. The fields are locked, so the tolerance text that
    // show_progress reads stays the one the run uses.
    m_simulate->setEnabled(!running);
    m_cancel_button->setEnabled(running);
    for (QWidget* field :
        std::initializer_list<QWidget*> { m_diode_field, m_load_kind, m_tolerance_field, m_needed_field })
        field->setEnabled(!running);
    // The bar empties whenever the window goes idle.
    if (!running)
        m_progress->setValue(0);
}

void SupplySimulationWindow::simulate_clicked()
{
    // A second click during a run is ignored.
    if (running())
        return;
    SupplySettings settings;
    // The three numeric fields are parsed in this order, each into its place in settings.
    const struct {
        QLineEdit* field;
        double* value;
        const char* what;
    } fields[] = {
        { m_diode_field, &settings.options.diode_volts, "The diode drop" },
        { m_tolerance_field, &settings.tolerance_pct, "The mains tolerance" },
        { m_needed_field, &settings.needed_volts, "The least input voltage" },
    };
    for (const auto& f : fields) {
        // The text is trimmed. The first field that is not a strict number shows a message, is
        // focused and selected, and no run starts.
        const auto value = common::strict_number(common::to_text(f.field->text().trimmed()));
        if (!value) {
            common::show_message(this,
                QStringLiteral("%1 must be a number, such as 0.8; \"%2\" is not.")
                    .arg(QString::fromLatin1(f.what), f.field->text()),
                title());
            f.field->setFocus();
            f.field->selectAll();
            return;
        }
        *f.value = *value;
    }
    settings.options.load_kind
        = m_load_kind->currentIndex() == 1 ? SupplyLoadKind::Resistor : SupplyLoadKind::ConstantCurrent;

    // The model is read on the GUI thread and copied into the thread together with settings, so
    // the thread reads no widget.
    const Model model = m_model();
    // The flag is cleared before the start, so an earlier cancel does not end the new run at once.
    m_cancel = false;
    set_running(true);
    // The bar counts cycles up to the limit, matching the cycles in the progress reports.
    m_progress->setRange(0, settings.limit_cycles);
    m_status->setText(QStringLiteral("Simulating at the nominal mains..."));
    // Besides the runner and the cancel flag, the thread touches the window only through queued
    // calls, which run on the GUI thread.
    m_worker = std::thread([this, model, settings] {
        // A shared_ptr lets the queued lambda carry a pointer rather than the whole result.
        auto simulation = std::make_shared<SupplySimulation>(simulate_supply(
            model, settings, *m_runner,
            [this](const SupplyProgress& progress) {
                // The progress value is copied into the lambda, and show_progress runs when the
                // GUI event loop reaches it.
                QMetaObject::invokeMethod(
                    this, [this, progress] { show_progress(progress); }, Qt::QueuedConnection);
            },
            m_cancel));
        // Posting the result is the thread's last step.
        QMetaObject::invokeMethod(
            this, [this, simulation] { finish(std::move(*simulation)); }, Qt::QueuedConnection);
    });
}

void SupplySimulationWindow::cancel_clicked()
{
    if (!running())
        return;
    // Only the flag is set; the run ends when the runner sees it, and finish then reports it.
    m_cancel = true;
    m_status->setText(QStringLiteral("Cancelling..."));
}

void SupplySimulationWindow::stop_worker()
{
    // The flag is set first, so the join does not wait for a run to reach its limit.
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void SupplySimulationWindow::closeEvent(QCloseEvent* event)
{
    // Closing waits for the worker to end.
    stop_worker();
    QWidget::closeEvent(event);
}

void SupplySimulationWindow::show_progress(const SupplyProgress& p)
{
    // Updates that arrive after a cancel or after finish are dropped, so they cannot overwrite
    // "Cancelling..." or the final status.
    if (!running() || m_cancel)
        return;
    // The bar is clamped to its range.
    m_progress->setValue(std::min(p.cycles, p.limit_cycles));
    const QString which = p.low_mains
        ? QStringLiteral("Low end of the mains (-%1 %)").arg(m_tolerance_field->text().trimmed())
        : QStringLiteral("Nominal mains");
    m_status->setText(QStringLiteral(
        "%1: cycle %2 of at most %3; the mean output moved %4 % in the last cycle (settled below 0.100 %).")
                          .arg(which)
                          .arg(p.cycles)
                          .arg(p.limit_cycles)
                          .arg(number(p.change_pct, 3)));
}

void SupplySimulationWindow::finish(SupplySimulation simulation)
{
    // The thread posted this call as its last step, so the join returns as soon as the thread
    // exits.
    if (m_worker.joinable())
        m_worker.join();
    set_running(false);
    // A cancel leaves m_result and the shown figures as they were.
    if (simulation.failure == SupplyFailure::Cancelled) {
        m_status->setText(
            QStringLiteral("Cancelled; the figures below, if any, are those of the last full run."));
        return;
    }
    // A failure also keeps the previous result, which can still be exported.
    if (!simulation.ok()) {
        const QString message = common::to_qt(simulation.message);
        m_status->setText(message);
        common::show_message(this, message, title(), common::MessageButtons::Ok, common::MessageIcon::Stop);
        return;
    }
    // Only a successful run replaces m_result.
    m_result = std::move(simulation);
    show_result(*m_result);
}

void SupplySimulationWindow::show_result(const SupplySimulation& sim)
{
    const SupplyRun& run = sim.nominal;
    m_status->setText(settled_text(sim));
    m_diode_note->setText(common::to_qt(sim.diode_text));

    // The same window start run_supply used, so the plot's time axis begins at 0.
    const double from = run.stop_seconds - 2 * run.circuit.period();
    QList<QPointF> secondary, output, diode;
    // All three limits start at 0, so the volts axis always includes zero and amps_high is never
    // negative.
    double volts_low = 0, volts_high = 0, amps_high = 0;
    const SupplyWaveform& w = run.last_cycles;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double ms = (w.time[i] - from) * 1000;
        secondary.append({ ms, w.secondary_volts[i] });
        output.append({ ms, w.output_volts[i] });
        diode.append({ ms, w.diode_amps[i] });
        volts_low = std::min({ volts_low, w.secondary_volts[i], w.output_volts[i] });
        volts_high = std::max({ volts_high, w.secondary_volts[i], w.output_volts[i] });
        amps_high = std::max(amps_high, w.diode_amps[i]);
    }
    m_secondary->replace(secondary);
    m_output->replace(output);
    m_diode->replace(diode);
    m_time_axis->setRange(0, 2 * run.circuit.period() * 1000);
    // Both ends get a 5 % margin before Qt rounds the range to nice numbers.
    m_volts_axis->setRange(volts_low * 1.05, volts_high * 1.05);
    m_volts_axis->applyNiceNumbers();
    // The current axis takes the volts axis's ticks, with zero at the same
    // height and a step of 1, 2 or 5 times a power of ten.
    const int intervals = std::max(m_volts_axis->tickCount() - 1, 1);
    const double volts_step = (m_volts_axis->max() - m_volts_axis->min()) / intervals;
    // above is the number of intervals over zero on the volts axis, at least one; below is the
    // rest.
    const double above = std::max(std::round(m_volts_axis->max() / volts_step), 1.0);
    const double below = intervals - above;
    // The step needed to fit 1.05 times the diode peak into the intervals over zero, with a floor
    // of 0.001 A in all.
    const double rough = std::max(amps_high * 1.05, 0.001) / above;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double amps_step = 10 * power;
    // The first of 1, 2 or 5 times the power of ten that is not below rough; otherwise 10 times
    // it.
    for (double factor : { 1.0, 2.0, 5.0 })
        if (factor * power >= rough) {
            amps_step = factor * power;
            break;
        }
    // Example: a volts axis from -20 to 30 with six ticks has 5 intervals of 10, with 3 above zero
    // and 2 below. A 4 A diode peak gives rough 1.4, power 1 and step 2, so the amps axis runs
    // from -4 to 6 with its zero on the same tick.
    m_amps_axis->setRange(-below * amps_step, above * amps_step);
    m_amps_axis->setTickCount(m_volts_axis->tickCount());

    m_table->setRowCount(static_cast<int>(sim.rows.size()));
    int r = 0;
    for (const FigureRow& row : sim.rows) {
        // The model cell shows the note when there is no model figure. The difference gets an
        // explicit + for zero and above, and "-" when there is none.
        const QString cells[] = {
            common::to_qt(row.caption),
            row.model ? with_unit(*row.model, row.unit) : common::to_qt(row.model_note),
            with_unit(row.simulated, row.unit),
            row.difference_pct ? (*row.difference_pct >= 0 ? QStringLiteral("+") : QString())
                    + number(*row.difference_pct) + QStringLiteral(" %")
                               : QStringLiteral("-"),
        };
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The numeric columns are right-aligned.
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
        ++r;
    }
    m_headroom->setText(common::to_qt(headroom_text(sim.headroom)));
}

void SupplySimulationWindow::export_netlist_clicked()
{
    // Without a result, export_netlist with an empty path shows the "Simulate first" message
    // instead of asking for a path.
    if (!m_result) {
        export_netlist({});
        return;
    }
    // The suggested file is supply.cir in the current directory.
    const QString path = common::choose_save_path(this,
        { QStringLiteral("Export Supply Netlist"), QDir::current().filePath(QStringLiteral("supply.cir")),
            QStringLiteral("SPICE netlists (*.cir)"), QStringLiteral("cir") });
    // An empty path returns without writing.
    if (!path.isEmpty())
        export_netlist(path);
}

// Returns whether the file was written.
bool SupplySimulationWindow::export_netlist(const QString& path)
{
    if (!m_result) {
        common::show_message(this,
            QStringLiteral(
                "Simulate first: the netlist is the circuit of the last simulation, run for as long as it took to settle."),
            title());
        return false;
    }
    common::AtomicFile file(common::to_text(path));
    // ok, write and commit are tried in that order and stop at the first that fails. The file
    // holds the nominal run's netlist.
    if (file.ok() && file.write(m_result->nominal.netlist) && file.commit()) {
        m_status->setText(settled_text(*m_result)
            + QStringLiteral("  The netlist was written to %1.").arg(QDir::toNativeSeparators(path)));
        return true;
    }
    // The message gives the path and the file outcome's reason.
    common::show_message(this,
        QStringLiteral("The netlist could not be saved as %1: %2")
            .arg(path, common::to_qt(file.outcome().message)),
        title());
    return false;
}

void SupplySimulationWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change, such as switching between light and dark, recolours the chart.
    if (event->type() == QEvent::PaletteChange)
        follow_palette();
}

// A dark window gets a dark chart. The theme sets the colours of the lines
// too, so they are set after it.
void SupplySimulationWindow::follow_palette()
{
    // A window colour with lightness below 128, on a 0 to 255 scale, counts as dark.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const auto theme = dark ? QChart::ChartThemeDark : QChart::ChartThemeLight;
    if (m_chart->theme() != theme)
        m_chart->setTheme(theme);
    // The background follows the palette's Base colour rather than the theme's own.
    m_chart->setBackgroundBrush(palette().color(QPalette::Base));
    m_secondary->setPen(QPen(secondary_colour, 2));
    m_output->setPen(QPen(output_colour, 2));
    m_diode->setPen(QPen(diode_colour, 2));
}

} // namespace transformer
