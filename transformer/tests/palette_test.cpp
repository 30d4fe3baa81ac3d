// The transformer's windows under light and dark desktop palettes, and its
// red fields' second, colourless cue.
#include "common/testing/contrast.h"
#include "common/testing/controls.h"
#include "common/testing/message_recorder.h"
#include "transformer/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace common::test_support;

namespace {

// The tooltip and accessible description must equal these texts exactly, so the red colour is not
// the only sign.
const QString overheat_cue = "over temperature: copper loss above VA/10";
const QString duty_cue = "duty cycle below 100%: not recommended for a linear supply";

class PaletteTest : public testing::Test {
protected:
    // The default locale is fixed to C so that number text does not depend on the machine running
    // the tests.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    QLineEdit* text(transformer::MainWindow& window, int number)
    {
        // Fields are found by object name, Text1 upwards.
        return find_control<QLineEdit>(window, QStringLiteral("Text%1").arg(number));
    }
    // The worked example that overheats the windings and limits the duty
    // cycle: Text16, Text1, Text2 and Text21 turn red.
    void calculate_hot_example(transformer::MainWindow& window)
    {
        // These are the second worked example's inputs, with Text5 and Text6 left blank.
        const QString inputs[] = { "20", "1.5", "18", "15", "", "", "20", "1.5", "4700" };
        for (int n = 1; n <= 9; ++n)
            text(window, n)->setText(inputs[n - 1]);
        window.findChild<QComboBox*>("Combo1")->setEditText("230V 50Hz");
        // Command1 is the Calculate button.
        QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }

    MessageRecorder m_messages;
};

} // namespace

TEST_F(PaletteTest, EveryWindowReadsUnderEachPalette)
{
    // ThemeScene applies its palette for as long as the scene object exists.
    for (Theme theme : every_theme) {
        ThemeScene scene(theme);
        SCOPED_TRACE(scene.name().toStdString());
        {
            transformer::MainWindow window;
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            calculate_hot_example(window);
            // Reset gives Text16, Text1 and Text2 the window colour back;
            // Text21 stays red.
            QTest::mouseClick(window.findChild<QPushButton*>("Command4"), Qt::LeftButton);
            // Triggering these actions opens the other windows, so all of them are on screen when
            // readability is checked.
            for (const char* item :
                { "file_load", "help_circuit_equiv", "help_circuit_test", "help_help", "help_about" })
                window.findChild<QAction*>(item)->trigger();
            scene.windows_open();
            // Select File (Form6) has no caption of its own: lists and a name box
            // in the palette's colours.
            expect_windows_readable(scene, "transformer", { "Form1", "Form2", "Form3", "Form4", "Form5" });
            // Closing every window, then running the deferred deletes, leaves nothing from one
            // theme on screen when the next theme starts.
            QApplication::closeAllWindows();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PaletteTest, RedFieldsSayWhyInWordsToo)
{
    transformer::MainWindow window;
    window.show();
    calculate_hot_example(window);
    struct Expected {
        int field;
        QString cue;
    };
    for (const Expected& e : { Expected { 16, overheat_cue }, Expected { 1, overheat_cue },
             Expected { 2, overheat_cue }, Expected { 21, duty_cue } }) {
        QLineEdit* field = text(window, e.field);
        // The red must be exactly 255, 0, 0 on the Base role, with the matching cue text.
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 0, 0)) << e.field;
        EXPECT_EQ(field->toolTip(), e.cue) << e.field;
        EXPECT_EQ(field->accessibleDescription(), e.cue) << e.field;
    }
    // Command4 is Reset, which clears the overheat marking on Text16, Text1 and Text2.
    QTest::mouseClick(window.findChild<QPushButton*>("Command4"), Qt::LeftButton);
    for (int number : { 16, 1, 2 }) {
        QLineEdit* field = text(window, number);
        // The restored colour is the application palette's Base for that widget, so it follows the
        // current theme instead of a fixed white.
        EXPECT_EQ(field->palette().color(QPalette::Base), QApplication::palette(field).color(QPalette::Base))
            << number;
        EXPECT_EQ(field->toolTip(), "") << number;
        EXPECT_EQ(field->accessibleDescription(), "") << number;
    }
    // Text21 keeps its cue as well as its colour.
    EXPECT_EQ(text(window, 21)->toolTip(), duty_cue) << "Reset leaves the duty cycle alone";
}
