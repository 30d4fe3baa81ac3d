#include "common/widgets/drives.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Drives, TheRootComesFirstAndEveryDriveIsAFolder)
{
    const QStringList roots = common::drive_roots();
    ASSERT_FALSE(roots.isEmpty());
    EXPECT_EQ(roots.front(), "/");
    QStringList sorted = roots;
    sorted.sort();
    EXPECT_EQ(roots, sorted);
    EXPECT_EQ(QStringList(roots).removeDuplicates(), 0);
    for (const QString& root : roots)
        EXPECT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
}

TEST(Drives, AFolderLiesOnOneOfTheDrives)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drive = common::drive_of(dir.path());
    EXPECT_TRUE(common::drive_roots().contains(drive)) << drive.toStdString();
    EXPECT_TRUE(dir.path().startsWith(drive));
    EXPECT_EQ(common::drive_of("/"), "/");
}

TEST(Drives, TheWayDownEndsAtTheFolderAndItsSubfoldersFollowByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir top(dir.path());
    for (const char* name : { "b", "a", ".hidden", "a/inner" })
        ASSERT_TRUE(top.mkpath(name));
    QFile file(top.filePath("c.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QStringList way = common::folders_down_to(top.filePath("a/inner"));
    ASSERT_GE(way.size(), 3);
    EXPECT_EQ(way.front(), "/");
    EXPECT_EQ(way.back(), top.filePath("a/inner"));
    for (int i = 1; i < way.size(); ++i)
        EXPECT_EQ(QFileInfo(way[i]).absolutePath(), way[i - 1]) << "each folder inside the one before";
    EXPECT_EQ(common::folders_down_to("/"), QStringList({ "/" }));

    EXPECT_EQ(common::subfolders(top.path()), QStringList({ "a", "b" })) << "no files, no hidden folders";
    EXPECT_EQ(common::subfolders(top.path(), QDir::Hidden), QStringList({ ".hidden", "a", "b" }));
}

TEST(Drives, EnterInTheFolderListOpensTheFolderAndPressesNoButton)
{
    QDialog window;
    auto* folders = new QListWidget(&window);
    folders->addItems({ "a", "b" });
    folders->setCurrentRow(1);
    auto* ok = new QPushButton("&Ok", &window);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    QStringList opened;
    common::open_folders_on_enter(folders, [&] { opened << folders->currentItem()->text(); });

    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter })
        QTest::keyClick(folders, key);
    EXPECT_EQ(opened, QStringList({ "b", "b" }));
    EXPECT_EQ(pressed, 0);
    QTest::keyClick(folders, Qt::Key_Up);
    EXPECT_EQ(folders->currentRow(), 0) << "other keys still move in the list";
    EXPECT_EQ(opened.size(), 2);
}
