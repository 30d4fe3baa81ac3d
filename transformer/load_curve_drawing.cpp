#include "transformer/load_curve_drawing.h"

#include "common/desktop.h"
#include "common/number_text.h"
#include "common/widgets/report.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace transformer {

namespace {

QString picture(double value) { return common::to_qt(common::picture_text(value)); }

bool finite(const LoadPoint& point)
{
    return std::isfinite(point.load_amps) && std::isfinite(point.dc_volts)
        && std::isfinite(point.ripple_volts) && std::isfinite(point.duty_pct);
}

// An axis from 0 to a round top at or above top, with ticks every step.
struct Axis {
    double top { 1 };
    double step { 0.2 };
};

Axis nice_axis(double top)
{
    if (!(top > 0) || !std::isfinite(top))
        top = 1;
    const double rough = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double scaled = rough / power;
    const double step = (scaled <= 1 ? 1 : scaled <= 2 ? 2 : scaled <= 5 ? 5 : 10) * power;
    const double rounded = std::ceil(top / step - 1e-9) * step;
    // A top too small to part into steps (below the smallest normal double)
    // draws as nothing: an axis of 0 to 1.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(rounded) || !(rounded / step <= 10))
        return {};
    return { rounded, step };
}

QString tick_text(double value) { return QString::number(value, 'g', 6); }

QPen series_pen(CurveSeries series, double width = 1.5)
{
    const SeriesLook look = look_of(series);
    QPen pen(look.colour, width, look.line);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

SeriesLook look_of(CurveSeries series)
{
    switch (series) {
    case CurveSeries::DcVolts:
        return { QStringLiteral("DC Volts"), QColor(0x2a, 0x7f, 0xd4), Qt::SolidLine };
    case CurveSeries::Ripple:
        return { QStringLiteral("Ripple Volts P-P"), QColor(0xe0, 0x7a, 0x10), Qt::SolidLine };
    case CurveSeries::Duty:
        return { QStringLiteral("Duty Cycle %"), QColor(0x3a, 0xa0, 0x4a), Qt::SolidLine };
    case CurveSeries::FieldMark:
        return { QStringLiteral("Load Current in the Fields"), QColor(0x90, 0x90, 0x90), Qt::DashLine };
    case CurveSeries::Overheat:
        return { QStringLiteral("Over-Temperature Re-Run"), QColor(0xd0, 0x30, 0x30), Qt::DotLine };
    }
    return {};
}

QString load_curve_note(const LoadCurve& curve)
{
    if (!curve.ok())
        return common::to_qt(curve.message);
    QString note = QStringLiteral("The model delivers up to %1 Amps DC.").arg(picture(curve.largest_amps));
    if (const auto& marked = curve.field_point; marked && finite(*marked)) {
        note
            += QStringLiteral("  At the marked %1 Amps: %2 Peak Volts, ripple %3 Volts P-P, duty cycle %4 %.")
                   .arg(picture(marked->load_amps), picture(marked->dc_volts), picture(marked->ripple_volts),
                       picture(marked->duty_pct));
    } else {
        note += QStringLiteral("  The marked %1 Amps is more than it can deliver.")
                    .arg(picture(curve.field_amps));
    }
    if (curve.overheat_amps) {
        note += QStringLiteral(
            "  From %1 Amps the copper loss is above a tenth of the VA rating: Calculate raises the winding resistances by 20% and calculates again, so the curve drops there.")
                    .arg(picture(*curve.overheat_amps));
    }
    return note;
}

void paint_load_curve(QPainter& painter, const QRectF& area, const LoadCurve& curve)
{
    std::vector<const LoadPoint*> points;
    double top_volts = 0;
    for (const LoadPoint& point : curve.points)
        if (finite(point)) {
            points.push_back(&point);
            top_volts = std::max({ top_volts, point.dc_volts, point.ripple_volts });
        }
    const double top_amps = std::max(curve.largest_amps, curve.field_amps);
    const Axis amps = nice_axis(top_amps * 1.05);
    const Axis volts = nice_axis(top_volts * 1.1);
    const Axis percent { 100, 20 };

    const QFont tick_font = common::report_font(8);
    const QFont title_font = common::report_font(9);
    const QFontMetricsF tick_metrics(tick_font);
    const QFontMetricsF title_metrics(title_font);

    // The legend: the series drawn, in rows as wide as the area allows.
    std::vector<CurveSeries> legend { CurveSeries::DcVolts, CurveSeries::Ripple, CurveSeries::Duty };
    if (std::isfinite(curve.field_amps))
        legend.push_back(CurveSeries::FieldMark);
    if (curve.overheat_amps)
        legend.push_back(CurveSeries::Overheat);
    constexpr double swatch = 20;
    const double row_height = title_metrics.height() + 2;
    std::vector<std::pair<CurveSeries, QPointF>> entries; // each entry's top left, from the legend's
    double x = 0;
    int rows = 1;
    for (CurveSeries series : legend) {
        const double width = swatch + 4 + title_metrics.horizontalAdvance(look_of(series).name) + 14;
        if (x > 0 && x + width > area.width()) {
            x = 0;
            ++rows;
        }
        entries.push_back({ series, QPointF(x, (rows - 1) * row_height) });
        x += width;
    }

    const double side = tick_metrics.horizontalAdvance(QStringLiteral("0000")) + title_metrics.height() + 10;
    const double below = tick_metrics.height() + title_metrics.height() + 10 + rows * row_height;
    const QRectF plot(area.left() + side, area.top() + tick_metrics.height() / 2 + 2, area.width() - 2 * side,
        area.height() - below - tick_metrics.height() / 2 - 2);
    // A point off the axes (only where a number was too large to round an
    // axis to) is held just outside the plot, where the clip hides it.
    const QRectF held = plot.adjusted(-10, -10, 10, 10);
    auto at = [&](double a, double v, double v_top) {
        return QPointF(std::clamp(plot.left() + a / amps.top * plot.width(), held.left(), held.right()),
            std::clamp(plot.bottom() - v / v_top * plot.height(), held.top(), held.bottom()));
    };

    // Grid, frame and ticks.
    painter.setFont(tick_font);
    const int volt_ticks = int(std::lround(volts.top / volts.step));
    for (int i = 0; i <= volt_ticks; ++i) {
        const double y = plot.bottom() - plot.height() * i / volt_ticks;
        painter.setPen(QPen(common::report_rule, 0.5));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(common::report_ink);
        painter.drawText(QRectF(plot.left() - 54, y - 8, 50, 16), Qt::AlignRight | Qt::AlignVCenter,
            tick_text(volts.step * i));
    }
    // The percent axis has ticks of its own, without grid lines.
    for (int i = 0; i <= 5; ++i) {
        const double y = plot.bottom() - plot.height() * i / 5;
        painter.drawLine(QPointF(plot.right(), y), QPointF(plot.right() + 3, y));
        painter.drawText(QRectF(plot.right() + 5, y - 8, 50, 16), Qt::AlignLeft | Qt::AlignVCenter,
            tick_text(percent.step * i));
    }
    const int amp_ticks = int(std::lround(amps.top / amps.step));
    for (int i = 0; i <= amp_ticks; ++i) {
        const double x_tick = plot.left() + plot.width() * i / amp_ticks;
        painter.setPen(QPen(common::report_rule, 0.5));
        painter.drawLine(QPointF(x_tick, plot.top()), QPointF(x_tick, plot.bottom()));
        painter.setPen(common::report_ink);
        painter.drawText(QRectF(x_tick - 30, plot.bottom() + 2, 60, tick_metrics.height()), Qt::AlignHCenter,
            tick_text(amps.step * i));
    }
    painter.setPen(QPen(common::report_ink, 0.75));
    painter.drawRect(plot);

    painter.setFont(title_font);
    const double titles_top = plot.bottom() + tick_metrics.height() + 4;
    painter.drawText(QRectF(plot.left(), titles_top, plot.width(), title_metrics.height()), Qt::AlignHCenter,
        QStringLiteral("DC Load Current (Amps)"));
    auto upright_title = [&](double centre_x, const QString& text) {
        painter.save();
        painter.translate(centre_x, plot.center().y());
        painter.rotate(-90);
        painter.drawText(
            QRectF(-plot.height() / 2, -title_metrics.height() / 2, plot.height(), title_metrics.height()),
            Qt::AlignCenter, text);
        painter.restore();
    };
    upright_title(area.left() + title_metrics.height() / 2, QStringLiteral("Volts"));
    upright_title(area.right() - title_metrics.height() / 2, QStringLiteral("Duty Cycle (%)"));

    // The curves and marks, within the plot.
    painter.save();
    painter.setClipRect(plot.adjusted(-3, -3, 3, 3));
    auto polyline = [&](CurveSeries series, double LoadPoint::*value, double v_top) {
        QPainterPath path;
        for (const LoadPoint* point : points) {
            const QPointF p = at(point->load_amps, point->*value, v_top);
            if (path.elementCount() == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        painter.setPen(series_pen(series));
        painter.drawPath(path);
    };
    polyline(CurveSeries::DcVolts, &LoadPoint::dc_volts, volts.top);
    polyline(CurveSeries::Ripple, &LoadPoint::ripple_volts, volts.top);
    polyline(CurveSeries::Duty, &LoadPoint::duty_pct, percent.top);
    auto upright = [&](CurveSeries series, double a) {
        if (!std::isfinite(a))
            return;
        painter.setPen(series_pen(series, 1.2));
        painter.drawLine(at(a, 0, volts.top), at(a, volts.top, volts.top));
    };
    upright(CurveSeries::FieldMark, curve.field_amps);
    if (curve.overheat_amps)
        upright(CurveSeries::Overheat, *curve.overheat_amps);
    if (const auto& marked = curve.field_point; marked && finite(*marked)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look_of(CurveSeries::FieldMark).colour);
        for (const QPointF& dot : { at(marked->load_amps, marked->dc_volts, volts.top),
                 at(marked->load_amps, marked->ripple_volts, volts.top),
                 at(marked->load_amps, marked->duty_pct, percent.top) })
            painter.drawEllipse(dot, 2.5, 2.5);
        painter.setBrush(Qt::NoBrush);
    }
    painter.restore();

    // The legend: a piece of each line as it is drawn, and its name.
    const QPointF legend_top(area.left(), titles_top + title_metrics.height() + 6);
    painter.setFont(title_font);
    for (const auto& [series, offset] : entries) {
        const QPointF top_left = legend_top + offset;
        const double middle = top_left.y() + row_height / 2;
        painter.setPen(series_pen(series));
        painter.drawLine(QPointF(top_left.x(), middle), QPointF(top_left.x() + swatch, middle));
        painter.setPen(common::report_ink);
        painter.drawText(QRectF(top_left.x() + swatch + 4, top_left.y(), area.width(), row_height),
            Qt::AlignLeft | Qt::AlignVCenter, look_of(series).name);
    }
}

} // namespace transformer
