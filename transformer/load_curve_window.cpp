/*
 * Shows the load curve in a Qt Charts chart, with a note under it, and works each curve out off
 * the GUI thread. calculate() hands copies of the record and fields, together with a stop token,
 * to the CurveMaker on a QThread. The thread's finished signal is handled on the window's own
 * thread, where worker_done() drops any curve whose request number is no longer the latest.
 * show_curve() then fills the series and sizes the axes. follow_palette() re-themes the chart and
 * sets the pens again whenever the palette changes, and place_beside()/move_beside() put the
 * window next to the main window.
 */
#include "transformer/load_curve_window.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "transformer/close_button.h"
#include "transformer/load_curve_drawing.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

namespace transformer {

namespace {

// Shows 0 to top on axis, rounded out to tick-friendly numbers where they
// stay finite. A top that is not a positive finite number (nothing to show)
// gives 0 to 1: an axis never gets an empty or a non-finite range.
void show_span(QValueAxis* axis, double top)
{
    // !(top > 0) is also true for NaN, so a NaN top turns into 1, as -3 does.
    if (!(top > 0) || !std::isfinite(top))
        top = 1;
    axis->setRange(0, top);
    // If rounding out leaves a non-finite top, an empty span or a lower end other than 0, the
    // plain 0-to-top span is put back.
    axis->applyNiceNumbers();
    if (!std::isfinite(axis->max()) || !(axis->max() > axis->min()) || axis->min() != 0)
        axis->setRange(0, top);
}

// A point is drawn only when all four of its values are finite, so one NaN drops it from all three
// lines and keeps them in step.
bool finite(const LoadPoint& point)
{
    return std::isfinite(point.load_amps) && std::isfinite(point.dc_volts)
        && std::isfinite(point.ripple_volts) && std::isfinite(point.duty_pct);
}

QLineSeries* make_line(const QString& name)
{
    auto* series = new QLineSeries;
    series->setName(name);
    return series;
}

QScatterSeries* make_dots(const QString& name)
{
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setMarkerSize(9);
    return series;
}

} // namespace

QString LoadCurveWindow::title() { return QStringLiteral("Load Curve"); }

LoadCurveWindow::LoadCurveWindow(CurveMaker make_curve)
    : QWidget(nullptr, Qt::Window)
    , m_make_curve(std::move(make_curve))
{
    setObjectName(QStringLiteral("load_curve"));
    setWindowTitle(title());

    // Each axis and series is added to this chart, and the chart goes to the view, which holds it.
    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("Chart1"));
    m_amps_axis = new QValueAxis;
    m_amps_axis->setTitleText(QStringLiteral("DC Load Current (Amps)"));
    m_volts_axis = new QValueAxis;
    m_volts_axis->setTitleText(QStringLiteral("Volts"));
    m_percent_axis = new QValueAxis;
    m_percent_axis->setTitleText(QStringLiteral("Duty Cycle (%)"));
    m_percent_axis->setRange(0, 100);
    m_percent_axis->setGridLineVisible(false); // the volts axis draws the grid
    m_amps_axis->setLabelFormat(QStringLiteral("%g"));
    m_volts_axis->setLabelFormat(QStringLiteral("%g"));
    m_percent_axis->setLabelFormat(QStringLiteral("%g"));
    m_chart->addAxis(m_amps_axis, Qt::AlignBottom);
    m_chart->addAxis(m_volts_axis, Qt::AlignLeft);
    m_chart->addAxis(m_percent_axis, Qt::AlignRight);

    m_dc_volts = make_line(look_of(CurveSeries::DcVolts).name);
    m_ripple = make_line(look_of(CurveSeries::Ripple).name);
    m_duty = make_line(look_of(CurveSeries::Duty).name);
    m_mark = make_line(look_of(CurveSeries::FieldMark).name);
    m_overheat = make_line(look_of(CurveSeries::Overheat).name);
    // These names are not taken from look_of, and their legend entries are hidden below.
    m_mark_volts = make_dots(QStringLiteral("marked volts"));
    m_mark_percent = make_dots(QStringLiteral("marked duty cycle"));
    for (QLineSeries* series : { m_dc_volts, m_ripple, m_duty, m_mark, m_overheat })
        m_chart->addSeries(series);
    m_chart->addSeries(m_mark_volts);
    m_chart->addSeries(m_mark_percent);
    // Every series runs against the amps axis. Only the duty line and its dot use the percent
    // axis; the rest use the volts axis.
    for (QAbstractSeries* series : m_chart->series()) {
        series->attachAxis(m_amps_axis);
        series->attachAxis(series == m_duty || series == m_mark_percent ? m_percent_axis : m_volts_axis);
    }
    // The dots sit on the dashed mark, whose legend entry stands for them too.
    for (QScatterSeries* dots : { m_mark_volts, m_mark_percent })
        for (QLegendMarker* marker : m_chart->legend()->markers(dots))
            marker->setVisible(false);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    // Each swatch is a piece of its line, dashes and dots as drawn.
    m_chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    m_chart->legend()->setShowToolTips(true); // for a name cut short in a narrow window

    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("ChartView1"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(480, 320);

    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("Label1"));
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_note);
    add_close_button(this, layout);
    // follow_palette() sets the pens, so it has to run after the series exist.
    // show_not_calculated() sets the first note.
    follow_palette();
    show_not_calculated();
    resize(780, 500);
}

LoadCurveWindow::~LoadCurveWindow()
{
    // A worker still running holds nothing of the window's but its own
    // copies; it stops at its next calculation, and is waited for so that no
    // thread outlives the window.
    m_stop.request_stop();
    // A worker made parent of this window is still a child until its deleteLater() runs. This
    // includes overtaken workers, whose own sources were stopped earlier.
    for (QThread* worker : findChildren<QThread*>())
        worker->wait();
}

QString LoadCurveWindow::note() const { return m_note->text(); }

void LoadCurveWindow::calculate(const Model& model, const FieldTexts& fields)
{
    stop_worker();
    // Two quick calls get requests 1 and 2. When the first worker ends, 1 != 2, so its curve is
    // dropped.
    const int request = ++m_request;
    clear_series();
    m_note->setText(QStringLiteral("Calculating the load curve..."));
    // The worker writes the curve and the finished handler reads it. Both hold the shared_ptr, so
    // the curve lives until the later of the two lets go.
    auto curve = std::make_shared<LoadCurve>();
    m_worker = QThread::create([make = m_make_curve, model, fields, stop = m_stop.get_token(), curve] {
        *curve = make(model, fields, stop);
    });
    // With this window as parent, the destructor can find the worker and wait for it.
    m_worker->setParent(this);
    QThread* worker = m_worker;
    // The connection has this window as context, so the lambda runs on the window's thread, and
    // only once the worker's function has returned and written the curve.
    connect(worker, &QThread::finished, this,
        [this, worker, request, curve] { worker_done(worker, request, *curve); });
    worker->start(QThread::LowPriority);
}

// An overtaken worker is told to stop and left to finish on its own.
void LoadCurveWindow::stop_worker()
{
    m_stop.request_stop();
    // The next worker gets a fresh token, while the overtaken one keeps the token that was just
    // stopped.
    m_stop = std::stop_source();
    // calculating() reads false until calculate() stores the next worker.
    m_worker = nullptr;
}

void LoadCurveWindow::worker_done(QThread* worker, int request, const LoadCurve& curve)
{
    // The thread object is deleted after control goes back to the event loop, not inside its own
    // finished handling.
    worker->deleteLater();
    // An overtaken worker that finishes must not clear the pointer to the newer one.
    if (worker == m_worker)
        m_worker = nullptr;
    if (request == m_request)
        show_curve(curve);
}

void LoadCurveWindow::clear_series()
{
    for (QAbstractSeries* series : m_chart->series())
        static_cast<QXYSeries*>(series)->clear();
}

void LoadCurveWindow::show_not_calculated()
{
    stop_worker();
    // Moving the request on makes any curve still being worked out get dropped when it arrives.
    ++m_request;
    clear_series();
    m_note->setText(QStringLiteral("Press Calculate in the main window to draw the load curve."));
}

void LoadCurveWindow::show_curve(const LoadCurve& curve)
{
    clear_series();
    // A curve that could not be worked out leaves the chart empty, and the note gives the reason.
    if (!curve.ok()) {
        m_note->setText(load_curve_note(curve));
        return;
    }

    double top_volts = 0;
    for (const LoadPoint& point : curve.points) {
        if (!finite(point))
            continue;
        m_dc_volts->append(point.load_amps, point.dc_volts);
        m_ripple->append(point.load_amps, point.ripple_volts);
        m_duty->append(point.load_amps, point.duty_pct);
        top_volts = std::max({ top_volts, point.dc_volts, point.ripple_volts });
    }
    // The amps axis also reaches the field current's mark beyond the curve, with 5% room to spare.
    // For example, a largest current of 2 A and a field current of 2.5 A give 2.625 before
    // rounding. If the product overflows, the bare top is used.
    const double top_amps = std::max(curve.largest_amps, curve.field_amps);
    show_span(m_amps_axis, std::isfinite(top_amps * 1.05) ? top_amps * 1.05 : top_amps);
    show_span(m_volts_axis, std::isfinite(top_volts * 1.1) ? top_volts * 1.1 : top_volts);
    // ticks at the same heights on both sides
    m_percent_axis->setTickCount(m_volts_axis->tickCount());
    // Draws a vertical line from 0 to the top of the volts axis. This has to come after show_span
    // has set that axis. A non-finite current draws nothing.
    auto upright = [this](QLineSeries* line, double amps) {
        if (std::isfinite(amps)) {
            line->append(amps, 0);
            line->append(amps, m_volts_axis->max());
        }
    };
    upright(m_mark, curve.field_amps);

    // Two dots go on the volts axis, for the DC and ripple volts, and one goes on the duty-cycle
    // axis.
    if (const auto& marked = curve.field_point; marked && finite(*marked)) {
        m_mark_volts->append(marked->load_amps, marked->dc_volts);
        m_mark_volts->append(marked->load_amps, marked->ripple_volts);
        m_mark_percent->append(marked->load_amps, marked->duty_pct);
    }
    if (curve.overheat_amps)
        upright(m_overheat, *curve.overheat_amps);
    m_note->setText(load_curve_note(curve));
}

std::optional<QPoint> LoadCurveWindow::place_beside(
    const QRect& main_frame, const QSize& outer, const QRect& room)
{
    // Taking the max keeps std::clamp's bounds in order when the window is taller than the room.
    // For example, with room 0..1079 and a height of 500 the lowest top is 580, so a main frame
    // top of 700 gives 580.
    const int top
        = std::clamp(main_frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    // QRect::right() is left + width - 1, so this window starts one pixel past the main frame and
    // ends at main.right + width.
    if (main_frame.right() + outer.width() <= room.right())
        return QPoint(main_frame.right() + 1, top);
    if (main_frame.left() - outer.width() >= room.left())
        return QPoint(main_frame.left() - outer.width(), top);
    return std::nullopt;
}

void LoadCurveWindow::move_beside(const QWidget& main)
{
    const QScreen* screen = main.screen();
    if (!screen)
        return;
    // This window's frame is not known before it is shown: take the main window's.
    const QSize frame = main.frameGeometry().size() - main.geometry().size();
    if (const auto place = place_beside(main.frameGeometry(), size() + frame, screen->availableGeometry()))
        move(*place);
}

void LoadCurveWindow::changeEvent(QEvent* event)
{
    // The base handles the event first. A palette change then reapplies the chart's colours.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        follow_palette();
}

// A dark window gets a dark chart. The theme sets the colours of the lines
// too, so they are set after it.
void LoadCurveWindow::follow_palette()
{
    // QColor lightness runs from 0 to 255, so a window below the middle counts as dark.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const auto theme = dark ? QChart::ChartThemeDark : QChart::ChartThemeLight;
    // A theme change resets the chart's colours, so the background and the pens are set after it
    // on every call, not only when the theme changes.
    if (m_chart->theme() != theme)
        m_chart->setTheme(theme);
    m_chart->setBackgroundBrush(palette().color(QPalette::Base));
    auto pen = [](CurveSeries series) {
        const SeriesLook look = look_of(series);
        return QPen(look.colour, 2, look.line);
    };
    m_dc_volts->setPen(pen(CurveSeries::DcVolts));
    m_ripple->setPen(pen(CurveSeries::Ripple));
    m_duty->setPen(pen(CurveSeries::Duty));
    m_mark->setPen(pen(CurveSeries::FieldMark));
    m_overheat->setPen(pen(CurveSeries::Overheat));
    const QColor mark_colour = look_of(CurveSeries::FieldMark).colour;
    for (QScatterSeries* dots : { m_mark_volts, m_mark_percent }) {
        dots->setColor(mark_colour);
        dots->setBorderColor(mark_colour);
    }
}

} // namespace transformer
