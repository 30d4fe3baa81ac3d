#include "common/testing/layout_fit.h"
#include "common/widgets/screen_fit.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using common::test_support::clipped_label_texts;
using common::test_support::layout_faults;

namespace {

const QString sentence
    = QStringLiteral("A text of several words that takes more than one line in a narrow box");

// Each label alone in a window of fixed places, as a window without layouts
// has them: the check finds the clipped ones and passes the others.
TEST(LayoutFit, LabelsWhoseTextDoesNotFitTheirBoxAreFound)
{
    struct Case {
        const char* what;
        bool wrap;
        QRect box; // inside a 600x300 window
        bool in_scroll_area;
        bool clipped;
    };
    const Case cases[] = {
        { "one line, room to spare", false, { 10, 10, 580, 30 }, false, false },
        { "one line, too narrow", false, { 10, 10, 60, 30 }, false, true },
        { "one line, too low", false, { 10, 10, 580, 6 }, false, true },
        { "wrapped, tall enough", true, { 10, 10, 200, 120 }, false, false },
        { "wrapped, too few lines", true, { 10, 10, 200, 16 }, false, true },
        { "past the window's edge", false, { 300, 10, 580, 30 }, false, true },
        { "inside a scroll area, past its view", false, { 0, 0, 600, 30 }, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(600, 300);
        QWidget* holder = &window;
        if (c.in_scroll_area) {
            auto* area = new QScrollArea(&window);
            area->setGeometry(10, 10, 200, 100);
            auto* content = new QWidget;
            content->resize(620, 60);
            area->setWidget(content);
            holder = content;
        }
        auto* label = new QLabel(sentence, holder);
        label->setObjectName("shown");
        label->setWordWrap(c.wrap);
        label->setGeometry(c.box);
        window.show();
        const QStringList clipped = clipped_label_texts(window);
        EXPECT_EQ(clipped.size(), c.clipped ? 1 : 0) << clipped.join('\n').toStdString();
        if (c.clipped && !clipped.isEmpty())
            EXPECT_TRUE(clipped.front().startsWith("shown: A text of several words"))
                << clipped.front().toStdString();
        label->hide();
        EXPECT_TRUE(clipped_label_texts(window).isEmpty()) << "a hidden label shows nothing to clip";
    }
}

// A window that cannot be made as small as the smallest screen, or opens
// larger than it, is named; one that fits is not.
TEST(LayoutFit, WindowsLargerThanTheSmallestScreenAreFound)
{
    QWidget tall;
    tall.setObjectName("tall");
    tall.setMinimumSize(300, 700);
    tall.show();
    const QStringList tall_faults = layout_faults(tall);
    ASSERT_EQ(tall_faults.size(), 1);
    EXPECT_TRUE(tall_faults.front().startsWith("tall / cannot be made smaller than 300x700"))
        << tall_faults.front().toStdString();

    QWidget wide;
    wide.setObjectName("wide");
    wide.resize(900, 300);
    wide.show();
    const QStringList wide_faults = layout_faults(wide);
    ASSERT_EQ(wide_faults.size(), 1);
    EXPECT_TRUE(wide_faults.front().startsWith("wide / opens at 900x300"))
        << wide_faults.front().toStdString();

    // A wrapped text at a fixed width needs the height it wraps to.
    QWidget notes;
    notes.setObjectName("notes");
    auto* layout = new QVBoxLayout(&notes);
    for (int i = 0; i < 40; ++i) {
        auto* label = new QLabel(sentence, &notes);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    notes.setFixedWidth(300);
    EXPECT_GT(common::test_support::smallest_size(notes).height(), 600);

    QWidget fits;
    fits.resize(500, 400);
    fits.show();
    EXPECT_TRUE(layout_faults(fits).isEmpty());
}

// A window of wrapped texts is made as narrow as it can be while its texts
// fit the screen's height, and opens no larger than the screen.
TEST(ScreenFit, AWindowWidensRatherThanPassTheScreensHeight)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 20; ++i) {
        auto* label = new QLabel(sentence, &window);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    const QSize room = common::window_room(window);
    const int narrowest = 120;
    ASSERT_GT(layout->totalHeightForWidth(narrowest), room.height()) << "the texts need to widen";
    const QSize least = common::least_size_within_screen(window, *layout, narrowest);
    EXPECT_GT(least.width(), narrowest);
    EXPECT_LE(least.width(), room.width());
    EXPECT_LE(least.height(), room.height());
    EXPECT_GT(layout->totalHeightForWidth(least.width() - 1), room.height()) << "no narrower width fits";

    common::resize_within_screen(window, { 5000, 5000 });
    EXPECT_EQ(window.size(), room);
    common::resize_within_screen(window, { 300, 200 });
    EXPECT_EQ(window.size(), QSize(300, 200));
}

} // namespace
