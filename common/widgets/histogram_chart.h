// A histogram of one figure over Monte Carlo draws, drawn with Qt Charts as
// a stepped outline filled down to the axis. Its accessible description says
// in words what the bars show. The counting is common/tolerance's.
#pragma once

#include "common/tolerance.h"

#include <QChartView>

class QAreaSeries;
class QLineSeries;
class QValueAxis;

namespace common {

class HistogramChart final : public QChartView {
public:
    // title: the figure and its unit, "f0 (Hz)".
    HistogramChart(QWidget* parent, const QString& name, const QString& title);

    // Draws the bars; label turns a value into text for the description.
    void set_histogram(const Histogram& bars, const std::function<QString(double)>& label);

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow_palette();

    QLineSeries* m_outline { nullptr };
    QLineSeries* m_base { nullptr };
    QAreaSeries* m_area { nullptr };
    QValueAxis* m_x { nullptr };
    QValueAxis* m_y { nullptr };
};

} // namespace common
