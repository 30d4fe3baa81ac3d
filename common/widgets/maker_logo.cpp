/*
 * Paints the logo with QPainter in a 64 by 64 space that is translated and scaled onto the target
 * rectangle. The widget paints it over its whole fixed-size area.
 */
#include "common/widgets/maker_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace common {

namespace {

constexpr qreal drawn_size = 64;

} // namespace

void paint_maker_logo(QPainter& painter, const QRectF& area)
{
    // save and restore keep this function's scaling, pen and brush from leaking into the caller's
    // painter.
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(area.width() / drawn_size, area.height() / drawn_size);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(0, 0, drawn_size, drawn_size).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 51, 102));
    painter.drawRoundedRect(box, 8, 8);

    // A bold V with one cycle of a sine wave running through it.
    painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    painter.drawPolyline(QPolygonF({ c + QPointF(-17, -18), c + QPointF(0, 18), c + QPointF(17, -18) }));
    QPainterPath wave(QPointF(box.left() + 5, c.y()));
    for (int i = 1; i <= 40; ++i) {
        // The 41 points run from 5 inside the left edge to 5 inside the right edge and trace one
        // full sine period, 8 units above and below the centre line.
        const qreal x = box.left() + 5 + (box.width() - 10) * i / 40.0;
        wave.lineTo(x, c.y() - 8 * std::sin(i / 40.0 * 2 * std::numbers::pi));
    }
    painter.setPen(QPen(QColor(255, 204, 0), 2.5));
    painter.drawPath(wave);
    painter.restore();
}

MakerLogo::MakerLogo(int size, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
}

void MakerLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_maker_logo(painter, rect());
}

} // namespace common
