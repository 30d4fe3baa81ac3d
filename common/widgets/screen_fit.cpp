#include "common/widgets/screen_fit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace common {

namespace {

// A title bar and the borders of a window manager's frame, in logical pixels.
constexpr QSize frame_room { 8, 40 };

} // namespace

QSize window_room(const QWidget& window)
{
    QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
    return (screen->availableGeometry().size() - frame_room).expandedTo({ 0, 0 });
}

QScrollArea* make_scroll_area(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setObjectName(content->objectName() + QStringLiteral("_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Tab goes from control to control, and brings each into view, without
    // a stop on the area itself.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(content);
    return area;
}

void resize_within_screen(QWidget& window, QSize wanted)
{
    window.resize(wanted.boundedTo(window_room(window)).expandedTo(window.minimumSize()));
}

QSize least_size_within_screen(const QWidget& window, const QLayout& layout, int narrowest, int extra_height)
{
    const QSize room = window_room(window);
    const auto height_at = [&](int width) { return extra_height + layout.totalHeightForWidth(width); };
    if (height_at(narrowest) <= room.height() || narrowest >= room.width())
        return { narrowest, height_at(narrowest) };
    // The height only shrinks as the width grows: the narrowest width that
    // fits lies between the two ends.
    int low = narrowest, high = room.width();
    if (height_at(high) > room.height())
        return { high, height_at(high) };
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (height_at(middle) <= room.height() ? high : low) = middle;
    }
    return { high, height_at(high) };
}

} // namespace common
