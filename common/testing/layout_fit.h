// Whether a window shows all of itself on a small screen at any scale: every
// visible label's text fits its box and is not cut off by the widgets around
// it, and the window can be made small enough for the smallest screen.
// Tests call it with every window of a program open, once at each scale.
#pragma once

#include <QSize>
#include <QStringList>
#include <QWidget>

namespace common::test_support {

// The smallest screen every window fits, in logical pixels.
inline constexpr QSize smallest_screen { 800, 600 };
// What a window manager's title bar and borders take of that screen, so the
// room left for a window's own area is the smallest screen less this.
inline constexpr QSize window_frame_room { 8, 40 };

// The visible labels of the window whose text needs more room than their box
// gives, or whose box is cut off by a widget around it (the inside of a
// scroll area excepted: its user scrolls to the rest). Each comes back as
// "objectName: text (why)"; an empty list means every text shows whole.
QStringList clipped_label_texts(QWidget& window);

// The smallest size the window can be given: its minimum size, and where its
// layout trades width for height, the height it needs at the widest width it
// may have on the smallest screen.
QSize smallest_size(QWidget& window);

// Whether the screen is the smallest one, as the runs at each scale have it
// (a plain offscreen screen is larger).
bool on_smallest_screen();

// What keeps the window from showing whole on the smallest screen: its
// clipped labels, a smallest size larger than the room the screen leaves, and
// a present size larger than that room. Each entry names the window.
QStringList layout_faults(QWidget& window);

// The same for every visible top-level window, and a window not shown at the
// scale QT_SCALE_FACTOR asks for.
QStringList layout_faults_of_open_windows();

// Saves a snapshot (see snapshot.h) of every visible top-level window, named
// PREFIX_OBJECTNAME_SCALE ("zarvel_response_2x"), for a developer to look at.
void save_snapshots_of_open_windows(const QString& prefix);

} // namespace common::test_support
