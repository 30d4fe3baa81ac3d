// Saves a PNG of a window from a ui test when SNAPSHOT_DIR is set, so that a
// developer can look at what a user sees (SNAPSHOT_DIR=/tmp/shots ./test).
// Without SNAPSHOT_DIR it does nothing.
#pragma once

#include <QString>

class QWidget;

namespace common::test_support {

// Returns the file written, or an empty string when none was.
QString save_snapshot(QWidget& window, const QString& name);

} // namespace common::test_support
