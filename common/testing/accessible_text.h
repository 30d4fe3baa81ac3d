// What a screen reader can read of a window, seen through Qt's accessibility
// interface as assistive technology sees it: which visible label texts are
// not exposed. Tests call it on every window a program opens.
#pragma once

#include <QStringList>
#include <QWidget>

namespace common::test_support {

// The visible labels of the window (and of the window itself, if it is one)
// whose text the accessibility tree does not expose: not reached from the
// window's interface, or with a name and a value that both leave the text
// out. Each comes back as "objectName: text"; an empty list means every text
// can be read.
QStringList unreadable_label_texts(QWidget& window);

// The same for every visible top-level window, each entry after its window's
// objectName.
QStringList unreadable_label_texts_of_open_windows();

} // namespace common::test_support
