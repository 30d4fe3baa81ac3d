// Finds a window's controls in tests by objectName, the name the user's view
// gives them; a control that is not there fails the running test with its
// name, and comes back as nullptr.
#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace common::test_support {

template <typename Control> Control* find_control(const QObject& parent, const QString& name)
{
    auto* found = parent.findChild<Control*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

} // namespace common::test_support
