#include "tobrin/clock_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tobrin {

QPixmap clock_picture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = size / 2.0 - 1;
    painter.translate(size / 2.0, size / 2.0);
    painter.setPen(QPen(QColor(0, 0, 128), std::max(1.0, size / 16.0)));
    painter.setBrush(QColor(255, 255, 224));
    painter.drawEllipse(QPointF(0, 0), r, r);
    for (int hour = 0; hour < 12; ++hour) {
        const double angle = hour * M_PI / 6;
        const double inner = hour % 3 == 0 ? r * 0.72 : r * 0.84;
        painter.drawLine(QPointF(inner * std::sin(angle), -inner * std::cos(angle)),
            QPointF(r * 0.95 * std::sin(angle), -r * 0.95 * std::cos(angle)));
    }
    // Ten past ten, the hands apart like a V.
    painter.setPen(QPen(Qt::black, std::max(1.5, size / 12.0), Qt::SolidLine, Qt::RoundCap));
    const double hour_angle = (10 + 10 / 60.0) * M_PI / 6;
    painter.drawLine(QPointF(0, 0), QPointF(r * 0.5 * std::sin(hour_angle), -r * 0.5 * std::cos(hour_angle)));
    painter.setPen(QPen(Qt::black, std::max(1.0, size / 20.0), Qt::SolidLine, Qt::RoundCap));
    const double minute_angle = 10 * M_PI / 30;
    painter.drawLine(
        QPointF(0, 0), QPointF(r * 0.78 * std::sin(minute_angle), -r * 0.78 * std::cos(minute_angle)));
    return picture;
}

} // namespace tobrin
