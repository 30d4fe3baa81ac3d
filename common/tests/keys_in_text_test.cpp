#include "common/testing/keys_in_text.h"
#include "common/widgets/menus.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace common::test_support;

// The keys of a window: shortcuts from its menus and submenus, access keys
// from its menu bar, buttons and captions with a buddy, each once.
TEST(KeysInText, FindsTheShortcutsAndAccessKeysOfAWindow)
{
    QMainWindow window;
    QMenu* file = common::add_menu(*window.menuBar(), "file", "&File");
    QMenu* recent = common::add_submenu(*file, "file_recent", "&Recent");
    common::add_item(
        *file, "file_exit", "E&xit", &window, [] {}, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QAction* redo = common::add_item(*recent, "redo", "&Redo", &window, [] {});
    redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    common::add_item(*recent, "plain", "No key", &window, [] {});
    common::add_menu(*window.menuBar(), "help", "&Help");

    auto* central = new QWidget(&window);
    auto* column = new QVBoxLayout(central);
    auto* field = new QLineEdit(central);
    auto* caption = new QLabel("&Name", central);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    column->addWidget(new QLabel("&Plain text, no buddy", central));
    column->addWidget(new QPushButton("Calculate &Ideal", central));
    column->addWidget(new QCheckBox("&Random", central));
    column->addWidget(new QPushButton("No key", central));
    window.setCentralWidget(central);

    EXPECT_EQ(menu_shortcuts(window), QStringList({ "Ctrl+Shift+Z", "Ctrl+Y", "Ctrl+Q" }));
    EXPECT_EQ(access_keys(window), QStringList({ "Alt+F", "Alt+H", "Alt+I", "Alt+R", "Alt+N" }));
}

TEST(KeysInText, AKeyCountsOnlyWhereItStandsAlone)
{
    struct Case {
        const char* key;
        const char* text;
        bool named;
    };
    const Case cases[] = {
        { "Ctrl+Z", "Ctrl+Z: Edit > Undo.", true },
        { "Ctrl+Z", "Undo with Ctrl+Z", true },
        { "Ctrl+Z", "Ctrl+Shift+Z: Redo.", false },
        { "Alt+F", "Alt+F4 closes the window.", false },
        { "Alt+F", "Alt+F, R: File > Recent.", true },
        { "F1", "F12 only", false },
        { "F1", "(F1) help", true },
        { "Ctrl+Q", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in \"" + c.text + "\"");
        EXPECT_EQ(keys_not_in_text({ c.key }, c.text).isEmpty(), c.named);
    }
}
