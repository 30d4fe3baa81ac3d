/*
 * GUI tests for the reference windows opened from MainWindow's help menu: preferred values,
 * octaves, keyboard and about. A test fires a menu action by its object name and then finds the
 * window among visible top-level widgets with the expected object name. The tests check text and
 * font, the single-instance reuse, closing by Ok, Enter, Esc and the main window's exit, placement
 * over the main window, and a keyboard list matched against the real menus and buttons.
 * discard_closed_windows runs after each test and between a close and the next open, so a later
 * open builds a new window.
 */
#include "common/testing/message_recorder.h"
#include "common/testing/qt_printers.h"
#include "common/testing/snapshot.h"
#include "common/testing/top_level.h"
#include "zarvel/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarvel;
using common::test_support::discard_closed_windows;

namespace {

// The open top-level windows with this name.
QList<QWidget*> open_windows(const QString& name)
{
    // Only visible windows count, so a window that has been closed but not yet deleted is not
    // found again.
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            found << widget;
    return found;
}

class ReferenceWindows : public ::testing::Test {
protected:
    void SetUp() override { m_window.show(); }
    void TearDown() override { discard_closed_windows(); }

    // Expects exactly one matching window. found.value(0) returns nullptr when there is none,
    // which is why callers ASSERT_NE on the result.
    QWidget* open(const char* menu_item, const char* name)
    {
        m_window.findChild<QAction*>(menu_item)->trigger();
        QList<QWidget*> found = open_windows(name);
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    }

    // Declared before m_window, so it is built first and destroyed last, covering anything the
    // window shows for its whole lifetime.
    common::test_support::MessageRecorder m_messages;
    MainWindow m_window;
};

} // namespace

// The line counts match the reference text tests. Splitting on '\n' and finding no '\r' shows the
// window converts the CR LF text. The main window stays enabled, so the reference window does not
// block it. The snapshot is saved only after the window is exposed, so it has been painted.
TEST_F(ReferenceWindows, EachListShowsItsTextInAFixedPitchFont)
{
    struct Expected {
        const char* menu_item;
        const char* name;
        const char* title;
        int lines;
        const char* some_line;
    };
    for (const Expected& e : { Expected { "help_pref", "preferred", "Preferred Values", 37, "10    10" },
             Expected { "help_octv", "octaves", "Octaves and Q", 27, "5k6   8k0   11k   16k" } }) {
        SCOPED_TRACE(e.name);
        QWidget* reference = open(e.menu_item, e.name);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->windowTitle(), e.title);
        // No maximise button is offered.
        EXPECT_FALSE(reference->windowFlags() & Qt::WindowMaximizeButtonHint);
        auto* text = reference->findChild<QPlainTextEdit*>("Text1");
        ASSERT_NE(text, nullptr);
        QStringList lines = text->toPlainText().split('\n');
        EXPECT_EQ(lines.size(), e.lines);
        EXPECT_TRUE(lines.contains(e.some_line));
        EXPECT_FALSE(text->toPlainText().contains('\r'));
        EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
        EXPECT_TRUE(text->font().bold());
        EXPECT_EQ(text->font().pointSize(), 9);
        EXPECT_TRUE(m_window.isEnabled()) << "the main window stays usable";
        EXPECT_TRUE(QTest::qWaitForWindowExposed(reference));
        common::test_support::save_snapshot(*reference, QStringLiteral("zarvel_%1").arg(e.name));
        QTest::mouseClick(reference->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        EXPECT_TRUE(open_windows(e.name).isEmpty()) << "Ok closes the window";
    }
}

// The octaves text accepts typing, so "scribble" marks this exact instance. Opening it again, even
// after it has been minimised, must return the same widget and restore it. Only after a title-bar
// close and a discard does a new window appear, with the text built anew.
TEST_F(ReferenceWindows, OneInstanceRebuiltWhenOpenedAnew)
{
    QWidget* first = open("help_octv", "octaves");
    ASSERT_NE(first, nullptr);
    auto* text = first->findChild<QPlainTextEdit*>("Text1");
    QString built = text->toPlainText();
    QTest::keyClicks(text, "scribble");
    ASSERT_NE(text->toPlainText(), built);

    EXPECT_EQ(open("help_octv", "octaves"), first) << "a second use brings the same window forward";
    first->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(open("help_octv", "octaves"), first);
    EXPECT_FALSE(first->isMinimized()) << "a minimised window comes back to the front";

    first->close(); // the title-bar close
    discard_closed_windows();
    QWidget* again = open("help_octv", "octaves");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->findChild<QPlainTextEdit*>("Text1")->toPlainText(), built) << "the text is built anew";
    again->close();
}

// The about box offers neither a maximise nor a minimise button. Its labels are compared with
// fixed texts, a second open returns the same box, and Ok closes it.
TEST_F(ReferenceWindows, AboutBoxShowsTheMakerAndClosesOnOk)
{
    QWidget* about = open("help_about", "Aboutbox");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About zarvel");
    EXPECT_FALSE(about->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    auto text = [about](const char* name) { return about->findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(text("Label1"), "Vandra");
    EXPECT_EQ(text("Label3"), "Version 1.1 - 15 Mar 2008");
    EXPECT_EQ(text("Label6"), "The Multiple Feedback Bandpass Filter");
    EXPECT_EQ(text("Label5"),
        "This filter alignment is highly dependent on the parameters of the opamp used.  With typical fast opamps, the Q must be limited to about 10 at unity gain.  With higher gain, filter Q will be reduced due to the inherent opamp limitations.");
    EXPECT_EQ(text("Label7"),
        "Generally, use the best opamp you can afford, especially for in-line audio use.  For other circuits, such as \"spectrum analysers\", the opamp quality will still determine the high frequency limits.  Other (better) bandpass circuits exist, but their complexity is such that they are uneconomical in multi-filter circuits.");
    EXPECT_TRUE(text("Label4").contains("http://www.vandra.com.au"));
    EXPECT_TRUE(text("Label2").contains("2000-2008"));
    EXPECT_EQ(open("help_about", "Aboutbox"), about);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(about));
    common::test_support::save_snapshot(*about, "zarvel_Aboutbox");
    QTest::mouseClick(about->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_TRUE(open_windows("Aboutbox").isEmpty());
}

// Exit works through both the Command2 button and the file_exit action. Each must hide the main
// window and close every open reference window, and the MessageRecorder count shows no message is
// shown on the way.
TEST_F(ReferenceWindows, ExitClosesEveryWindow)
{
    open("help_octv", "octaves");
    open("help_about", "Aboutbox");
    QTest::mouseClick(m_window.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(open_windows("octaves").isEmpty());
    EXPECT_TRUE(open_windows("Aboutbox").isEmpty());
    EXPECT_EQ(m_messages.count(), 0u) << "nothing is asked";

    // Shown again so the second path, the menu action, starts from a visible main window.
    m_window.show();
    open("help_pref", "preferred");
    m_window.findChild<QAction*>("file_exit")->trigger();
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(open_windows("preferred").isEmpty());
}

// Tab in the text must move focus to Ok rather than insert a tab character. Return on the focused
// Ok must then close the window. The about box is tried last with focus placed on Ok directly.
TEST_F(ReferenceWindows, KeyboardReachesAndPressesOk)
{
    for (auto [menu_item, name] :
        { std::pair { "help_pref", "preferred" }, std::pair { "help_octv", "octaves" } }) {
        SCOPED_TRACE(name);
        QWidget* reference = open(menu_item, name);
        ASSERT_NE(reference, nullptr);
        auto* text = reference->findChild<QPlainTextEdit*>("Text1");
        auto* ok = reference->findChild<QPushButton*>("Command1");
        QString built = text->toPlainText();
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Tab);
        EXPECT_EQ(text->toPlainText(), built) << "Tab leaves the text alone";
        EXPECT_EQ(reference->focusWidget(), ok) << "Tab goes on to Ok";
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_TRUE(open_windows(name).isEmpty()) << "Enter on Ok closes the window";
        discard_closed_windows();
    }
    QWidget* about = open("help_about", "Aboutbox");
    ASSERT_NE(about, nullptr);
    auto* ok = about->findChild<QPushButton*>("Command1");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_TRUE(open_windows("Aboutbox").isEmpty()) << "Enter on Ok closes the about window";
}

// The window is made active so the key event reaches it. If no child has focus, the key goes to
// the window itself. The keyboard window is included here, though the other tests leave it out.
TEST_F(ReferenceWindows, EscClosesEachAsOkDoes)
{
    for (auto [menu_item, name] :
        { std::pair { "help_pref", "preferred" }, std::pair { "help_octv", "octaves" },
            std::pair { "help_keys", "keyboard" }, std::pair { "help_about", "Aboutbox" } }) {
        SCOPED_TRACE(name);
        QWidget* reference = open(menu_item, name);
        ASSERT_NE(reference, nullptr);
        QApplication::setActiveWindow(reference);
        QWidget* focused = reference->focusWidget() ? reference->focusWidget() : reference;
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_TRUE(open_windows(name).isEmpty());
        discard_closed_windows();
    }
}

// The move is processed before any window opens so that the main window's frame geometry is
// current. Each window's centre must lie within 40 px (Manhattan distance) of the main window's
// centre, and its whole frame must fit in the screen's available area.
TEST_F(ReferenceWindows, EachOpensCentredOverTheMainWindow)
{
    m_window.move(40, 30);
    QCoreApplication::processEvents();
    for (auto [menu_item, name] : { std::pair { "help_pref", "preferred" },
             std::pair { "help_octv", "octaves" }, std::pair { "help_about", "Aboutbox" } }) {
        SCOPED_TRACE(name);
        QWidget* reference = open(menu_item, name);
        ASSERT_NE(reference, nullptr);
        QPoint offset = reference->frameGeometry().center() - m_window.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
        EXPECT_TRUE(m_window.screen()->availableGeometry().contains(reference->frameGeometry()));
        reference->close();
        discard_closed_windows();
    }
}

// The Keyboard window lists every key of the main window: each menu with its
// access key, each item with its access key and shortcuts, each button with
// its access key.
TEST_F(ReferenceWindows, KeyboardListsEveryKeyOfTheMainWindow)
{
    QWidget* keys = open("help_keys", "keyboard");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->windowTitle(), "Keyboard");
    auto* text = keys->findChild<QPlainTextEdit*>("Text1");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    const QStringList lines = text->toPlainText().split('\n');
    // Each pattern is anchored at both ends, so it must match a whole line of the list.
    auto listed = [&](const QString& pattern) {
        const QRegularExpression line("^" + pattern + "$");
        return std::any_of(
            lines.begin(), lines.end(), [&](const QString& one) { return line.match(one).hasMatch(); });
    };
    // Gives the caption's '&' mnemonic as native text, for example "Alt+F".
    auto access_key = [](const QString& caption) {
        return QKeySequence::mnemonic(caption).toString(QKeySequence::NativeText);
    };
    int items = 0;
    // Checks one line per menu in the form "Caption menu (access key)", fully escaped and so
    // matched literally.
    for (QAction* entry : m_window.menuBar()->actions()) {
        QMenu* menu = entry->menu();
        ASSERT_NE(menu, nullptr);
        const QString menu_caption = common::caption_without_markers(menu->title());
        EXPECT_TRUE(
            listed(QRegularExpression::escape(menu_caption + " menu (" + access_key(menu->title()) + ")")))
            << menu_caption.toStdString();
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            QStringList shortcuts;
            for (const QKeySequence& keys : item->shortcuts())
                shortcuts << keys.toString(QKeySequence::NativeText);
            // Keeps only the letter after the last '+'. Every item must have an access key, so an
            // empty letter stops the test.
            const QString letter = access_key(item->text()).section('+', -1);
            ASSERT_FALSE(letter.isEmpty()) << item->text().toStdString();
            const QString caption = common::caption_without_markers(item->text());
            // The unescaped " +" in the pattern means one or more spaces. That lets the list pad
            // its columns: the letter, then the caption, then any shortcuts joined with ", ".
            EXPECT_TRUE(
                listed("  " + QRegularExpression::escape(letter) + " +" + QRegularExpression::escape(caption)
                    + (shortcuts.isEmpty() ? QString()
                                           : " +" + QRegularExpression::escape(shortcuts.join(", ")))))
                << caption.toStdString() << " " << shortcuts.join(", ").toStdString();
            ++items;
        }
    }
    // More than 15 items shows the loop really read the menus, rather than passing over an empty
    // menu bar.
    EXPECT_GT(items, 15) << "every menu was read";
    // Buttons are listed with the full access key, such as "Alt+C", not just its letter.
    for (QPushButton* button : m_window.findChildren<QPushButton*>()) {
        const QString caption = common::caption_without_markers(button->text());
        EXPECT_TRUE(listed("  " + QRegularExpression::escape(access_key(button->text())) + " +"
            + QRegularExpression::escape(caption)))
            << caption.toStdString();
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(keys));
    common::test_support::save_snapshot(*keys, "zarvel_keyboard");
    keys->close();
}
