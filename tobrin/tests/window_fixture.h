// What the window tests share: a main window on a fixed clock, shown
// offscreen, in a temporary current folder, with helpers to reach its
// controls by name.
#pragma once

#include "common/desktop.h"
#include "common/testing/controls.h"
#include "common/testing/qt_printers.h"
#include "tobrin/main_window.h"
#include "tobrin/tests/current_folder.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tobrin::test_support {

// 24/12/2001 is a Monday.
inline common::DateTime monday(int hour, int minute, int second = 0)
{
    return { 2001, 12, 24, hour, minute, second };
}

class WindowTest : public ::testing::Test {
protected:
    // Makes and shows the window; files the test puts in the folder first are loaded.
    MainWindow& open_window()
    {
        m_window = std::make_unique<MainWindow>(m_clock, m_runner, nullptr, m_folder.file("output"));
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    QLineEdit* field(const QString& name) const
    {
        return common::test_support::find_control<QLineEdit>(*m_window, name);
    }
    QAction* menu_item(const QString& name) const
    {
        return common::test_support::find_control<QAction>(*m_window, name);
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void type_into(const QString& name, const QString& text)
    {
        QLineEdit* edit = field(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    std::string file_path(const std::string& name) const { return m_folder.file(name); }

    TemporaryCurrentFolder m_folder;
    common::FixedClock m_clock { monday(14, 30, 40) };
    WatchedRunner m_runner { common::own_program_folder() };
    std::unique_ptr<MainWindow> m_window;
};

} // namespace tobrin::test_support
