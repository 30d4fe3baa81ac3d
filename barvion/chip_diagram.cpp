#include "barvion/chip_diagram.h"

#include "common/widgets/schematic.h"

#include <QPainter>

namespace barvion {

namespace {

// Drawing coordinates: the picture is laid out for a 250 by 220 area.
constexpr int pin6_x = 75, pin7_x = 140, pin8_x = 205;
constexpr int body_top = 10, body_bottom = 54;
constexpr int junction_y = 76; // where pins 6 and 7 meet
constexpr int node_y = 132; // between R1 and R2, joined to pin 8
constexpr int ground_y = 190;
constexpr int arrow_x = 42;

QFont sized(QFont font, qreal points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A text with a subscript, e.g. V with REF, centred on x with its baseline at y.
void draw_subscripted(
    QPainter& painter, int centre_x, int y, const QString& main, const QString& sub, qreal points, bool bold)
{
    QFont main_font = sized(painter.font(), points, bold);
    QFont sub_font = sized(painter.font(), 6);
    int main_width = QFontMetrics(main_font).horizontalAdvance(main);
    int sub_width = QFontMetrics(sub_font).horizontalAdvance(sub);
    int left = centre_x - (main_width + sub_width) / 2;
    QFont saved = painter.font();
    painter.setFont(main_font);
    painter.drawText(left, y, main);
    painter.setFont(sub_font);
    painter.drawText(left + main_width, y + 3, sub);
    painter.setFont(saved);
}

void draw_centred(QPainter& painter, int centre_x, int y, const QString& text)
{
    painter.drawText(centre_x - painter.fontMetrics().horizontalAdvance(text) / 2, y, text);
}

// A zigzag resistor on a vertical wire from top to bottom, with straight
// leads of 12 above and below, its name to the right.
void draw_resistor(QPainter& painter, int x, int top, int bottom, const QString& name)
{
    constexpr int lead = 12;
    common::schematic::resistor(painter, QPointF(x, top), QPointF(x, bottom),
        { .body = qreal(bottom - top - 2 * lead), .corners = 6, .swing = -6 });
    painter.drawText(x + 12, (top + bottom) / 2 + 4, name);
}

void draw_dot(QPainter& painter, int x, int y) { common::schematic::junction(painter, QPointF(x, y)); }

void draw_arrow_head(QPainter& painter, int x, int tip_y, int direction)
{
    QPolygonF head;
    head << QPointF(x, tip_y) << QPointF(x - 4, tip_y + 9 * direction)
         << QPointF(x + 4, tip_y + 9 * direction);
    painter.save();
    painter.setBrush(Qt::black);
    painter.drawPolygon(head);
    painter.restore();
}

} // namespace

ChipDiagram::ChipDiagram(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

void ChipDiagram::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setFont(sized(font(), 7.5));

    // The chip's lower edge with its three pins.
    painter.drawRect(QRect(QPoint(20, body_top), QPoint(235, body_bottom)));
    draw_subscripted(painter, pin6_x, body_bottom - 9, "R", "HI", 7.5, false);
    draw_centred(painter, pin7_x, body_bottom - 9, "Ref. Out");
    draw_centred(painter, pin8_x, body_bottom - 9, "Ref. Adj.");
    painter.setFont(sized(font(), 6.5));
    for (auto [x, number] : { std::pair { pin6_x, "6" }, { pin7_x, "7" }, { pin8_x, "8" } })
        painter.drawText(x + 4, body_bottom + 11, number);
    painter.setFont(sized(font(), 7.5, true));

    // Pin 6 joined to pin 7; R1 from pin 7 down to the node that pin 8 joins.
    painter.drawLine(pin6_x, body_bottom, pin6_x, junction_y);
    painter.drawLine(pin6_x, junction_y, pin7_x, junction_y);
    painter.drawLine(pin7_x, body_bottom, pin7_x, junction_y);
    draw_dot(painter, pin7_x, junction_y);
    draw_resistor(painter, pin7_x, junction_y, node_y, "R1");
    painter.drawLine(pin7_x, node_y, pin8_x, node_y);
    painter.drawLine(pin8_x, body_bottom, pin8_x, node_y);
    draw_dot(painter, pin7_x, node_y);

    // R2 from the node down to ground.
    draw_resistor(painter, pin7_x, node_y, ground_y, "R2");
    common::schematic::ground(painter, QPointF(pin7_x, ground_y), 14, 5);
    painter.drawText(pin7_x + 20, ground_y + 9, "GND");

    // The reference voltage, from the pin 6 and 7 junction down to ground.
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(arrow_x - 6, junction_y, pin6_x - 4, junction_y);
    painter.drawLine(arrow_x - 6, ground_y, pin7_x - 18, ground_y);
    painter.restore();
    painter.drawLine(arrow_x, junction_y + 8, arrow_x, ground_y - 8);
    draw_arrow_head(painter, arrow_x, junction_y, 1);
    draw_arrow_head(painter, arrow_x, ground_y, -1);
    draw_subscripted(painter, arrow_x - 20, (junction_y + ground_y) / 2 + 4, "V", "REF", 8.5, true);
}

} // namespace barvion
