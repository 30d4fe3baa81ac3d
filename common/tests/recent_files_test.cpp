#include "common/session_memory.h"
#include "common/testing/message_recorder.h"
#include "common/testing/temporary_folder.h"
#include "common/widgets/recent_files.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

using namespace common;
using common::test_support::MessageRecorder;
using common::test_support::TemporaryFolder;

TEST(RecentFiles, TheNewestComesFirstOnceAndTheListStopsAtEight)
{
    QWidget window;
    QMenu file;
    RecentFiles recent(window, file, [](const QString&) {});
    EXPECT_FALSE(recent.menu()->isEnabled());
    for (int i = 1; i <= 10; ++i)
        recent.add(QStringLiteral("/d/%1.zrv").arg(i));
    recent.add("/d/5.zrv");
    ASSERT_EQ(recent.files().size(), recent_file_limit);
    EXPECT_EQ(recent.files().front(), "/d/5.zrv");
    EXPECT_EQ(recent.files()[1], "/d/10.zrv");
    EXPECT_EQ(recent.files().count("/d/5.zrv"), 1);
    EXPECT_FALSE(recent.files().contains("/d/2.zrv"));
    ASSERT_EQ(recent.menu()->actions().size(), recent_file_limit);
    EXPECT_TRUE(recent.menu()->isEnabled());
    EXPECT_EQ(recent.menu()->actions().front()->objectName(), "file_recent_1");
    EXPECT_TRUE(recent.menu()->actions().front()->text().startsWith("&1 5.zrv"))
        << recent.menu()->actions().front()->text().toStdString();
}

TEST(RecentFiles, ChoosingOpensAFileThatIsThereAndDropsOneThatIsNot)
{
    TemporaryFolder folder;
    folder.write("here.zrv", "x");
    const QString here = QString::fromStdString(folder.file("here.zrv"));
    const QString gone = QString::fromStdString(folder.file("gone.zrv"));
    QWidget window;
    QMenu file;
    QStringList opened;
    RecentFiles recent(window, file, [&](const QString& path) { opened << path; });
    recent.set_files({ gone, here });
    EXPECT_EQ(recent.files(), QStringList({ gone, here }));
    MessageRecorder recorder;
    recent.menu()->actions()[1]->trigger();
    EXPECT_EQ(opened, QStringList { here });
    EXPECT_EQ(recorder.count(), 0u);
    recent.menu()->actions()[0]->trigger();
    EXPECT_EQ(opened, QStringList { here });
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_TRUE(recorder.last().text.contains(gone));
    EXPECT_EQ(recent.files(), QStringList { here });
    EXPECT_EQ(recent.menu()->actions().size(), 1);
}
