// Waits in tests for what a started program does on its own time, handling
// the test's own events meanwhile.
#pragma once

#include <QFile>
#include <QString>
#include <QTest>

namespace common::test_support {

// Whether the file exists within five seconds.
inline bool wait_for_file(const QString& path)
{
    for (int i = 0; i < 100 && !QFile::exists(path); ++i)
        QTest::qWait(50);
    return QFile::exists(path);
}

} // namespace common::test_support
