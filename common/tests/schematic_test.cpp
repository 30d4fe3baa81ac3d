#include "common/widgets/schematic.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sc = common::schematic;

namespace {

// One symbol drawn black on white with a one-pixel pen, without antialiasing,
// so that its ink can be found pixel by pixel.
QImage draw(const std::function<void(QPainter&)>& symbol)
{
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    symbol(painter);
    return image;
}

bool ink_at(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
}

// Ink at the point or next to it: a line's pixels round either way.
bool ink_near(const QImage& image, QPoint at)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (ink_at(image, at.x() + dx, at.y() + dy))
                return true;
    return false;
}

QRect ink_bounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink_at(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

struct SymbolCase {
    std::string what;
    std::function<void(QPainter&)> symbol;
    QRect bounds; // where the ink lies, to a pixel
    std::vector<QPoint> inked;
    std::vector<QPoint> blank;
};

} // namespace

TEST(Schematic, EachSymbolLiesWhereItsEndsAndShapeSay)
{
    const SymbolCase cases[] = {
        { "a resistor with leads, swinging first to the right of its way",
            [](QPainter& p) {
                sc::resistor(p, { 10, 30 }, { 70, 30 });
            },
            QRect(QPoint(10, 25), QPoint(70, 35)), { { 15, 30 }, { 65, 30 }, { 27, 35 }, { 32, 25 } },
            { { 27, 25 } } },
        { "a resistor swinging first to the left",
            [](QPainter& p) {
                sc::resistor(p, { 10, 30 }, { 70, 30 }, { 30, 6, -5 });
            },
            QRect(QPoint(10, 25), QPoint(70, 35)), { { 27, 25 }, { 32, 35 } }, { { 27, 35 } } },
        { "a resistor whose body takes the whole way down",
            [](QPainter& p) {
                sc::resistor(p, { 50, 5 }, { 50, 55 }, { 50, 12, 6 });
            },
            QRect(QPoint(44, 5), QPoint(56, 55)), { { 44, 7 }, { 56, 11 } }, { { 50, 3 } } },
        { "a capacitor's two plates, gap apart across the middle",
            [](QPainter& p) {
                sc::capacitor(p, { 10, 30 }, { 70, 30 });
            },
            QRect(QPoint(10, 20), QPoint(71, 40)), { { 12, 30 }, { 37, 21 }, { 43, 39 }, { 68, 30 } },
            { { 40, 30 }, { 40, 22 } } },
        { "a capacitor's plates alone, as thin as the pen",
            [](QPainter& p) {
                sc::capacitor(p, { 46, 30 }, { 54, 30 }, { 8, 11, false });
            },
            QRect(QPoint(46, 19), QPoint(54, 41)), { { 46, 20 }, { 54, 40 } }, { { 50, 30 } } },
        { "ground: three bars, each shorter and lower",
            [](QPainter& p) {
                sc::ground(p, { 50, 10 }, 10, 4);
            },
            QRect(QPoint(40, 10), QPoint(60, 18)), { { 41, 10 }, { 45, 14 }, { 49, 18 } },
            { { 41, 14 }, { 45, 18 }, { 50, 12 } } },
        { "an op-amp, minus above plus",
            [](QPainter& p) {
                sc::op_amp(p, { 20, 10 }, 40, 40);
            },
            QRect(QPoint(20, 10), QPoint(60, 50)),
            { { 20, 30 }, { 59, 30 }, { 25, 20 }, { 28, 37 }, { 28, 43 } }, { { 28, 17 }, { 28, 23 } } },
    };
    for (const SymbolCase& c : cases) {
        const QImage image = draw(c.symbol);
        const QRect bounds = ink_bounds(image);
        EXPECT_LE(std::abs(bounds.left() - c.bounds.left()), 1) << c.what;
        EXPECT_LE(std::abs(bounds.right() - c.bounds.right()), 1) << c.what;
        EXPECT_LE(std::abs(bounds.top() - c.bounds.top()), 1) << c.what;
        EXPECT_LE(std::abs(bounds.bottom() - c.bounds.bottom()), 1) << c.what;
        for (QPoint at : c.inked)
            EXPECT_TRUE(ink_near(image, at)) << c.what << " at " << at.x() << "," << at.y();
        for (QPoint at : c.blank)
            EXPECT_FALSE(ink_at(image, at.x(), at.y())) << c.what << " at " << at.x() << "," << at.y();
    }
}
