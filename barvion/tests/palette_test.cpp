// barvion's windows under light and dark desktop palettes.
#include "barvion/main_window.h"
#include "common/testing/contrast.h"
#include "common/testing/message_recorder.h"
#include "common/testing/recording_starter.h"
#include "common/widgets/histogram_chart.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace common::test_support;

TEST(BarvionColours, EveryWindowReadsUnderEachPalette)
{
    RecordingStarter starter;
    MessageRecorder messages;
    QSet<QString> bar_colours;
    // Each theme gets its own window, with a calculation done and three more windows opened
    // through menu actions, before all four are checked for readable contrast.
    for (Theme theme : every_theme) {
        ThemeScene scene(theme);
        SCOPED_TRACE(scene.name().toStdString());
        barvion::MainWindow window(starter);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.findChild<QLineEdit*>("Text1")->setText("5");
        window.findChild<QLineEdit*>("Text2")->setText("10");
        QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        for (const char* item : { "design_find_pairs", "design_tolerance", "help_keyboard" })
            window.findChild<QAction*>(item)->trigger();
        // windows_open comes after the actions, once every window to be checked is shown.
        scene.windows_open();
        expect_windows_readable(scene, "barvion", { "Form1", "find_pairs", "tolerance", "keyboard" });
        // The histograms' bars keep their colour whatever the theme.
        auto* chart = shown_window("tolerance")->findChild<common::HistogramChart*>("Chart1");
        ASSERT_NE(chart, nullptr);
        auto* bars = qobject_cast<QAreaSeries*>(chart->chart()->series().front());
        ASSERT_NE(bars, nullptr);
        // The colour name of the first series' brush is stored per theme. The set stays at one
        // entry only if every theme draws the same colour.
        bar_colours.insert(bars->brush().color().name());
    }
    EXPECT_EQ(bar_colours.size(), 1) << QStringList(bar_colours.values()).join(" ").toStdString();
}
