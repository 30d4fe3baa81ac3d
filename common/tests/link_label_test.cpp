#include "common/widgets/link_label.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ClickCase {
    std::string what;
    std::function<void(QWidget*)> act;
    int clicks;
};

const QPoint inside(5, 5);
const QPoint outside(-20, -20);

// A double click as Qt hands it to a widget: a click, then the second press
// as a double-click event, then its release.
void double_click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, inside);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, inside);
}

} // namespace

TEST(OnLeftClick, CountsOnlyLeftReleasesOverTheWidget)
{
    const ClickCase cases[] = {
        { "a left click", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, inside); }, 1 },
        { "a right click", [](QWidget* w) { QTest::mouseClick(w, Qt::RightButton, {}, inside); }, 0 },
        { "a middle click", [](QWidget* w) { QTest::mouseClick(w, Qt::MiddleButton, {}, inside); }, 0 },
        { "a press dragged off before its release",
            [](QWidget* w) {
                QTest::mousePress(w, Qt::LeftButton, {}, inside);
                QTest::mouseRelease(w, Qt::LeftButton, {}, outside);
            },
            0 },
        { "a double click", double_click, 1 },
        { "a double click, then a click",
            [](QWidget* w) {
                double_click(w);
                QTest::mouseClick(w, Qt::LeftButton, {}, inside);
            },
            2 },
    };
    for (const ClickCase& c : cases) {
        // A field, as the scheduler's grid uses it: its own handling goes on.
        QLineEdit field;
        field.resize(100, 24);
        int clicks = 0;
        common::on_left_click(&field, [&] { ++clicks; });
        c.act(&field);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST(LinkLabel, ShowsTheHeldColourOnlyWhileTheLeftButtonIsDown)
{
    common::LinkLabel link("http://example.org");
    link.resize(160, 20);
    int clicks = 0;
    link.on_click([&] { ++clicks; });
    auto colour = [&] { return link.palette().color(QPalette::WindowText); };

    const QColor before = colour();
    QTest::mousePress(&link, Qt::LeftButton, {}, inside);
    EXPECT_EQ(colour(), before) << "no colours set, none changed";
    QTest::mouseRelease(&link, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);

    link.set_link_colours(Qt::blue, Qt::red);
    EXPECT_EQ(colour(), QColor(Qt::blue));
    QTest::mousePress(&link, Qt::RightButton, {}, inside);
    EXPECT_EQ(colour(), QColor(Qt::blue)) << "only the left button holds the link";
    QTest::mouseRelease(&link, Qt::RightButton, {}, inside);

    QTest::mouseClick(&link, Qt::LeftButton, {}, inside);
    QTest::mouseDClick(&link, Qt::LeftButton, {}, inside);
    EXPECT_EQ(colour(), QColor(Qt::red)) << "held again by the second press";
    QTest::mouseRelease(&link, Qt::LeftButton, {}, inside);
    EXPECT_EQ(colour(), QColor(Qt::blue)) << "released, the link is at rest again";
    EXPECT_EQ(clicks, 2) << "a double click opens the link once";
}
