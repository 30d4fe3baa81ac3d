// transformer's Help, Equivalent Circuit and Test Circuits windows: windows
// of their own beside the main window, one of each, ending with the program.
#include "common/testing/message_recorder.h"
#include "common/testing/top_level.h"
#include "common/testing/window_manager.h"
#include "transformer/main_window.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace common::test_support;

namespace {

QList<QWidget*> shown_named(const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* window : top_level_windows<QWidget>())
        if (window->objectName() == name && window->isVisible())
            found << window;
    return found;
}

} // namespace

TEST(SideWindows, StandBesideTheMainWindowOneEachAndEndWithTheProgram)
{
    MessageRecorder messages;
    struct Side {
        const char* item;
        const char* name;
    };
    for (Side side : { Side { "help_help", "Form2" }, Side { "help_circuit_equiv", "Form4" },
             Side { "help_circuit_test", "Form5" } }) {
        SCOPED_TRACE(side.name);
        QPointer<QWidget> opened;
        {
            transformer::MainWindow window;
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QAction* item = window.findChild<QAction*>(side.item);
            item->trigger();
            ASSERT_EQ(shown_named(side.name).size(), 1);
            opened = shown_named(side.name).front();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
            // Nothing keeps it above the main window.
            EXPECT_EQ(opened->parentWidget(), nullptr);
            EXPECT_EQ(opened->windowHandle()->transientParent(), nullptr);
            EXPECT_FALSE(opened->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_FALSE(opened->isModal());

            // Opened again: the same window, in front.
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
            item->trigger();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == opened.data(); }));
            EXPECT_EQ(shown_named(side.name), QList<QWidget*>({ opened.data() }));

            // Closing the main window ends the program: the side window goes too.
            window.close();
            EXPECT_TRUE(!opened || !opened->isVisible());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(opened.isNull()) << "the side window is destroyed with the main window";
    }
}

TEST(SideWindows, EndWithTheMainWindowEvenWhenOpen)
{
    MessageRecorder messages;
    QList<QPointer<QWidget>> opened;
    {
        transformer::MainWindow window;
        window.show();
        for (const char* item : { "help_help", "help_circuit_equiv", "help_circuit_test" })
            window.findChild<QAction*>(item)->trigger();
        for (const char* name : { "Form2", "Form4", "Form5" }) {
            ASSERT_EQ(shown_named(name).size(), 1) << name;
            opened << shown_named(name).front();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& side : opened)
        EXPECT_TRUE(side.isNull());
}

// A window manager sees each side window as a normal window of its own, never
// a dialog, and transient for no window, so it never holds one above the main
// window.
TEST(SideWindows, AreNormalWindowsTransientForNoneOnX11)
{
    if (!on_x11())
        GTEST_SKIP() << "needs real X11 windows: the transformer_windows_test_x11 run has them";
    MessageRecorder messages;
    transformer::MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window_manager_hints(window).window_type, "_NET_WM_WINDOW_TYPE_NORMAL");
    struct Side {
        const char* item;
        const char* name;
    };
    for (Side side : { Side { "help_help", "Form2" }, Side { "help_circuit_equiv", "Form4" },
             Side { "help_circuit_test", "Form5" }, Side { "view_simulate_supply", "supply_simulation" },
             Side { "view_load_curve", "load_curve" } }) {
        SCOPED_TRACE(side.name);
        window.findChild<QAction*>(side.item)->trigger();
        ASSERT_EQ(shown_named(side.name).size(), 1);
        QWidget* opened = shown_named(side.name).front();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
        EXPECT_EQ(side_window_faults(*opened), QStringList());
    }
}
