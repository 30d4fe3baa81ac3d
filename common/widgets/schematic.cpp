/*
 * Draws circuit symbols with whatever pen the caller's painter holds, and provides a fixed-size
 * white widget that paints a diagram through a caller's function. Most two-point symbols first
 * call leads, which draws straight lines from each end up to a body centred between the points and
 * returns where that body starts and ends; axis supplies the direction and its normal for placing
 * corners, plates and bulges. Picture paints white, hands the painter to the diagram function with
 * a black pen 1.5 wide, then frames the whole in grey. Hot-spot labels are raised above it and
 * caption labels lowered beneath them, so the keyboard focus frame of a hot spot is never hidden
 * by a caption.
 */
#include "common/widgets/schematic.h"

#include "common/desktop.h"

#include <QLabel>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>

namespace common::schematic {

namespace {

// Unit vector along a to b, and its normal.
struct Axis {
    QPointF along;
    QPointF across;
    qreal length;
};

Axis axis(QPointF a, QPointF b)
{
    QPointF d = b - a;
    qreal length = std::hypot(d.x(), d.y());
    // Two equal points give length 0 and fall back to a rightward direction, which avoids a
    // division by zero.
    QPointF along = length > 0 ? d / length : QPointF(1, 0);
    return { along, QPointF(-along.y(), along.x()), length };
}

// Draws the leads from a and b to a body of the given length centred between them.
std::pair<QPointF, QPointF> leads(QPainter& painter, QPointF a, QPointF b, qreal body)
{
    Axis ax = axis(a, b);
    // With a = (0,0), b = (50,0) and a body of 30, each lead is 10 long, and the body runs from
    // (10,0) to (40,0). A body as long as the way or longer gives no leads, and start and end are
    // a and b.
    qreal lead = std::max<qreal>(0, (ax.length - body) / 2);
    QPointF start = a + ax.along * lead;
    QPointF end = b - ax.along * lead;
    if (lead > 0) {
        painter.drawLine(a, start);
        painter.drawLine(end, b);
    }
    return { start, end };
}

} // namespace

void wire(QPainter& painter, QPointF a, QPointF b) { painter.drawLine(a, b); }

void resistor(QPainter& painter, QPointF a, QPointF b, const Zigzag& shape)
{
    auto [start, end] = leads(painter, a, b, shape.body);
    Axis ax = axis(start, end);
    QPainterPath path(start);
    for (int i = 0; i < shape.corners; ++i) {
        qreal side = (i % 2 == 0) ? shape.swing : -shape.swing;
        // The corners lie at the middles of equal slices of the body: with 6 corners on a body of
        // 30 they are 2.5, 7.5 and so on up to 27.5 along, alternating between +swing and -swing
        // across.
        path.lineTo(start + ax.along * (ax.length * (i + 0.5) / shape.corners) + ax.across * side);
    }
    path.lineTo(end);
    painter.drawPath(path);
}

void capacitor(QPainter& painter, QPointF a, QPointF b, const Plates& plates)
{
    auto [start, end] = leads(painter, a, b, plates.gap);
    Axis ax = axis(a, b);
    QPen pen = painter.pen();
    if (plates.thick) {
        QPen plate = pen;
        // The pen is put back after both plates are drawn, so the caller's pen width carries on
        // unchanged.
        plate.setWidthF(pen.widthF() * 2);
        painter.setPen(plate);
    }
    const qreal half = plates.half_length;
    painter.drawLine(start - ax.across * half, start + ax.across * half);
    painter.drawLine(end - ax.across * half, end + ax.across * half);
    painter.setPen(pen);
}

void inductor(QPainter& painter, QPointF a, QPointF b, int turns, QPointF side)
{
    constexpr qreal turn = 10;
    auto [start, end] = leads(painter, a, b, turn * turns);
    Axis ax = axis(start, end);
    QPainterPath path(start);
    for (int i = 0; i < turns; ++i) {
        QPointF from = start + ax.along * (turn * i);
        QPointF to = from + ax.along * turn;
        // Each turn spans 10 along the line, and both control points of its curve stand 9 towards
        // side, so every arc bulges to the same side.
        QPointF bulge = side * (turn * 0.9);
        path.cubicTo(from + bulge, to + bulge, to);
    }
    painter.drawPath(path);
}

void junction(QPainter& painter, QPointF at)
{
    // save and restore keep the caller's brush, since the dot is filled in the pen's colour.
    painter.save();
    painter.setBrush(painter.pen().color());
    painter.drawEllipse(at, 2.5, 2.5);
    painter.restore();
}

void terminal(QPainter& painter, QPointF at, qreal radius)
{
    painter.save();
    // The white fill covers any wire ending at the centre, so the terminal reads as an open ring.
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, radius, radius);
    painter.restore();
}

void ground(QPainter& painter, QPointF top, qreal half_width, qreal step)
{
    for (int bar = 0; bar < 3; ++bar) {
        // With half_width 10 and step 3, the bars reach 10, 7 and 4 to each side, at 0, 3 and 6
        // below top.
        const qreal half = half_width - bar * step;
        painter.drawLine(top + QPointF(-half, bar * step), top + QPointF(half, bar * step));
    }
}

void op_amp(QPainter& painter, QPointF top, qreal height, qreal length)
{
    painter.drawPolygon(QPolygonF({ top, top + QPointF(0, height), top + QPointF(length, height / 2) }));
    // The signs stand 8 in from the left edge at a quarter and three quarters of the height; the
    // plus adds a vertical stroke 8 long.
    const QPointF minus = top + QPointF(8, height / 4);
    const QPointF plus = top + QPointF(8, height * 3 / 4);
    painter.drawLine(minus - QPointF(4, 0), minus + QPointF(4, 0));
    painter.drawLine(plus - QPointF(4, 0), plus + QPointF(4, 0));
    painter.drawLine(plus - QPointF(0, 4), plus + QPointF(0, 4));
}

void ac_source(QPainter& painter, QPointF centre, qreal radius)
{
    painter.drawEllipse(centre, radius, radius);
    QPainterPath wave(centre - QPointF(radius * 0.6, 0));
    // Two curves from 0.6 radius left through the centre to 0.6 radius right, the first bowing up
    // and the second down, draw one wave.
    wave.cubicTo(centre + QPointF(-radius * 0.3, -radius * 0.7), centre + QPointF(0, -radius * 0.7), centre);
    wave.cubicTo(centre + QPointF(0, radius * 0.7), centre + QPointF(radius * 0.3, radius * 0.7),
        centre + QPointF(radius * 0.6, 0));
    painter.drawPath(wave);
}

void meter(QPainter& painter, QPointF centre, qreal radius, const QString& letter)
{
    // save and restore return the painter's font and brush to the caller after the bold letter.
    painter.save();
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, radius, radius);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(
        QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter, letter);
    painter.restore();
}

void text(QPainter& painter, QPointF left_baseline, const QString& caption)
{
    painter.drawText(left_baseline, caption);
}

Picture::Picture(QSize size, std::function<void(QPainter&)> paint, QWidget* parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(size);
    // The captions sit on the white drawing whatever the desktop's colours.
    common::set_colours(*this, Qt::white, Qt::black);
}

namespace {

// A hot spot shows nothing of its own but the focus frame.
class HotSpot final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        // The label paints as usual, and only the focused hot spot adds the style's focus frame
        // over it.
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
};

} // namespace

QLabel* Picture::add_hot_spot(const QString& name, const QRect& area, const QString& accessible_name)
{
    auto* spot = new HotSpot(this);
    spot->setObjectName(name);
    spot->setAccessibleName(accessible_name);
    // Tab focus only: a click does not move the focus onto a hot spot.
    spot->setFocusPolicy(Qt::TabFocus);
    spot->setGeometry(area);
    // Raised here and captions lowered in add_caption, so hot spots stay above captions whichever
    // is added first.
    spot->raise();
    return spot;
}

QLabel* Picture::add_caption(const QString& name, const QString& caption, const QRect& area, bool bold)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setGeometry(area);
    QFont font = label->font();
    // Captions are 0.9 times the label's default size.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    font.setBold(bold);
    label->setFont(font);
    label->lower();
    return label;
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    m_paint(painter);
    // The frame is drawn after the diagram so that the diagram cannot paint over it; NoBrush stops
    // it filling with a brush the diagram left set, and adjusted keeps its right and bottom edges
    // inside the widget.
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace common::schematic
