/*
 * Checks that SessionMemory keeps what was typed into the six page fields and the Check1 box, and
 * brings it back to a new MainWindow in a later Restore session. A third session, started with
 * SessionStart::Fresh on the same settings file, must show the window's own values instead, such
 * as "filename.html" in Text1. MessageRecorder confirms that none of this produces a message.
 */
#include "bogus/main_window.h"
#include "common/session_memory.h"
#include "common/testing/message_recorder.h"
#include "common/testing/temporary_folder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <iterator>

using bogus::MainWindow;
using common::test_support::MessageRecorder;
using common::test_support::TemporaryFolder;

TEST(BogusSession, ThePageFieldsComeBackInTheNextSessionButNotAfterAFreshStart)
{
    TemporaryFolder folder;
    MessageRecorder messages;
    const QString settings = QString::fromStdString(folder.file("bogus.conf"));
    const char* fields[] = { "Text1", "Text2", "Text3", "Text4", "Text5", "Text6" };
    const char* typed[] = { "trap.html", "25", "Ann Author", "A Title", "<p>", "</p>" };
    {
        common::SessionMemory memory("bogus", settings, common::SessionStart::Restore);
        MainWindow window(folder.path());
        for (size_t i = 0; i < std::size(fields); ++i)
            window.findChild<QLineEdit*>(fields[i])->setText(typed[i]);
        window.findChild<QCheckBox*>("Check1")->setChecked(true);
        // Writes the field values into bogus.conf in the temporary folder, which the later
        // sessions read back.
        ASSERT_TRUE(memory.keep(window, &window));
    }
    {
        common::SessionMemory memory("bogus", settings, common::SessionStart::Restore);
        MainWindow window(folder.path());
        memory.restore(window, &window);
        for (size_t i = 0; i < std::size(fields); ++i)
            EXPECT_EQ(window.findChild<QLineEdit*>(fields[i])->text(), typed[i]) << fields[i];
        EXPECT_TRUE(window.findChild<QCheckBox*>("Check1")->isChecked());
    }
    // The settings file still holds the kept values, so the "filename.html" and unchecked box that
    // follow come from the Fresh start and not from an empty file.
    common::SessionMemory memory("bogus", settings, common::SessionStart::Fresh);
    MainWindow window(folder.path());
    memory.restore(window, &window);
    EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text(), "filename.html");
    EXPECT_FALSE(window.findChild<QCheckBox*>("Check1")->isChecked());
    EXPECT_EQ(messages.count(), 0u);
}
