// bogus's windows under light and dark desktop palettes.
#include "bogus/main_window.h"
#include "common/testing/contrast.h"
#include "common/testing/message_recorder.h"
#include "common/testing/temporary_folder.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace common::test_support;

// For each theme a new ThemeScene is built, and SCOPED_TRACE adds its name to any failure so a
// failing palette can be told from the others.
TEST(BogusColours, EveryWindowReadsUnderEachPalette)
{
    TemporaryFolder folder;
    MessageRecorder messages;
    for (Theme theme : every_theme) {
        ThemeScene scene(theme);
        SCOPED_TRACE(scene.name().toStdString());
        {
            bogus::MainWindow window(folder.path());
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // The four strings must match the objectName of actions in MainWindow; triggering them
            // opens the extra windows whose readability is checked below.
            for (const char* item : { "about", "file_lookup", "hlp_keyboard", "file_site" })
                window.findChild<QAction*>(item)->trigger();
            scene.windows_open();
            expect_windows_readable(scene, "bogus", { "Form1", "Form2", "LookUp", "keyboard", "CreateSite" });
            QApplication::closeAllWindows();
        }
        // Runs the deletions queued with deleteLater this round, so none of these windows is left
        // over when the next theme's window is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
