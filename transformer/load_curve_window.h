// load_curve: the Load Curve window: the DC volts, ripple and duty cycle of the
// transformer in the main window against the DC load current, with the
// current in the fields and the start of the over-temperature rule marked.
// The main window hands over each Calculate's record and fields; the curve is
// worked out on a worker thread while the window stays responsive, and a
// curve overtaken by the next Calculate is dropped. A normal top-level
// window, transient for nothing.
#pragma once

#include "transformer/load_curve.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <stop_token>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QThread;
class QValueAxis;

namespace transformer {

class LoadCurveWindow final : public QWidget {
public:
    // How a curve is worked out; a test passes one that waits for its word.
    using CurveMaker = std::function<LoadCurve(const Model&, const FieldTexts&, std::stop_token)>;

    explicit LoadCurveWindow(CurveMaker make_curve = load_curve);
    ~LoadCurveWindow() override;

    static QString title(); // "Load Curve"

    // Works out the curve of the transformer one press of Calculate found on
    // a worker thread, saying so meanwhile, and draws it when done unless a
    // later call has overtaken it.
    void calculate(const Model& model, const FieldTexts& fields);
    bool calculating() const { return m_worker != nullptr; }

    // Draws the curve, or says why there is none.
    void show_curve(const LoadCurve& curve);
    // Before the first Calculate there is nothing to draw.
    void show_not_calculated();

    // The note under the chart, as the user reads it.
    QString note() const;

    // Where a window of frame size outer goes beside the main window's
    // frame: to its right, else to its left, wholly within the screen's
    // available room; no place when neither side has room.
    static std::optional<QPoint> place_beside(const QRect& main_frame, const QSize& outer, const QRect& room);
    // Moves this window beside main when its screen has room.
    void move_beside(const QWidget& main);

protected:
    void changeEvent(QEvent* event) override;

private:
    void clear_series();
    void follow_palette();
    void worker_done(QThread* worker, int request, const LoadCurve& curve);
    void stop_worker();

    CurveMaker m_make_curve;
    int m_request { 0 }; // the last calculate(); older curves are dropped
    QThread* m_worker { nullptr }; // the one working on the last request
    std::stop_source m_stop;

    QChartView* m_view { nullptr };
    QChart* m_chart { nullptr };
    QValueAxis* m_amps_axis { nullptr };
    QValueAxis* m_volts_axis { nullptr };
    QValueAxis* m_percent_axis { nullptr };
    QLineSeries* m_dc_volts { nullptr };
    QLineSeries* m_ripple { nullptr };
    QLineSeries* m_duty { nullptr };
    QLineSeries* m_mark { nullptr };
    QLineSeries* m_overheat { nullptr };
    QScatterSeries* m_mark_volts { nullptr };
    QScatterSeries* m_mark_percent { nullptr };
    QLabel* m_note { nullptr };
};

} // namespace transformer
