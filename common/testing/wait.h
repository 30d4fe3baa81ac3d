// Waits in tests for what a started program does on its own time, handling
// the test's own events meanwhile.
#pragma once

#include <QFile>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace common::test_support {

// Whether the file exists within five seconds.
inline bool wait_for_file(const QString& path)
{
    for (int i = 0; i < 100 && !QFile::exists(path); ++i)
        QTest::qWait(50);
    return QFile::exists(path);
}

} // namespace common::test_support

// Wait, handling events, until a condition holds, and fail the test with the
// condition's text when it does not within the time (5 s unless given). Qt
// Test's QTRY_ macros are not for GoogleTest: on a timeout they only return
// from the test, which GoogleTest counts as a pass.
#define ASSERT_EVENTUALLY(condition) ASSERT_EVENTUALLY_WITHIN(condition, 5000)
#define ASSERT_EVENTUALLY_WITHIN(condition, milliseconds)                                                    \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, milliseconds))                              \
        << "waited " << (milliseconds) << " ms for: " #condition
#define ASSERT_EVENTUALLY_EQ(actual, expected) ASSERT_EVENTUALLY_EQ_WITHIN(actual, expected, 5000)
#define ASSERT_EVENTUALLY_EQ_WITHIN(actual, expected, milliseconds)                                          \
    do {                                                                                                     \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, milliseconds);                         \
        ASSERT_EQ(actual, expected) << "after waiting " << (milliseconds) << " ms";                          \
    } while (false)
