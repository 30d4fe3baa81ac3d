#include "zarvel/schematic_picture.h"

#include "common/desktop.h"
#include "common/widgets/schematic.h"

#include <QPainter>

namespace zarvel {

namespace {

// The drawing is laid out on this grid and scaled to the widget.
constexpr qreal schematic_width = 360;
constexpr qreal schematic_height = 220;

namespace sc = common::schematic;

// R1 and R3 run across, R2 down; each first swings up or to the left.
constexpr sc::Zigzag across_zigzag { .body = 50, .corners = 12, .swing = -6 };
constexpr sc::Zigzag down_zigzag { .body = 36, .corners = 12, .swing = 6 };
// The plates of both capacitors, 8 apart on a wire across.
constexpr sc::Plates plates { .gap = 8, .half_length = 11, .thick = false };

void wire(QPainter& p, std::initializer_list<QPointF> points)
{
    QPolygonF line(points);
    p.drawPolyline(line);
}

} // namespace

SchematicPicture::SchematicPicture(QWidget* parent)
    : QWidget(parent)
{
    common::set_colours(*this, Qt::white, Qt::black);
    setMinimumSize(int(schematic_width * 0.8), int(schematic_height * 0.8));
}

QSize SchematicPicture::sizeHint() const { return { int(schematic_width), int(schematic_height) }; }

void SchematicPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    qreal scale = std::min(width() / schematic_width, height() / schematic_height);
    p.translate((width() - schematic_width * scale) / 2, (height() - schematic_height * scale) / 2);
    p.scale(scale, scale);
    p.setPen(QPen(Qt::black, 1.6));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);

    const QPointF in(20, 140), node(120, 140), inverting(200, 140), out_node(320, 155), out(344, 155);

    // Input and R1 to the junction.
    sc::terminal(p, in, 4);
    p.drawText(QPointF(10, 126), "IN");
    wire(p, { in + QPointF(4, 0), QPointF(40, 140) });
    sc::resistor(p, QPointF(40, 140), QPointF(90, 140), across_zigzag);
    p.drawText(QPointF(56, 126), "R1");
    wire(p, { QPointF(90, 140), node });
    sc::junction(p, node);

    // R2 from the junction to ground.
    wire(p, { node, QPointF(120, 152) });
    sc::resistor(p, QPointF(120, 152), QPointF(120, 188), down_zigzag);
    wire(p, { QPointF(120, 188), QPointF(120, 198) });
    sc::ground(p, QPointF(120, 198), 10, 4);
    p.drawText(QPointF(132, 176), "R2");

    // The first C: up from the junction and across to the output.
    wire(p, { node, QPointF(120, 40), QPointF(176, 40) });
    sc::capacitor(p, QPointF(176, 40), QPointF(184, 40), plates);
    wire(p, { QPointF(184, 40), QPointF(320, 40), out_node });
    p.drawText(QPointF(175, 22), "C");

    // The second C: from the junction to the inverting input.
    wire(p, { node, QPointF(151, 140) });
    sc::capacitor(p, QPointF(151, 140), QPointF(159, 140), plates);
    wire(p, { QPointF(159, 140), inverting, QPointF(225, 140) });
    p.drawText(QPointF(150, 122), "C");
    sc::junction(p, inverting);

    // R3 from the inverting input over to the output.
    wire(p, { inverting, QPointF(200, 90), QPointF(232, 90) });
    sc::resistor(p, QPointF(232, 90), QPointF(282, 90), across_zigzag);
    wire(p, { QPointF(282, 90), QPointF(320, 90) });
    sc::junction(p, QPointF(320, 90));
    p.drawText(QPointF(248, 76), "R3");

    // The op-amp, its non-inverting input grounded.
    sc::op_amp(p, QPointF(225, 125), 60, 60);
    wire(p, { QPointF(225, 170), QPointF(210, 170), QPointF(210, 196) });
    sc::ground(p, QPointF(210, 196), 10, 4);

    // Output.
    wire(p, { QPointF(285, 155), out_node, out - QPointF(4, 0) });
    sc::junction(p, out_node);
    sc::terminal(p, out, 4);
    p.drawText(QPointF(326, 180), "OUT");
}

} // namespace zarvel
