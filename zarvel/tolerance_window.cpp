/*
 * Builds the Tolerance window: nine numeric setting fields with an op-amp GBW check box, a summary
 * line, a table of figures, a yield line and three histograms. run stops at the first of three
 * failures: reading the settings, reading the yield limits, or getting the circuit through
 * m_read_circuit. It then measures the nominal figures, runs monte_carlo and worst_case, and fills
 * the table, charts and texts before handing the draws to m_ran. The Setting enum indexes both
 * setting_rows and m_fields, so those two must stay in the same order. New Seed fills the seed
 * field from m_seed_source, which a test can replace.
 */
#include "zarvel/tolerance_window.h"

#include "common/desktop.h"
#include "common/engineering_number.h"
#include "common/number_text.h"
#include "common/widgets/controls.h"
#include "common/widgets/histogram_chart.h"
#include "common/widgets/number_field.h"
#include "common/widgets/result_table.h"
#include "common/widgets/screen_fit.h"
#include "zarvel/parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace zarvel {

namespace {

// The title shown on the message boxes raised by read_number_field and show_message.
const QString program_title = QStringLiteral("zarvel");

// The settings fields in grid order: objectName, caption, starting text, the
// numbers it takes, and its place (row, column pair).
enum Setting {
    ResistorTolerance,
    CapacitorTolerance,
    Gbw,
    GbwSpread,
    Draws,
    Seed,
    // The three limits come last. read_settings reads only the fields before F0Limit, and
    // read_limits reads the rest by offset from it.
    F0Limit,
    GainLimit,
    QLimit
};
struct SettingRow {
    const char* name;
    const char* caption;
    const char* start;
    common::NumberBounds bounds;
    int row;
    int column;
};
// Each column here is a pair of grid columns, one for the caption and one for the field. Row 1,
// column 0 is left empty for the GBW check box, which spans both. The seed bound is 2^53 - 1, the
// largest whole number a double holds exactly, so the later conversion to uint64 keeps the typed
// value.
const SettingRow setting_rows[9] = {
    { "Text1", "R tolerance (%)", "1", { .at_least = 0, .at_most = 50 }, 0, 0 },
    { "Text2", "C tolerance (%)", "5", { .at_least = 0, .at_most = 50 }, 0, 1 },
    { "Text3", "GBW (Hz)", "", { .above = 0, .engineering = true }, 1, 1 },
    { "Text4", "GBW spread (%)", "20", { .at_least = 0, .at_most = 90 }, 1, 2 },
    { "Text5", "Draws", "1000", { .at_least = 10, .at_most = 100000, .whole = true }, 2, 0 },
    { "Text6", "Seed", "1", { .at_least = 0, .at_most = 9007199254740991.0, .whole = true }, 2, 1 },
    { "Text7", "Freq limit (\u00B1%)", "2", { .above = 0 }, 3, 0 },
    { "Text8", "Gain limit (\u00B1%)", "5", { .above = 0 }, 3, 1 },
    { "Text9", "Q limit (\u00B1%)", "10", { .above = 0 }, 3, 2 },
};
// The number of bars in each of the three histograms.
constexpr int histogram_bars = 25;

} // namespace

ToleranceWindow::ToleranceWindow(std::function<std::optional<MfbCircuit>()> read_circuit,
    std::function<void(const std::vector<MfbParts>&)> ran, double gbw)
    : QWidget(nullptr, Qt::Window)
    , m_read_circuit(std::move(read_circuit))
    , m_ran(std::move(ran))
{
    setObjectName("tolerance");
    setWindowTitle("Tolerance");
    // The window's own generator is seeded from entropy, so New Seed gives different seeds in each
    // session unless set_seed_source swaps the generator.
    m_own_random.seed_from_entropy();
    const std::string separator = common::locale_decimal_separator();

    auto* settings = new QGridLayout;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const SettingRow& row = setting_rows[i];
        m_fields[i] = common::make_field(this, row.name, common::to_qt(row.caption));
        m_fields[i]->setText(row.start);
        // Wide enough for about fourteen digits plus a small margin.
        m_fields[i]->setMaximumWidth(m_fields[i]->fontMetrics().horizontalAdvance("00000000000000") + 12);
        // Enter in any setting field runs the analysis.
        connect(m_fields[i], &QLineEdit::returnPressed, this, &ToleranceWindow::run);
        auto* caption = new QLabel(common::to_qt(row.caption), this);
        caption->setBuddy(m_fields[i]);
        settings->addWidget(caption, row.row, 2 * row.column, Qt::AlignRight);
        settings->addWidget(m_fields[i], row.row, 2 * row.column + 1);
    }
    // The GBW field starts at the constructor's gbw in engineering notation. Spaces are removed so
    // the text reads back as a single number.
    m_fields[Gbw]->setText(common::to_qt(common::engineering_text(gbw, "", separator)).remove(' '));
    m_use_gbw = new QCheckBox("&Op-amp GBW", this);
    common::name_control(m_use_gbw, "Check1", m_use_gbw->text());
    m_use_gbw->setToolTip(
        "Measure each draw with a single-pole op-amp of this GBW, itself drawn within its spread");
    settings->addWidget(m_use_gbw, 1, 0, 1, 2);
    // The GBW and spread fields are enabled only while the box is checked. Calling follow_check
    // once applies this to the box's starting unchecked state.
    auto follow_check = [this] {
        m_fields[Gbw]->setEnabled(m_use_gbw->isChecked());
        m_fields[GbwSpread]->setEnabled(m_use_gbw->isChecked());
    };
    connect(m_use_gbw, &QCheckBox::toggled, this, follow_check);
    follow_check();
    auto* new_seed = common::make_button(this, "Command2", "New S&eed");
    connect(new_seed, &QPushButton::clicked, this, &ToleranceWindow::new_seed_clicked);
    settings->addWidget(new_seed, 2, 4, 1, 2);
    // Column 6 takes any extra width, so the three pairs of columns keep their natural size.
    settings->setColumnStretch(6, 1);

    m_summary = common::make_label(this, "Label1", QString(), { .wrap = true });
    m_summary->setAccessibleDescription("Tolerance run");
    m_yield = common::make_label(this, "Label2", QString(), { .wrap = true });
    m_yield->setAccessibleDescription("Yield");
    for (QLabel* label : { m_summary, m_yield })
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_figures_table = new common::ResultTable(this, "Grid1", "Figures over the draws and the corners",
        { "Figure", "Nominal", "1st percentile", "50th percentile", "99th percentile", "Least corner",
            "Greatest corner" });
    // One row each for f0, gain and Q.
    m_figures_table->fit_rows(3);
    m_figures_table->setSelectionMode(QAbstractItemView::NoSelection);

    auto* charts = new QHBoxLayout;
    const char* titles[3] = { "Freq (Hz)", "Gain", "Q" };
    for (size_t i = 0; i < m_charts.size(); ++i) {
        m_charts[i] = new common::HistogramChart(this, QStringLiteral("Chart%1").arg(i + 1), titles[i]);
        charts->addWidget(m_charts[i]);
    }

    auto* run_button = common::make_button(this, "Command1", "&Run");
    auto* close_button = common::make_button(this, "Command3", "&Close");
    // With autoDefault, whichever of these buttons has focus responds to Enter.
    for (QPushButton* button : { run_button, new_seed, close_button })
        button->setAutoDefault(true);
    connect(run_button, &QPushButton::clicked, this, &ToleranceWindow::run);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = common::make_button_row({ run_button, close_button });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(m_summary);
    layout->addWidget(m_figures_table);
    layout->addWidget(m_yield);
    layout->addLayout(charts, 1);
    layout->addLayout(buttons);
    common::resize_within_screen(*this, { 900, 640 });
}

std::optional<ToleranceSettings> ToleranceWindow::read_settings()
{
    std::array<double, 9> values {};
    // Only the fields before F0Limit are read here. GBW and its spread are skipped when the box is
    // unchecked and stay 0 in values. The first field that fails its bounds ends the read with
    // nothing.
    for (size_t i = 0; i < F0Limit; ++i) {
        if ((i == Gbw || i == GbwSpread) && !m_use_gbw->isChecked())
            continue;
        const auto value
            = common::read_number_field(this, m_fields[i], setting_rows[i].bounds, program_title);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    ToleranceSettings settings;
    // Percent fields become fractions, so 1 becomes 0.01.
    settings.resistor_tolerance = values[ResistorTolerance] / 100;
    settings.capacitor_tolerance = values[CapacitorTolerance] / 100;
    if (m_use_gbw->isChecked()) {
        settings.gbw = values[Gbw];
        settings.gbw_spread = values[GbwSpread] / 100;
    }
    // Draws and seed were checked as whole numbers within their bounds, so these conversions keep
    // the typed values; 100000 fits in an int.
    settings.draws = int(values[Draws]);
    settings.seed = std::uint64_t(values[Seed]);
    return settings;
}

std::optional<YieldLimits> ToleranceWindow::read_limits()
{
    // An empty limit field is a figure left unchecked.
    std::array<std::optional<double>, 3> limits;
    // limits[i] reads field F0Limit + i, so the f0, gain, Q order here has to follow the enum.
    for (size_t i = 0; i < limits.size(); ++i) {
        QLineEdit* field = m_fields[F0Limit + i];
        if (field->text().trimmed().isEmpty())
            continue;
        limits[i] = common::read_number_field(this, field, setting_rows[F0Limit + i].bounds, program_title);
        if (!limits[i])
            return std::nullopt;
        *limits[i] /= 100;
    }
    return YieldLimits { limits[0], limits[1], limits[2] };
}

void ToleranceWindow::run()
{
    const auto settings = read_settings();
    if (!settings)
        return;
    const auto limits = read_limits();
    if (!limits)
        return;
    const auto circuit = m_read_circuit();
    if (!circuit)
        return;
    // The nominal figures come from the unperturbed parts with the nominal GBW. Yield and the
    // table are measured against them, so without a band here the run stops before any draws.
    const auto nominal = figures_of(parts_of(*circuit, settings->gbw));
    if (!nominal) {
        common::show_message(this,
            "The circuit in the fields has no band to measure with this op-amp: its response has no peak with a -3 dB point on each side.",
            program_title);
        return;
    }
    common::BusyPointer busy;
    const MonteCarloRun draws = monte_carlo(*circuit, *settings);
    // Both analyses use the same circuit and settings, so the percentile columns and the corner
    // columns describe the same tolerances.
    const WorstCase worst = worst_case(*circuit, *settings);

    const std::string separator = common::locale_decimal_separator();
    auto number = [&](double value) { return common::to_qt(short_number(value, separator, 5)); };
    const common::Spread* spreads[3] = { &draws.f0, &draws.gain, &draws.q };
    const double nominals[3] = { nominal->f0, nominal->gain, nominal->q };
    const double least[3] = { worst.least.f0, worst.least.gain, worst.least.q };
    const double greatest[3] = { worst.greatest.f0, worst.greatest.gain, worst.greatest.q };
    const char* names[3] = { "Freq (Hz)", "Gain", "Q" };
    std::vector<QStringList> rows;
    for (size_t i = 0; i < 3; ++i) {
        rows.push_back({ names[i], number(nominals[i]), number(spreads[i]->p1), number(spreads[i]->p50),
            number(spreads[i]->p99), number(least[i]), number(greatest[i]) });
        // Each histogram comes from its spread's sorted values, so draws without a band do not
        // appear in it.
        m_charts[i]->set_histogram(common::histogram(spreads[i]->sorted, histogram_bars), number);
    }
    m_figures_table->set_rows(rows);

    // The summary repeats the fields' texts as typed, not the numbers parsed from them.
    const QString op_amp = settings->gbw
        ? QStringLiteral("an op-amp of GBW %1 \u00B1%2")
              .arg(common::to_qt(common::engineering_text(*settings->gbw, "Hz", separator)),
                  m_fields[GbwSpread]->text() + "%")
        : QStringLiteral("an ideal op-amp");
    QString summary = QStringLiteral(
        "%1 draws with seed %2, uniform within R \u00B1%3% and C \u00B1%4%, with %5; worst case over %6 corners.")
                          .arg(settings->draws)
                          .arg(settings->seed)
                          .arg(m_fields[ResistorTolerance]->text(), m_fields[CapacitorTolerance]->text(),
                              op_amp)
                          .arg(worst.corners);
    if (draws.without_band > 0)
        summary
            += QStringLiteral(" %1 draws had no band to measure and are left out.").arg(draws.without_band);
    m_summary->setText(summary);

    QStringList checked;
    const char* limit_names[3] = { "Freq", "gain", "Q" };
    const std::optional<double> limit_values[3] = { limits->f0, limits->gain, limits->q };
    // Only the limits that are set are listed, each with its percentage as typed.
    for (size_t i = 0; i < 3; ++i)
        if (limit_values[i])
            checked << QStringLiteral("%1 \u00B1%2%")
                           .arg(limit_names[i], m_fields[F0Limit + i]->text().trimmed());
    // draw_yield returns a share from 0 to 1, which is shown as a percentage.
    const double share = draw_yield(draws, *nominal, *limits);
    m_yield->setText(
        QStringLiteral("Yield: %1% of the draws have %2 of nominal.")
            .arg(common::to_qt(common::picture_text(share * 100, separator)),
                checked.isEmpty() ? QStringLiteral("every figure (no limits set)") : checked.join(", ")));
    // m_ran may be empty. When set, it receives every draw, including those without a band.
    if (m_ran)
        m_ran(draws.draws);
}

// This only fills the seed field. The new seed takes effect on the next run, which reads it back.
void ToleranceWindow::new_seed_clicked()
{
    // Seeds below a billion: short enough to note down and type again.
    m_fields[Seed]->setText(QString::number(std::uint64_t(m_seed_source->next() * 1e9)));
}

void ToleranceWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is handed to close_on_escape. Any key it reports as not handled goes on to QWidget's
    // own handler.
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace zarvel
