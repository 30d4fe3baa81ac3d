/*
 * Drives LoadCurveWindow through its public calls and inspects the QChart it builds. The tests
 * find series by display name under ChartView1 and check their points, axes, pens, legend markers
 * and theme under light and dark palettes, together with the note text beside the chart. The
 * window gets its curves from a maker function that it runs on worker threads. HeldCurveMaker and
 * a lambda that waits on a stop token hold a worker, so the tests can check that an overtaken
 * result is dropped, that the overtaken worker is asked to stop, and that destroying the window
 * stops the worker and waits for it. Further tests pin the texts shown when no curve can be drawn,
 * finite axis ranges for degenerate curves, and where the window opens beside the main window.
 */
#include "common/number_text.h"
#include "common/testing/snapshot.h"
#include "common/testing/wait.h"
#include "transformer/load_curve_drawing.h"
#include "transformer/load_curve_window.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>
#include <QThread>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>

using common::test_support::save_snapshot;
using transformer::CurveFailure;
using transformer::FieldTexts;
using transformer::LoadCurve;
using transformer::LoadCurveWindow;
using transformer::Model;

namespace {

// The first worked example, with a replaceable load-current text; "" gives a record with no load.
FieldTexts first_example(const char* amps = "3")
{
    return { { "8", "0.5", "55", "50", "", "", "300", amps, "10000" }, "240V 50Hz" };
}

// Finds a chart series by its display name. The static_cast treats every series as a QXYSeries,
// which holds for both the line series and the scatter series checked here. When no series has
// that name, it records a test failure and returns null.
QXYSeries* series(LoadCurveWindow& window, const QString& name)
{
    auto* view = window.findChild<QChartView*>("ChartView1");
    EXPECT_NE(view, nullptr);
    for (QAbstractSeries* s : view->chart()->series())
        if (s->name() == name)
            return static_cast<QXYSeries*>(s);
    ADD_FAILURE() << "no series " << name.toStdString();
    return nullptr;
}

// Formats a value the way the note does, so expected notes follow the precision that picture_text
// chooses.
QString picture(double value) { return QString::fromStdString(common::picture_text(value)); }

// Colours for a dark palette; the window's background lightness is well below 128, the threshold
// the colour test uses to call a palette dark.
QPalette dark_palette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

} // namespace

// With a real curve of the first example, the test checks each line series point by point, the
// mark, the over-temperature line and the full note text. It then switches the palette and checks
// that the chart theme follows.
TEST(LoadCurveWindow, DrawsTheCurveAndMarksTheCurrentInTheFields)
{
    LoadCurveWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Load Curve");
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowType(), Qt::Window) << "a normal window, not a dialog";
    const LoadCurve curve = transformer::load_curve(Model {}, first_example());
    window.show_curve(curve);

    struct Line {
        const char* name;
        // A pointer to member picks which LoadPoint value a series plots, so one loop checks all
        // three lines.
        double transformer::LoadPoint::*value;
    };
    const Line lines[] = {
        { "DC Volts", &transformer::LoadPoint::dc_volts },
        { "Ripple Volts P-P", &transformer::LoadPoint::ripple_volts },
        { "Duty Cycle %", &transformer::LoadPoint::duty_pct },
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        QXYSeries* drawn = series(window, line.name);
        ASSERT_NE(drawn, nullptr);
        // One drawn point per curve point: x is the load current and y is the selected value.
        ASSERT_EQ(drawn->count(), qsizetype(curve.points.size()));
        for (size_t i = 0; i < curve.points.size(); ++i) {
            EXPECT_EQ(drawn->at(qsizetype(i)).x(), curve.points[i].load_amps);
            EXPECT_EQ(drawn->at(qsizetype(i)).y(), curve.points[i].*line.value);
        }
    }
    QXYSeries* duty = series(window, "Duty Cycle %");
    ASSERT_FALSE(duty->attachedAxes().isEmpty());
    // The duty cycle is drawn against its own y axis, the last one attached, which runs up to 100.
    EXPECT_EQ(static_cast<QValueAxis*>(duty->attachedAxes().last())->max(), 100) << "percent on its own axis";

    QXYSeries* mark = series(window, "Load Current in the Fields");
    // The field mark is a vertical segment of two points at x = 3. It starts at 0 and ends above
    // the DC volts, so it crosses the lines drawn.
    ASSERT_EQ(mark->count(), 2);
    EXPECT_EQ(mark->at(0).x(), 3);
    EXPECT_EQ(mark->at(1).x(), 3);
    EXPECT_EQ(mark->at(0).y(), 0);
    EXPECT_GT(mark->at(1).y(), curve.field_point->dc_volts) << "the mark spans the volts drawn";
    // The volts dot sits on the DC Volts line exactly where the mark crosses it.
    QXYSeries* dots = series(window, "marked volts");
    ASSERT_EQ(dots->count(), 2);
    EXPECT_EQ(dots->at(0), QPointF(3, curve.field_point->dc_volts));

    // The drop where the re-run with raised resistances starts is marked and explained.
    ASSERT_TRUE(curve.overheat_amps);
    // The over-temperature line is also vertical, from 0 at overheat_amps to above the first
    // point's volts, which are the highest on a falling curve.
    QXYSeries* overheat = series(window, "Over-Temperature Re-Run");
    ASSERT_EQ(overheat->count(), 2);
    EXPECT_EQ(overheat->at(0), QPointF(*curve.overheat_amps, 0));
    EXPECT_EQ(overheat->at(1).x(), *curve.overheat_amps);
    EXPECT_GT(overheat->at(1).y(), curve.points.front().dc_volts);
    // The note states the edge, the values at the mark, and the current from which Calculate
    // re-runs with raised resistances. The numbers at the mark are those the main window shows for
    // the first example.
    EXPECT_EQ(window.note(),
        "The model delivers up to " + picture(curve.largest_amps)
            + " Amps DC.  At the marked 3.00 Amps: 59.98 Peak Volts, ripple 1.80 Volts P-P, duty cycle 100.00 %."
              "  From 4.16 Amps the copper loss is above a tenth of the VA rating: Calculate raises the winding"
              " resistances by 20% and calculates again, so the curve drops there.");
    save_snapshot(window, "transformer_load_curve");
    // Setting a dark palette switches the chart to the dark theme, and a white palette switches it
    // back to light.
    window.setPalette(dark_palette());
    EXPECT_EQ(window.findChild<QChartView*>("ChartView1")->chart()->theme(), QChart::ChartThemeDark);
    save_snapshot(window, "transformer_load_curve_dark");
    window.setPalette(QPalette(Qt::white));
    EXPECT_EQ(window.findChild<QChartView*>("ChartView1")->chart()->theme(), QChart::ChartThemeLight);
}

// Each series keeps a colour of its own under a light and a dark theme, and
// its legend swatch is a piece of its line: same colour, same dashes.
TEST(LoadCurveWindow, EachSeriesKeepsItsOwnColourAndItsSwatchMatchesIt)
{
    LoadCurveWindow window;
    window.show();
    window.show_curve(transformer::load_curve(Model {}, first_example()));
    auto* chart = window.findChild<QChartView*>("ChartView1")->chart();
    // Swatches drawn from the series themselves repeat each line's pen, dashes included.
    EXPECT_EQ(chart->legend()->markerShape(), QLegend::MarkerShapeFromSeries);
    std::set<QRgb> colours;
    // The same checks run under both palettes; each colour is collected into one set under both.
    for (const QPalette& palette : { QPalette(Qt::white), dark_palette() }) {
        window.setPalette(palette);
        // The palette is classified only to label the trace and the snapshot name.
        const bool dark = palette.color(QPalette::Window).lightness() < 128;
        SCOPED_TRACE(dark ? "dark" : "light");
        for (transformer::CurveSeries kind : transformer::every_curve_series) {
            const transformer::SeriesLook look = transformer::look_of(kind);
            SCOPED_TRACE(look.name.toStdString());
            auto* line = qobject_cast<QLineSeries*>(series(window, look.name));
            ASSERT_NE(line, nullptr);
            // Colour and dash style come from look_of for each kind and must match the pen
            // exactly.
            EXPECT_EQ(line->pen().color(), look.colour);
            EXPECT_EQ(line->pen().style(), look.line);
            const QList<QLegendMarker*> markers = chart->legend()->markers(line);
            ASSERT_EQ(markers.size(), 1);
            EXPECT_TRUE(markers[0]->isVisible());
            EXPECT_EQ(markers[0]->brush().color(), look.colour);
            colours.insert(look.colour.rgb());
        }
        // The dots on the mark take the mark's colour; they have no swatch of their own.
        for (const char* dots : { "marked volts", "marked duty cycle" }) {
            // The two scatter series of dots take the field mark's colour, and their legend
            // markers are hidden so the legend shows one entry per line.
            auto* scatter = qobject_cast<QScatterSeries*>(series(window, dots));
            ASSERT_NE(scatter, nullptr);
            EXPECT_EQ(scatter->color(), transformer::look_of(transformer::CurveSeries::FieldMark).colour);
            for (QLegendMarker* marker : chart->legend()->markers(scatter))
                EXPECT_FALSE(marker->isVisible()) << dots;
        }
        // What the legend shows: a piece of each line in the line's colour.
        QImage legend = window.findChild<QChartView*>("ChartView1")
                            ->grab(chart->legend()->geometry().toAlignedRect())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
        // Counts how many pixels of each colour the legend shows.
        std::map<QRgb, int> shown;
        for (int y = 0; y < legend.height(); ++y)
            for (int x = 0; x < legend.width(); ++x)
                ++shown[legend.pixel(x, y)];
        for (transformer::CurveSeries kind : transformer::every_curve_series) {
            const transformer::SeriesLook look = transformer::look_of(kind);
            // At least a few pixels in each series' colour show that its swatch is really drawn in
            // that colour.
            EXPECT_GE(shown[look.colour.rgb()], 6) << look.name.toStdString();
        }
        save_snapshot(window, dark ? "transformer_load_curve_legend_dark" : "transformer_load_curve_legend");
    }
    // Each kind's colour was inserted once per palette. A set as large as the list of kinds means
    // that no two kinds share a colour and that no kind changes colour with the theme.
    EXPECT_EQ(colours.size(), std::size(transformer::every_curve_series)) << "no two series share a colour";
}

// 13 A lies beyond the first example's edge of about 12.28 A, so the curve stops short of the
// mark.
TEST(LoadCurveWindow, ACurrentBeyondTheCurveIsMarkedWhereItLies)
{
    LoadCurveWindow window;
    window.show();
    const LoadCurve curve = transformer::load_curve(Model {}, first_example("13"));
    ASSERT_EQ(curve.failure, CurveFailure::None);
    window.show_curve(curve);
    QXYSeries* mark = series(window, "Load Current in the Fields");
    ASSERT_EQ(mark->count(), 2);
    EXPECT_EQ(mark->at(0).x(), 13);
    // The amps axis is stretched to reach 13 even though the last curve point lies lower.
    auto* amps_axis = static_cast<QValueAxis*>(mark->attachedAxes().first());
    EXPECT_GE(amps_axis->max(), 13) << "the mark is in sight";
    // With no delivered point at 13 A there are no dots on the mark.
    EXPECT_EQ(series(window, "marked volts")->count(), 0);
    EXPECT_TRUE(window.note().contains("Amps DC.  The marked 13.00 Amps is more than it can deliver."))
        << window.note().toStdString();
    save_snapshot(window, "transformer_load_curve_beyond");
}

// Each failure kind has its own note, and every series is emptied.
TEST(LoadCurveWindow, SaysWhyThereIsNoCurve)
{
    struct Row {
        const char* name;
        FieldTexts fields;
        QString note;
    };
    const Row rows[] = {
        { "no load", first_example(""),
            "The load curve cannot be drawn: enter a Secondary Load Current above zero and press Calculate." },
        { "capacitor 0", { { "8", "0.5", "55", "50", "", "", "300", "3", "0" }, "240V 50Hz" },
            "The load curve cannot be drawn: the calculation cannot be completed with the data in the main window." },
        { "loaded voltage below the diode drop",
            { { "8", "0.5", "1", "0.9", "", "", "300", "3", "10000" }, "240V 50Hz" },
            "The load curve cannot be drawn: the transformer delivers no DC current at any load." },
    };
    LoadCurveWindow window;
    window.show();
    // The note a window shows before any curve has been given to it.
    EXPECT_EQ(window.note(), "Press Calculate in the main window to draw the load curve.");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A good curve is drawn first, so that the check below proves the old series are really
        // cleared.
        window.show_curve(transformer::load_curve(Model {}, first_example()));
        window.show_curve(transformer::load_curve(Model {}, row.fields));
        EXPECT_EQ(window.note(), row.note);
        for (const char* name :
            { "DC Volts", "Ripple Volts P-P", "Duty Cycle %", "Load Current in the Fields",
                "Over-Temperature Re-Run", "marked volts", "marked duty cycle" })
            EXPECT_EQ(series(window, name)->count(), 0) << name << ": the last curve is gone";
    }
    save_snapshot(window, "transformer_load_curve_none");
}

namespace {

// A curve maker that holds the first curve it is asked for until let go, and
// notes the threads it ran on.
class HeldCurveMaker {
public:
    // Runs on the worker thread. The first call records its thread, announces through m_held that
    // it is held, and blocks until let_go. Later calls pass straight through. The stop token is
    // read only after the release, so it shows whether a stop was requested while the call was
    // held.
    LoadCurve make(const Model& model, const FieldTexts& fields, std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        // Every call records its thread under the lock, held or not, so threads() lists all calls
        // in order.
        m_threads.push_back(QThread::currentThread());
        if (m_threads.size() == 1) {
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_let_go; });
            m_saw_stop = stop.stop_requested();
        }
        // The lock is released before the real calculation, so the test's queries and a second
        // worker are not kept waiting behind it.
        lock.unlock();
        return transformer::load_curve(model, fields);
    }
    bool holding()
    {
        std::lock_guard lock(m_mutex);
        // True from the moment the first call blocks until it is released.
        return m_held && !m_let_go;
    }
    void let_go()
    {
        std::lock_guard lock(m_mutex);
        m_let_go = true;
        m_changed.notify_all();
    }
    std::vector<QThread*> threads()
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    bool saw_stop()
    {
        std::lock_guard lock(m_mutex);
        return m_saw_stop;
    }

private:
    // Guards all the members below; m_changed is notified both when the first call becomes held
    // and when it is let go.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<QThread*> m_threads;
    bool m_held { false };
    bool m_let_go { false };
    bool m_saw_stop { false };
};

} // namespace

// Two calculations overlap: the held first one must be dropped when it finally returns, and the
// second must be drawn.
TEST(LoadCurveWindow, WorksOutTheCurveOnAWorkerAndDropsAnOvertakenOne)
{
    HeldCurveMaker maker;
    LoadCurveWindow window([&maker](const Model& model, const FieldTexts& fields, std::stop_token stop) {
        return maker.make(model, fields, stop);
    });
    window.show();

    // 13 A is beyond the edge, so a wrongly drawn held result would move the mark to 13 instead of
    // 3.
    window.calculate(Model {}, first_example("13"));
    EXPECT_TRUE(window.calculating());
    EXPECT_EQ(window.note(), "Calculating the load curve...");
    // The window's own thread goes on with its events while the worker is held.
    ASSERT_EVENTUALLY(maker.holding());
    // Events keep flowing on the window's thread while the worker is held, and the note does not
    // change because nothing has arrived.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.note(), "Calculating the load curve...");

    // The next Calculate overtakes the held curve, which must not be drawn when it comes.
    window.calculate(Model {}, first_example("3"));
    ASSERT_EVENTUALLY_WITHIN(!window.calculating(), 60000);
    EXPECT_TRUE(window.note().contains("At the marked 3.00 Amps")) << window.note().toStdString();
    // Releasing the overtaken worker now makes its result arrive last, the case in which drawing
    // it would wrongly replace the newer curve.
    maker.let_go();
    // The worker threads are children of the window and disappear once they finish.
    ASSERT_EVENTUALLY_WITHIN(window.findChildren<QThread*>().isEmpty(), 60000);
    EXPECT_TRUE(maker.saw_stop()) << "the overtaken worker was told to stop";
    EXPECT_TRUE(window.note().contains("At the marked 3.00 Amps")) << window.note().toStdString();
    EXPECT_EQ(series(window, "Load Current in the Fields")->at(0).x(), 3);

    const auto threads = maker.threads();
    // One call per Calculate, and neither runs on the GUI thread.
    ASSERT_EQ(threads.size(), 2u);
    for (QThread* thread : threads)
        EXPECT_NE(thread, window.thread()) << "never on the window's thread";
}

// Destroying the window while a worker waits must request a stop and wait for the worker to end.
TEST(LoadCurveWindow, ClosingWhileAWorkerRunsStopsItAndWaitsForIt)
{
    std::atomic<bool> started { false };
    std::atomic<bool> saw_stop { false };
    auto window
        = std::make_unique<LoadCurveWindow>([&](const Model&, const FieldTexts&, std::stop_token stop) {
              started = true;
              std::mutex mutex;
              std::condition_variable_any never;
              std::unique_lock lock(mutex);
              // condition_variable_any::wait with a stop_token returns once a stop is requested.
              // The predicate is always false, so only the stop can end this wait.
              never.wait(lock, stop, [] { return false; }); // until told to stop
              saw_stop = stop.stop_requested();
              return LoadCurve {};
          });
    window->calculate(Model {}, first_example());
    ASSERT_EVENTUALLY(started);
    // reset() destroys the window. Because saw_stop is already true afterwards, the worker must
    // have been stopped and must have finished before destruction returned.
    window.reset();
    EXPECT_TRUE(saw_stop) << "the worker was stopped and had ended before the window went";
}

TEST(LoadCurveWindow, AxesGetFiniteNonEmptyRangesWhateverTheCurve)
{
    const double huge = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Builds a curve of one point whose mark lies on that point. The braces follow LoadPoint's
    // order: load amps, DC volts, DC amps, ripple, duty and the hot flag.
    auto one_point = [](double amps, double volts) {
        LoadCurve curve;
        curve.points.push_back({ amps, volts, amps, volts / 10, 100, false });
        curve.field_amps = amps;
        curve.field_point = curve.points.front();
        curve.largest_amps = amps;
        return curve;
    };
    struct Row {
        const char* name;
        LoadCurve curve;
        size_t drawn; // points drawn
    };
    LoadCurve with_nan = one_point(2, 10);
    // A NaN point after a valid one must be left out, so only one point is drawn.
    with_nan.points.push_back({ 3, nan, 3, 1, 100, false });
    const Row rows[] = {
        { "the largest double", one_point(huge, huge), 1 },
        { "a field current near the largest double",
            [&] {
                LoadCurve curve = one_point(2, 10);
                curve.field_amps = huge;
                curve.field_point.reset();
                return curve;
            }(),
            1 },
        { "a tiny current and voltage", one_point(1e-300, 1e-300), 1 },
        { "no volts at all", one_point(1, 0), 1 },
        { "a point that is not a number is left out", with_nan, 1 },
    };
    LoadCurveWindow window;
    window.show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window.show_curve(row.curve);
        EXPECT_EQ(size_t(series(window, "DC Volts")->count()), row.drawn);
        QXYSeries* mark = series(window, "Load Current in the Fields");
        // Every axis gets a finite, non-empty range, including for zero volts or a single point.
        for (QAbstractAxis* axis : mark->chart()->axes()) {
            auto* values = static_cast<QValueAxis*>(axis);
            EXPECT_TRUE(std::isfinite(values->min()) && std::isfinite(values->max()));
            EXPECT_LT(values->min(), values->max());
        }
        for (QAbstractSeries* drawn : mark->chart()->series())
            for (const QPointF& point : static_cast<QXYSeries*>(drawn)->points())
                EXPECT_TRUE(std::isfinite(point.x()) && std::isfinite(point.y()))
                    << drawn->name().toStdString();
        // A repaint draws the chart with these ranges.
        window.repaint();
    }
}

TEST(LoadCurveWindow, OpensBesideTheMainWindowWhereTheScreenHasRoom)
{
    struct Row {
        const char* name;
        QRect main_frame;
        QSize outer;
        std::optional<QPoint> place;
    };
    const QRect screen(0, 0, 1920, 1080);
    // Worked rows on a 1920×1080 screen. The first main frame ends at 100+720 = 820, and 820+700 =
    // 1520 fits. In the second row 1220+700 = 1920 fits exactly. In the third, 1720+700 overruns
    // on the right, but 1000−700 = 300 fits on the left. In the fourth, 1370+700 = 2070 and
    // 650−700 < 0, so there is no place. In the fifth, y = 900 would overrun, so it is pulled up
    // to 1080−500 = 580.
    const Row rows[] = {
        { "room on the right", QRect(100, 50, 720, 560), QSize(700, 500), QPoint(820, 50) },
        { "exactly enough on the right", QRect(0, 0, 1220, 560), QSize(700, 500), QPoint(1220, 0) },
        { "only room on the left", QRect(1000, 50, 720, 560), QSize(700, 500), QPoint(300, 50) },
        { "no room either side", QRect(650, 50, 720, 560), QSize(700, 500), std::nullopt },
        { "a main window low on the screen", QRect(100, 900, 720, 160), QSize(700, 500), QPoint(820, 580) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LoadCurveWindow::place_beside(row.main_frame, row.outer, screen), row.place);
    }
}
