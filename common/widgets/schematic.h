// Circuit symbols drawn with QPainter for the diagram windows: each symbol
// between two points on one horizontal or vertical line, with the current
// pen; and a fixed-size picture that hot-spot labels can lie on. The windows
// say what goes where and write the names beside the symbols.
#pragma once

#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace common::schematic {

// Each symbol runs from a to b, which lie on one horizontal or vertical line,
// with straight leads filling whatever the symbol itself does not use.
void wire(QPainter& painter, QPointF a, QPointF b);

// A resistor's zigzag: a body of the given length centred between a and b,
// with corners evenly along it, the first swing to the right of the way
// from a to b as the picture shows it (a negative swing starts to the left);
// a body as long as the whole way leaves no leads.
struct Zigzag {
    qreal body { 30 };
    int corners { 6 };
    qreal swing { 5 };
};
void resistor(QPainter& painter, QPointF a, QPointF b, const Zigzag& shape = {});

// Two plates across the line, gap apart and centred between a and b; thick
// plates are drawn with twice the pen's width.
struct Plates {
    qreal gap { 6 };
    qreal half_length { 10 };
    bool thick { true };
};
void capacitor(QPainter& painter, QPointF a, QPointF b, const Plates& plates = {});
// The coil's arcs bulge towards side, a unit vector across the line ({1, 0} right, {0, -1} up).
void inductor(QPainter& painter, QPointF a, QPointF b, int turns, QPointF side);
void junction(QPainter& painter, QPointF at);
void terminal(QPainter& painter, QPointF at, qreal radius = 3.5);
// Three bars under top, the widest half_width to each side, each next one
// step lower and step shorter at each end.
void ground(QPainter& painter, QPointF top, qreal half_width, qreal step);
// The triangle with its inputs on the left edge, from top down height, and
// its output point length to the right; "-" marks the upper input, "+" the lower.
void op_amp(QPainter& painter, QPointF top, qreal height, qreal length);
void ac_source(QPainter& painter, QPointF centre, qreal radius);
void meter(QPainter& painter, QPointF centre, qreal radius, const QString& letter);
void text(QPainter& painter, QPointF left_baseline, const QString& caption);

// A picture of fixed size, painted by the given function, on which hot-spot
// labels (transparent, without caption) lie. The keyboard reaches each hot
// spot in turn with Tab, a dotted frame shows which has the focus, and a
// screen reader reads it by its accessible name.
class Picture final : public QWidget {
public:
    Picture(QSize size, std::function<void(QPainter&)> paint, QWidget* parent = nullptr);
    QLabel* add_hot_spot(const QString& name, const QRect& area, const QString& accessible_name);
    QLabel* add_caption(const QString& name, const QString& caption, const QRect& area, bool bold = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&)> m_paint;
};

} // namespace common::schematic
