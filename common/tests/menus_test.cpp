#include "common/widgets/menus.h"

#include <QMainWindow>
#include <gtest/gtest.h>
#include <memory>

TEST(Menus, ItemsCarryTheirNamesAndReachTheirHandlerWhileTheContextLives)
{
    QMainWindow window;
    QMenu* file = common::add_menu(*window.menuBar(), "file", "&File");
    QMenu* recent = common::add_submenu(*file, "file_recent", "&Recent");
    auto context = std::make_unique<QObject>();
    int runs = 0;
    bool last_state = false;
    QAction* exit = common::add_item(
        *file, "file_exit", "E&xit", context.get(), [&] { ++runs; }, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QAction* tick
        = common::add_item(*recent, "file_tick", "&Tick", context.get(), [&](bool on) { last_state = on; });
    tick->setCheckable(true);

    EXPECT_EQ(window.menuBar()->findChild<QMenu*>("file"), file);
    EXPECT_EQ(recent->menuAction()->objectName(), "file_recent");
    EXPECT_EQ(exit->objectName(), "file_exit");
    EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(tick->shortcut().isEmpty());

    exit->trigger();
    tick->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(last_state);

    // Once the handler's owner is gone the item does nothing rather than
    // calling into freed memory.
    context.reset();
    exit->trigger();
    EXPECT_EQ(runs, 1);
}
