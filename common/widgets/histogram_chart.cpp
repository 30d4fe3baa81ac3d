/*
 * Shows a Histogram as a Qt Charts area series, with value axes on the bottom and left. The upper
 * line steps across the tops of the bins and the lower line runs along zero. set_histogram
 * rebuilds both lines, refits the axes and writes an accessible summary. follow_palette picks a
 * light or dark chart theme from the window colour, runs again on each palette change and puts the
 * bars' own colour back after the theme.
 */
#include "common/widgets/histogram_chart.h"

#include <QAreaSeries>
#include <QChart>
#include <QEvent>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

namespace common {

namespace {

const QColor bar_colour(0x35, 0x84, 0xe4);

} // namespace

HistogramChart::HistogramChart(QWidget* parent, const QString& name, const QString& title)
    : QChartView(new QChart, parent)
{
    setObjectName(name);
    setAccessibleName(title);
    setRenderHint(QPainter::Antialiasing);
    // Three side by side fit an 800x600 screen.
    setMinimumSize(240, 180);
    QChart* histogram = chart();
    histogram->setTitle(title);
    histogram->legend()->hide();
    histogram->setMargins(QMargins(2, 2, 2, 2));
    m_outline = new QLineSeries(histogram);
    m_base = new QLineSeries(histogram);
    m_area = new QAreaSeries(m_outline, m_base);
    m_area->setName(title);
    histogram->addSeries(m_area);
    m_x = new QValueAxis;
    m_x->setLabelFormat("%.4g");
    m_x->setTickCount(3);
    m_y = new QValueAxis;
    m_y->setLabelFormat("%d");
    m_y->setTitleText("Draws");
    histogram->addAxis(m_x, Qt::AlignBottom);
    histogram->addAxis(m_y, Qt::AlignLeft);
    m_area->attachAxis(m_x);
    m_area->attachAxis(m_y);
    follow_palette();
}

void HistogramChart::set_histogram(const Histogram& bars, const std::function<QString(double)>& label)
{
    QList<QPointF> outline, base;
    const double width = bars.bin_width();
    int most = 0;
    size_t fullest = 0;
    for (size_t i = 0; i < bars.counts.size(); ++i) {
        // Each bin adds points at both of its edges at one height, so neighbouring bins join in
        // vertical steps. With low 10 and width 2, bin 3 runs from 16 to 18.
        const double left = bars.low + width * double(i), right = left + width;
        outline << QPointF(left, bars.counts[i]) << QPointF(right, bars.counts[i]);
        base << QPointF(left, 0) << QPointF(right, 0);
        // The strict comparison keeps the first of several equally full bins as the fullest.
        if (bars.counts[i] > most) {
            most = bars.counts[i];
            fullest = i;
        }
    }
    m_outline->replace(outline);
    m_base->replace(base);
    // A spread of nothing (every draw alike) still gets an axis of some width.
    const double room = width > 0 ? width : std::max(std::abs(bars.low) * 1e-6, 1e-12);
    m_x->setRange(bars.low - room, bars.high + room);
    // The top gets ten percent of headroom, and is 1.1 when every count is zero.
    m_y->setRange(0, std::max(1, most) * 1.1);
    // With no bins the description is cleared rather than reporting zero bars.
    if (bars.counts.empty()) {
        setAccessibleDescription(QString());
        return;
    }
    int draws = 0;
    for (int count : bars.counts)
        draws += count;
    setAccessibleDescription(
        QStringLiteral("%1 draws from %2 to %3 in %4 bars; the most, %5, from %6 to %7.")
            .arg(draws)
            .arg(label(bars.low), label(bars.high))
            .arg(bars.counts.size())
            .arg(most)
            .arg(label(bars.low + width * double(fullest)), label(bars.low + width * double(fullest + 1))));
}

void HistogramChart::follow_palette()
{
    // A window colour whose lightness is below half scale selects the dark theme.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    chart()->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    // The theme sets the bars' colour too; they keep one of their own, which
    // reads on the light and the dark background alike.
    m_area->setBrush(bar_colour);
    m_area->setPen(QPen(bar_colour.darker(130), 1));
}

void HistogramChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        follow_palette();
    QChartView::changeEvent(event);
}

} // namespace common
