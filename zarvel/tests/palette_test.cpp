// zarvel's windows under light and dark desktop palettes.
#include "common/testing/contrast.h"
#include "common/testing/message_recorder.h"
#include "zarvel/main_window.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace common::test_support;

// Each theme gets a fresh main window; triggering the three help actions opens the other windows
// that expect_windows_readable checks by object name.
TEST(ZarvelColours, EveryWindowReadsUnderEachPalette)
{
    MessageRecorder messages;
    for (Theme theme : every_theme) {
        ThemeScene scene(theme);
        SCOPED_TRACE(scene.name().toStdString());
        {
            zarvel::MainWindow window;
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            for (const char* item : { "help_pref", "help_octv", "help_about" })
                window.findChild<QAction*>(item)->trigger();
            scene.windows_open();
            expect_windows_readable(scene, "zarvel", { "zarvel", "preferred", "octaves", "Aboutbox" });
            // Closing every window and delivering deferred deletions before the next theme keeps
            // one theme's windows out of the next theme's checks.
            QApplication::closeAllWindows();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
