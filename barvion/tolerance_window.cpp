#include "barvion/tolerance_window.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "common/widgets/controls.h"
#include "common/widgets/histogram_chart.h"
#include "common/widgets/number_field.h"
#include "common/widgets/result_table.h"
#include "common/widgets/screen_fit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace barvion {

namespace {

// The settings fields in grid order: objectName, caption, starting text, the
// numbers it takes, and its place.
enum Setting { ResistorTolerance, ReferenceLow, ReferenceHigh, AdjustLow, AdjustHigh, Draws, Seed };
struct SettingRow {
    const char* name;
    const char* caption;
    const char* start;
    common::NumberBounds bounds;
    int row;
    int column;
};
const SettingRow setting_rows[7] = {
    { "Text1", "R tolerance (%)", "1", { .at_least = 0, .at_most = 50 }, 0, 0 },
    { "Text2", "Reference from (V)", "1.2", { .above = 0 }, 1, 0 },
    { "Text3", "Reference to (V)", "1.3", { .above = 0 }, 1, 1 },
    { "Text4", "Adjust current from (mA)", "0.06", { .at_least = 0 }, 2, 0 },
    { "Text5", "Adjust current to (mA)", "0.1", { .at_least = 0 }, 2, 1 },
    { "Text6", "Draws", "1000", { .at_least = 10, .at_most = 100000, .whole = true }, 3, 0 },
    { "Text7", "Seed", "1", { .at_least = 0, .at_most = 9007199254740991.0, .whole = true }, 3, 1 },
};
constexpr int histogram_bars = 25;

} // namespace

ToleranceWindow::ToleranceWindow(std::function<std::optional<std::pair<double, double>>()> read_resistors)
    : QWidget(nullptr, Qt::Window)
    , m_read_resistors(std::move(read_resistors))
{
    setObjectName("tolerance");
    setWindowTitle("Tolerance");
    m_own_random.seed_from_entropy();
    const std::string separator = common::locale_decimal_separator();

    auto* settings = new QGridLayout;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const SettingRow& row = setting_rows[i];
        m_fields[i] = common::make_field(this, row.name, row.caption);
        // Decimal starting values in the user's own separator.
        const double start = common::strict_number(row.start).value_or(0);
        m_fields[i]->setText(common::to_qt(common::general_text(start, separator)));
        m_fields[i]->setMaximumWidth(m_fields[i]->fontMetrics().horizontalAdvance("00000000000000") + 12);
        connect(m_fields[i], &QLineEdit::returnPressed, this, &ToleranceWindow::run);
        auto* caption = new QLabel(row.caption, this);
        caption->setBuddy(m_fields[i]);
        settings->addWidget(caption, row.row, 2 * row.column, Qt::AlignRight);
        settings->addWidget(m_fields[i], row.row, 2 * row.column + 1);
    }
    auto* new_seed = common::make_button(this, "Command2", "New S&eed");
    connect(new_seed, &QPushButton::clicked, this, [this] {
        // Seeds below a billion: short enough to note down and type again.
        m_fields[Seed]->setText(QString::number(std::uint64_t(m_seed_source->next() * 1e9)));
    });
    settings->addWidget(new_seed, 3, 4);
    settings->setColumnStretch(5, 1);

    m_summary = common::make_label(this, "Label1", QString(), { .wrap = true });
    m_summary->setAccessibleDescription("Tolerance run");
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_figures_table = new common::ResultTable(this, "Grid1", "Figures over the corners and the draws",
        { "Figure", "Nominal", "Least corner", "Greatest corner", "1st percentile", "50th percentile",
            "99th percentile" });
    m_figures_table->fit_rows(2);
    m_figures_table->setSelectionMode(QAbstractItemView::NoSelection);

    auto* charts = new QHBoxLayout;
    const char* titles[2] = { "Vref (V)", "LED Current (mA)" };
    for (size_t i = 0; i < m_charts.size(); ++i) {
        m_charts[i] = new common::HistogramChart(this, QStringLiteral("Chart%1").arg(i + 1), titles[i]);
        charts->addWidget(m_charts[i]);
    }

    auto* run_button = common::make_button(this, "Command1", "&Run");
    auto* close_button = common::make_button(this, "Command3", "&Close");
    for (QPushButton* button : { run_button, new_seed, close_button })
        button->setAutoDefault(true);
    connect(run_button, &QPushButton::clicked, this, &ToleranceWindow::run);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = common::make_button_row({ run_button, close_button });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(m_summary);
    layout->addWidget(m_figures_table);
    layout->addLayout(charts, 1);
    layout->addLayout(buttons);
    common::resize_within_screen(*this, { 820, 560 });
}

std::optional<BarToleranceSettings> ToleranceWindow::read_settings()
{
    std::array<double, 7> values {};
    for (size_t i = 0; i < values.size(); ++i) {
        const auto value = common::read_number_field(this, m_fields[i], setting_rows[i].bounds, {});
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    for (auto [low, high] :
        { std::pair { ReferenceLow, ReferenceHigh }, std::pair { AdjustLow, AdjustHigh } })
        if (values[size_t(low)] > values[size_t(high)]) {
            common::show_message(this,
                QStringLiteral("%1 must not be above %2.")
                    .arg(setting_rows[low].caption, setting_rows[high].caption));
            m_fields[size_t(low)]->setFocus();
            return std::nullopt;
        }
    BarToleranceSettings settings;
    settings.resistor_tolerance = values[ResistorTolerance] / 100;
    settings.reference = { values[ReferenceLow], values[ReferenceHigh] };
    settings.adjust_current = { values[AdjustLow], values[AdjustHigh] };
    settings.draws = int(values[Draws]);
    settings.seed = std::uint64_t(values[Seed]);
    return settings;
}

void ToleranceWindow::run()
{
    const auto settings = read_settings();
    if (!settings)
        return;
    const auto resistors = m_read_resistors();
    if (!resistors)
        return;
    const auto [r1, r2] = *resistors;
    const BarWorstCase worst = bar_worst_case(r1, r2, *settings);
    const BarMonteCarlo draws = bar_monte_carlo(r1, r2, *settings);
    const BarFigures nominal = bar_figures(r1, r2, 1.25, 0.08);

    const std::string separator = common::locale_decimal_separator();
    auto number = [&](double value) { return common::to_qt(common::picture_text(value, separator)); };
    auto fine = [&](double value) { return common::to_qt(common::general_text(value, separator)); };
    const common::Spread* spreads[2] = { &draws.vref, &draws.current };
    const double nominals[2] = { nominal.vref, nominal.current };
    const double least[2] = { worst.least.vref, worst.least.current };
    const double greatest[2] = { worst.greatest.vref, worst.greatest.current };
    const char* names[2] = { "Vref (V)", "LED Current (mA)" };
    std::vector<QStringList> rows;
    for (size_t i = 0; i < 2; ++i) {
        rows.push_back({ names[i], number(nominals[i]), number(least[i]), number(greatest[i]),
            number(spreads[i]->p1), number(spreads[i]->p50), number(spreads[i]->p99) });
        m_charts[i]->set_histogram(common::histogram(spreads[i]->sorted, histogram_bars), number);
    }
    m_figures_table->set_rows(rows);
    m_summary->setText(QStringLiteral(
        "R1 %1 k and R2 %2 k \u00B1%3%, reference %4 V to %5 V, adjust current %6 mA to %7 mA: %8 corners, and %9 draws with seed %10.")
                           .arg(fine(r1), fine(r2), m_fields[ResistorTolerance]->text(),
                               fine(settings->reference.low), fine(settings->reference.high),
                               fine(settings->adjust_current.low), fine(settings->adjust_current.high))
                           .arg(worst.corners)
                           .arg(settings->draws)
                           .arg(settings->seed));
}

void ToleranceWindow::keyPressEvent(QKeyEvent* event)
{
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace barvion
