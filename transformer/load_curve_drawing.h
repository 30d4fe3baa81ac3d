// How the load curve looks wherever it is drawn, in the Load Curve window and
// on a printed report: each series' name, colour and line, the same whatever
// the desktop's theme, the note under the curve, and the curve painted as
// lines and text on white for a report page. The window draws through Qt
// Charts with the same looks.
#pragma once

#include "transformer/load_curve.h"

#include <QColor>
#include <QString>

class QPainter;
class QRectF;

namespace transformer {

enum class CurveSeries {
    DcVolts,
    Ripple,
    Duty,
    FieldMark, // the current in the fields, with dots where it meets the curves
    Overheat, // where the over-temperature re-run starts
};

inline constexpr CurveSeries every_curve_series[] = { CurveSeries::DcVolts, CurveSeries::Ripple,
    CurveSeries::Duty, CurveSeries::FieldMark, CurveSeries::Overheat };

struct SeriesLook {
    QString name; // as the legend shows it
    QColor colour; // each series its own, readable on white and on a dark chart
    Qt::PenStyle line;
};

SeriesLook look_of(CurveSeries series);

// Under the curve: the largest current delivered, the point at the marked
// current, and where the over-temperature rule starts; or why there is no
// curve.
QString load_curve_note(const LoadCurve& curve);

// Paints a curve that could be worked out (curve.ok()) into area: the volts
// on the left axis, the duty cycle on the right, the marks, and a legend
// under it, in black and the series' colours on white.
void paint_load_curve(QPainter& painter, const QRectF& area, const LoadCurve& curve);

} // namespace transformer
