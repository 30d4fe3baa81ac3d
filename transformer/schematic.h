// Drawing helpers for the two circuit windows and the about window: circuit
// symbols between two points, the maker's badge, and a fixed-size picture
// that hot-spot labels can lie on. The windows say what goes where.
#pragma once

#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace transformer::schematic {

// Each symbol runs from a to b, which lie on one horizontal or vertical line,
// with straight leads filling whatever the symbol itself does not use.
void wire(QPainter& painter, QPointF a, QPointF b);
void resistor(QPainter& painter, QPointF a, QPointF b);
void capacitor(QPainter& painter, QPointF a, QPointF b);
// The coil's arcs bulge towards side, a unit vector across the line ({1, 0} right, {0, -1} up).
void inductor(QPainter& painter, QPointF a, QPointF b, int turns, QPointF side);
void junction(QPainter& painter, QPointF at);
void terminal(QPainter& painter, QPointF at);
void ac_source(QPainter& painter, QPointF centre, qreal radius);
void meter(QPainter& painter, QPointF centre, qreal radius, const QString& letter);
void text(QPainter& painter, QPointF left_baseline, const QString& caption);

// The maker's badge: a small black square with a white V.
void maker_logo(QPainter& painter, const QRect& area);

// A picture of fixed size, painted by the given function, on which hot-spot
// labels (transparent, without caption) lie.
class Picture final : public QWidget {
public:
    Picture(QSize size, std::function<void(QPainter&)> paint, QWidget* parent = nullptr);
    QLabel* add_hot_spot(const QString& name, const QRect& area);
    QLabel* add_caption(const QString& name, const QString& caption, const QRect& area, bool bold = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&)> m_paint;
};

} // namespace transformer::schematic
