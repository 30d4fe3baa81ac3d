#include "zarvel/response_window.h"

#include "common/desktop.h"
#include "common/engineering_number.h"
#include "common/widgets/screen_fit.h"
#include "zarvel/parts.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace zarvel {

namespace {

const QString program_title = QStringLiteral("zarvel");
constexpr int sweep_points = 401; // two decades either side of f0, 100 a decade
// Mid tones, with a contrast of at least 3 to the light and to the dark
// chart background alike.
const QColor ideal_colour(0x3a, 0x86, 0xcc);
const QColor limited_colour(0xe6, 0x5a, 0x3c);

QString gbw_field_text(double gbw, const std::string& separator)
{
    // "1 M" becomes "1M", the way a part is marked and the field reads it.
    return common::to_qt(common::engineering_text(gbw, "", separator)).remove(' ');
}

QChartView* make_chart(QWidget* parent, const QString& name, const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setAccessibleName(title);
    view->setRenderHint(QPainter::Antialiasing);
    // Two charts, the result lines and the buttons fit an 800x600 screen.
    view->setMinimumSize(520, 180);
    return view;
}

QLogValueAxis* frequency_axis()
{
    auto* axis = new QLogValueAxis;
    axis->setBase(10);
    axis->setLabelFormat("%g");
    axis->setMinorTickCount(8);
    axis->setTitleText("Frequency (Hz)");
    return axis;
}

template <typename Series> Series* add_series(QChart* chart, const QString& name)
{
    auto* series = new Series;
    series->setName(name);
    chart->addSeries(series);
    for (QAbstractAxis* axis : chart->axes())
        series->attachAxis(axis);
    return series;
}

// Axis ends a little beyond the data, on round figures of the step, which
// grows tenfold while there would be more than twenty ticks. An axis handed
// an infinite or empty range lays itself out without end, so such a range
// leaves the axis as it was.
void fit(QValueAxis* axis, double low, double high, double step)
{
    if (!std::isfinite(low) || !std::isfinite(high) || low > high)
        return;
    constexpr double most_ticks = 20;
    while ((high - low) / step > most_ticks)
        step *= 10;
    double bottom = std::floor(low / step) * step, top = std::ceil(high / step) * step;
    if (top == bottom)
        top += step;
    if (!std::isfinite(bottom) || !std::isfinite(top) || !(top > bottom))
        return;
    axis->setRange(bottom, top);
    axis->setTickCount(int(std::lround((top - bottom) / step)) + 1);
}

// The same for the frequency axis: both ends finite, above 0 and apart.
void fit(QLogValueAxis* axis, double first, double last)
{
    if (!(first > 0) || !(last > first) || !std::isfinite(last))
        return;
    axis->setRange(first, last);
}

bool finite(const ResponsePoint& point)
{
    return std::isfinite(point.frequency) && point.frequency > 0 && std::isfinite(point.gain_db)
        && std::isfinite(point.phase_degrees);
}

} // namespace

ResponseWindow::ResponseWindow(double gbw)
    : QWidget(nullptr, Qt::Window)
    , m_gbw(gbw)
{
    setObjectName("response");
    setWindowTitle("Frequency Response");
    const std::string separator = common::locale_decimal_separator();

    auto* caption = new QLabel("GBW (Hz)", this);
    caption->setObjectName("Label1");
    m_gbw_field = new QLineEdit(gbw_field_text(gbw, separator), this);
    common::name_control(m_gbw_field, "Text1", caption->text());
    m_gbw_field->setToolTip("The op-amp's gain-bandwidth product, for example 1M, 3M5 or 10M");
    caption->setBuddy(m_gbw_field);
    m_update_button = new QPushButton("&Update", this);
    common::name_control(m_update_button, "Command2", m_update_button->text());
    m_update_button->setAutoDefault(true);
    connect(m_gbw_field, &QLineEdit::returnPressed, this, &ResponseWindow::gbw_entered);
    connect(m_update_button, &QPushButton::clicked, this, &ResponseWindow::gbw_entered);
    auto* model = new QLabel(
        QString("single-pole op-amp, DC gain %1 dB").arg(std::lround(20 * std::log10(open_loop_dc_gain))),
        this);
    model->setObjectName("Label5");

    auto* settings = new QHBoxLayout;
    settings->addWidget(caption);
    settings->addWidget(m_gbw_field);
    settings->addWidget(m_update_button);
    settings->addWidget(model);
    settings->addStretch(1);
    auto* compensate_button = new QPushButton("Compensate for &GBW", this);
    common::name_control(compensate_button, "Command3", compensate_button->text());
    compensate_button->setAutoDefault(true);
    compensate_button->setToolTip(
        "Works out R1, R2 and R3 for which this op-amp gives the frequency, gain and Q asked for");
    connect(compensate_button, &QPushButton::clicked, this, [this] {
        if (m_compensate)
            m_compensate();
    });
    settings->addWidget(compensate_button);

    m_gain_chart = make_chart(this, "Chart1", "Gain");
    m_phase_chart = make_chart(this, "Chart2", "Phase");
    for (QChartView* view : { m_gain_chart, m_phase_chart }) {
        QChart* chart = view->chart();
        chart->addAxis(frequency_axis(), Qt::AlignBottom);
        auto* y = new QValueAxis;
        y->setTitleText(view == m_gain_chart ? "Gain (dB)" : "Phase (degrees)");
        y->setLabelFormat("%g");
        chart->addAxis(y, Qt::AlignLeft);
    }
    // The ideal curves come after the limited ones, so that they are drawn on top.
    m_gain_limited = add_series<QLineSeries>(m_gain_chart->chart(), "GBW-limited op-amp");
    m_gain_ideal = add_series<QLineSeries>(m_gain_chart->chart(), "Ideal op-amp");
    m_marks_ideal = add_series<QScatterSeries>(m_gain_chart->chart(), "f0 and -3 dB, ideal");
    m_marks_limited = add_series<QScatterSeries>(m_gain_chart->chart(), "f0 and -3 dB, GBW-limited");
    m_spread = add_series<QAreaSeries>(m_gain_chart->chart(), "Tolerance spread");
    m_spread->setUpperSeries(new QLineSeries(m_spread));
    m_spread->setLowerSeries(new QLineSeries(m_spread));
    m_spread->setVisible(false);
    m_phase_limited = add_series<QLineSeries>(m_phase_chart->chart(), "GBW-limited op-amp");
    m_phase_ideal = add_series<QLineSeries>(m_phase_chart->chart(), "Ideal op-amp");

    // A screen reader reads each line by its text; the role is its description.
    auto figures = [this](const char* name, const char* role) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setAccessibleDescription(role);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_ideal_line = figures("Label2", "Ideal op-amp");
    m_limited_line = figures("Label3", "GBW-limited op-amp");
    m_need_line = figures("Label4", "GBW needed");

    auto* ok_button = new QPushButton("&Ok", this);
    common::name_control(ok_button, "Command1", ok_button->text());
    ok_button->setAutoDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(m_gain_chart, 1);
    layout->addWidget(m_phase_chart, 1);
    layout->addWidget(m_ideal_line);
    layout->addWidget(m_limited_line);
    layout->addWidget(m_need_line);
    layout->addLayout(buttons);

    follow_palette();
    common::resize_within_screen(*this, { 760, 720 });
}

void ResponseWindow::set_circuit(const MfbCircuit& circuit)
{
    m_circuit = circuit;
    m_spread_draws.clear();
    refresh();
}

void ResponseWindow::set_spread(const std::vector<MfbParts>& draws)
{
    m_spread_draws = draws;
    refresh();
}

void ResponseWindow::set_no_circuit(const QString& reason)
{
    m_circuit.reset();
    clear_charts();
    m_ideal_line->setText(reason);
    m_limited_line->clear();
    m_need_line->clear();
}

void ResponseWindow::clear_charts()
{
    for (QXYSeries* series :
        std::initializer_list<QXYSeries*> { m_gain_ideal, m_gain_limited, m_marks_ideal, m_marks_limited,
            m_phase_ideal, m_phase_limited, m_spread->upperSeries(), m_spread->lowerSeries() })
        series->clear();
    m_spread->setVisible(false);
}

void ResponseWindow::gbw_entered()
{
    const GbwOutcome read
        = read_gbw(common::to_text(m_gbw_field->text()), common::locale_decimal_separator());
    if (!read.ok()) {
        common::show_message(this, common::to_qt(read.message), program_title);
        m_gbw_field->setFocus();
        m_gbw_field->selectAll();
        return;
    }
    m_gbw = read.gbw;
    if (m_gbw_changed)
        m_gbw_changed(m_gbw);
    refresh();
}

void ResponseWindow::refresh()
{
    if (!m_circuit)
        return;
    const MfbCircuit circuit = *m_circuit;
    const std::string separator = common::locale_decimal_separator();
    const BandFigures ideal = ideal_band(circuit);
    const auto limited = measure_band(circuit, OpAmp { m_gbw });
    const GbwNeed need = needed_gbw(circuit);
    // What is not a number is neither drawn nor written: the window says so instead.
    if (!ideal.finite() || !need.finite()) {
        set_no_circuit(
            "These parts give no response that can be drawn: its figures are not finite numbers. Check the capacitance and R1 to R3.");
        return;
    }
    const double first = ideal.f0 / 100, last = ideal.f0 * 100;

    auto plot = [&](OpAmp op_amp, QLineSeries* gain, QLineSeries* phase, double& low, double& high,
                    double& phase_low, double& phase_high) {
        QList<QPointF> gains, phases;
        for (const ResponsePoint& p : frequency_response(circuit, op_amp, first, last, sweep_points)) {
            if (!finite(p))
                continue;
            gains.append({ p.frequency, p.gain_db });
            phases.append({ p.frequency, p.phase_degrees });
            low = std::min(low, p.gain_db);
            high = std::max(high, p.gain_db);
            phase_low = std::min(phase_low, p.phase_degrees);
            phase_high = std::max(phase_high, p.phase_degrees);
        }
        gain->replace(gains);
        phase->replace(phases);
    };
    double low = HUGE_VAL, high = -HUGE_VAL, phase_low = HUGE_VAL, phase_high = -HUGE_VAL;
    plot(OpAmp {}, m_gain_ideal, m_phase_ideal, low, high, phase_low, phase_high);
    plot(OpAmp { m_gbw }, m_gain_limited, m_phase_limited, low, high, phase_low, phase_high);

    auto marks = [](const BandFigures& band) {
        const double edge = band.gain_db() - 10 * std::log10(2.0);
        return QList<QPointF> { { band.f_low, edge }, { band.f0, band.gain_db() }, { band.f_high, edge } };
    };
    // The band of a tolerance run over the same sweep, under the curves.
    const ResponseSpread spread = response_spread(m_spread_draws, first, last, sweep_points);
    QList<QPointF> upper, lower;
    for (size_t i = 0; i < spread.frequency.size(); ++i) {
        if (!std::isfinite(spread.frequency[i]) || !std::isfinite(spread.low_db[i])
            || !std::isfinite(spread.high_db[i]))
            continue;
        upper.append({ spread.frequency[i], spread.high_db[i] });
        lower.append({ spread.frequency[i], spread.low_db[i] });
        low = std::min(low, spread.low_db[i]);
        high = std::max(high, spread.high_db[i]);
    }
    m_spread->upperSeries()->replace(upper);
    m_spread->lowerSeries()->replace(lower);
    m_spread->setVisible(!upper.isEmpty());

    m_marks_ideal->replace(marks(ideal));
    m_marks_limited->replace(limited ? marks(*limited) : QList<QPointF> {});

    for (QChartView* view : { m_gain_chart, m_phase_chart })
        fit(static_cast<QLogValueAxis*>(view->chart()->axes(Qt::Horizontal).front()), first, last);
    // The gain axis shows the peak, with room above for its mark, and 40 dB
    // below it, where the skirts are.
    fit(static_cast<QValueAxis*>(m_gain_chart->chart()->axes(Qt::Vertical).front()), std::max(low, high - 40),
        high + 2, 10);
    fit(static_cast<QValueAxis*>(m_phase_chart->chart()->axes(Qt::Vertical).front()), phase_low, phase_high,
        45);

    const QString gbw_text = common::to_qt(common::engineering_text(m_gbw, "Hz", separator));
    m_gain_limited->setName("Op-amp GBW " + gbw_text);
    m_phase_limited->setName("Op-amp GBW " + gbw_text);
    m_ideal_line->setText("Ideal op-amp: " + common::to_qt(band_text(ideal, separator)));
    m_limited_line->setText("Op-amp GBW " + gbw_text + ": "
        + (limited ? common::to_qt(band_text(*limited, separator))
                   : QString("no band found: the response has no peak with a -3 dB point on each side")));
    m_need_line->setText("GBW needed: " + common::to_qt(common::engineering_text(need.gbw, "Hz", separator))
        + ", by " + common::to_qt(gbw_criterion) + " (noise gain "
        + common::to_qt(short_number(need.noise_gain, separator)) + "). " + gbw_text
        + (m_gbw >= need.gbw ? " is enough." : " falls short."));
}

void ResponseWindow::follow_palette()
{
    // The charts draw their own backgrounds: a dark desktop gets the dark theme.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    for (QChartView* view : { m_gain_chart, m_phase_chart }) {
        view->chart()->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
        // Each legend swatch drawn as its series is: a ring, a dot, a dashed line.
        view->chart()->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    }
    // The theme's colours would swap the two op-amps between light and dark;
    // each keeps its own colour instead.
    for (QLineSeries* curve : { m_gain_limited, m_phase_limited })
        curve->setPen(QPen(limited_colour, 2));
    // Where the op-amp is fast enough the two curves coincide: the ideal one,
    // drawn on top, is dashed so that the other shows through its gaps.
    for (QLineSeries* curve : { m_gain_ideal, m_phase_ideal })
        curve->setPen(QPen(ideal_colour, 2, Qt::DashLine));
    // The ideal marks as rings around the others, so that both show where
    // the two op-amps give nearly the same band.
    m_marks_ideal->setMarkerSize(13);
    m_marks_ideal->setBrush(Qt::NoBrush);
    m_marks_ideal->setPen(QPen(ideal_colour, 2));
    m_marks_limited->setMarkerSize(7);
    m_marks_limited->setColor(limited_colour);
    m_marks_limited->setBorderColor(limited_colour);
    // The legend's swatches take each series' own pen and brush, not the theme's.
    for (QChartView* view : { m_gain_chart, m_phase_chart })
        for (QLegendMarker* marker : view->chart()->legend()->markers())
            if (auto* series = qobject_cast<QXYSeries*>(marker->series())) {
                marker->setPen(series->pen());
                marker->setBrush(series->brush());
            }
    // The spread as a light wash that the curves stay readable over.
    QColor wash(230, 120, 20, 110);
    m_spread->setBrush(wash);
    m_spread->setPen(QPen(wash.darker(130), 1));
}

void ResponseWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        follow_palette();
    QWidget::changeEvent(event);
}

void ResponseWindow::keyPressEvent(QKeyEvent* event)
{
    if (!common::close_on_escape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace zarvel
