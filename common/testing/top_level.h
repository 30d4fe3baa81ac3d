// Finds a program's windows in tests: side windows are top-level windows
// with no parent to find them through.
#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

namespace common::test_support {

// Deletes the windows that were closed and wait for deletion, so that what a
// test finds afterwards is what is still open.
inline void discard_closed_windows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The top-level windows of one class that exist now, after the ones closed
// and waiting for deletion are gone.
template <typename Window> QList<Window*> top_level_windows()
{
    discard_closed_windows();
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(widget))
            found << window;
    return found;
}

} // namespace common::test_support
