// Keeps a window within the screen it opens on, down to a screen of 800x600
// logical pixels at any scale: the room a screen leaves a window's own area,
// a size bounded by it, and the width at which a window's wrapped texts need
// no more height than that room. What a window shows stays its own.
#pragma once

#include <QSize>

class QLayout;
class QScrollArea;
class QWidget;

namespace common {

// What the window's screen leaves for the window's own area: its available
// area less a window manager's title bar and borders.
QSize window_room(const QWidget& window);

// A frameless scroll area that gives `content` the whole of its view, laid
// out again at the view's width, and scrolls only where the view is smaller
// than the content needs: on a big screen it shows nothing of its own.
QScrollArea* make_scroll_area(QWidget* content);

// Resizes the window to `wanted`, bounded by the room its screen leaves.
void resize_within_screen(QWidget& window, QSize wanted);

// The least size of a window whose layout wraps texts, which need more lines
// as the window narrows: the narrowest width from `narrowest` on at which the
// layout, with `extra_height` above it (a menu bar), needs no more height
// than the room gives, and that height. Where no width is enough, the widest
// the room allows.
QSize least_size_within_screen(
    const QWidget& window, const QLayout& layout, int narrowest, int extra_height = 0);

} // namespace common
