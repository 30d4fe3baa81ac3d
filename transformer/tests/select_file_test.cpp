#include "common/testing/files.h"
#include "common/testing/message_recorder.h"
#include "common/testing/snapshot.h"
#include "common/testing/top_level.h"
#include "transformer/main_window.h"
#include "transformer/select_file_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using common::MessageButtons;
using common::MessageIcon;
using common::MessageResult;
using common::test_support::discard_closed_windows;
using common::test_support::MessageRecorder;
using transformer::SelectFileWindow;

namespace {

const QString title = QStringLiteral("Vandra Transformer Calculator");
const QString eleven_lines
    = QStringLiteral("x.tra\r\n8\r\n0.5\r\n55\r\n50\r\n\r\n\r\n300\r\n3\r\n10000\r\n230V 50Hz\r\n");

class SelectFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(m_folder.isValid());
        m_previous_folder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        m_window.show();
    }
    void TearDown() override
    {
        if (SelectFileWindow* form = form6())
            form->close();
        discard_closed_windows();
        QDir::setCurrent(m_previous_folder);
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }
    QByteArray read(const QString& name) const
    {
        return QByteArray::fromStdString(common::test_support::bytes_of(path(name).toStdString()));
    }
    void write(const QString& name, const QString& bytes) const
    {
        common::test_support::put_bytes(path(name).toStdString(), bytes.toStdString());
    }

    QLineEdit* text(int number) const
    {
        return m_window.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
    }
    QComboBox* combo1() const { return m_window.findChild<QComboBox*>("Combo1"); }
    void fill(const QStringList& inputs, const QString& mains)
    {
        for (int i = 0; i < 9; ++i)
            text(i + 1)->setText(inputs[i]);
        combo1()->setCurrentText(mains);
    }
    QStringList inputs() const
    {
        QStringList texts;
        for (int number = 1; number <= 9; ++number)
            texts << text(number)->text();
        return texts;
    }

    // The Select File window while it is open.
    SelectFileWindow* form6() const
    {
        discard_closed_windows();
        return m_window.findChild<SelectFileWindow*>();
    }
    SelectFileWindow* open(const char* item)
    {
        m_window.findChild<QAction*>(item)->trigger();
        SelectFileWindow* form = form6();
        EXPECT_NE(form, nullptr);
        EXPECT_TRUE(form && form->isVisible() && form->isModal());
        return form;
    }
    // Types the name and presses Ok; returns whether the window is still open.
    bool transfer(const char* item, const QString& name)
    {
        SelectFileWindow* form = open(item);
        if (!form)
            return false;
        QTest::keyClicks(form->findChild<QLineEdit*>("Text1"), name);
        QTest::mouseClick(form->findChild<QPushButton*>("do_it"), Qt::LeftButton);
        return form6() != nullptr;
    }
    // The fixed message, and beneath it the system's reason when one is given.
    void expect_file_error(const char* reason = nullptr) const
    {
        ASSERT_EQ(m_messages.count(), 1u);
        expect_file_error_text(reason);
        EXPECT_EQ(m_messages.last().title, "transformer");
        EXPECT_EQ(m_messages.last().buttons, MessageButtons::Ok);
        EXPECT_EQ(m_messages.last().icon, MessageIcon::None);
        EXPECT_EQ(form6(), nullptr);
    }

    void expect_file_error_text(const char* reason) const
    {
        const QString text = m_messages.last().text;
        if (reason == nullptr) {
            EXPECT_EQ(text, "Error in transformer file");
            return;
        }
        EXPECT_TRUE(text.startsWith("Error in transformer file\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("(%1).").arg(reason))) << text.toStdString();
    }

    QTemporaryDir m_folder;
    QString m_previous_folder;
    transformer::MainWindow m_window;
    MessageRecorder m_messages;
};

TEST_F(SelectFileTest, SaveThenLoadGivesBackTheFieldsInTheirGeneralForm)
{
    fill({ "0.50", "1.2", "55", "50", "", "", "300", "12abc", "1,000" }, "My mains 99V 42Hz");
    EXPECT_FALSE(transfer("file_save", "psu"));
    EXPECT_EQ(m_messages.count(), 0u);
    EXPECT_EQ(read("psu.tra"),
        "psu.tra\r\n0.50\r\n1.2\r\n55\r\n50\r\n\r\n\r\n300\r\n12abc\r\n1,000\r\nMy mains 99V 42Hz\r\n");
    EXPECT_EQ(m_window.windowTitle(), title + " - psu.tra");

    m_window.findChild<QPushButton*>("Command2")->click(); // Clear All
    combo1()->setCurrentText("240V 50Hz");
    text(10)->setText("7.77");
    EXPECT_EQ(m_window.windowTitle(), title);
    EXPECT_FALSE(transfer("file_load", "psu.tra"));
    EXPECT_EQ(m_messages.count(), 0u);
    EXPECT_EQ(inputs(), QStringList({ "0.5", "1.2", "55", "50", "0", "0", "300", "12", "1" }));
    EXPECT_EQ(combo1()->currentText(), "My mains 99V 42Hz");
    EXPECT_EQ(text(24)->text(), "3.01"); // 50 * 1.3 / (12 * 1.8)
    EXPECT_DOUBLE_EQ(m_window.model().full_load_volts, 50);
    EXPECT_DOUBLE_EQ(m_window.model().load_amps, 12);
    EXPECT_EQ(text(10)->text(), "7.77"); // results stay until the next Calculate
    EXPECT_EQ(m_window.windowTitle(), title + " - psu.tra");
}

TEST_F(SelectFileTest, AMainsLineThatIsNotUtf8IsShownAsLatin1AndSavedBackByteForByte)
{
    const QByteArray fields = "0.5\r\n1.2\r\n55\r\n50\r\n0\r\n0\r\n300\r\n12\r\n1\r\n";
    {
        QFile file(path("old.tra"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old.tra\r\n" + fields + "230V \xB1 10% 50Hz\r\n");
    }
    EXPECT_FALSE(transfer("file_load", "old.tra"));
    EXPECT_EQ(combo1()->currentText(), QString::fromUtf8("230V \xC2\xB1 10% 50Hz"));
    EXPECT_FALSE(transfer("file_save", "same"));
    EXPECT_EQ(read("same.tra"), "same.tra\r\n" + fields + "230V \xB1 10% 50Hz\r\n");

    // Once the user chooses another setting, that is what is saved.
    combo1()->setCurrentText("240V 50Hz");
    EXPECT_FALSE(transfer("file_save", "changed"));
    EXPECT_EQ(read("changed.tra"), "changed.tra\r\n" + fields + "240V 50Hz\r\n");
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(SelectFileTest, TheExtensionIsAddedUnlessTheNameHoldsIt)
{
    const std::pair<const char*, const char*> cases[] = { { "big", "big.tra" }, { "old.trafo", "old.trafo" },
        { "loud.TRA", "loud.TRA.tra" }, { "x.tra", "x.tra" } };
    fill({ "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "240V 50Hz");
    for (const auto& [typed, file] : cases) {
        EXPECT_FALSE(transfer("file_save", typed));
        EXPECT_TRUE(read(file).startsWith(QByteArray(file) + "\r\n8\r\n")) << file;
        EXPECT_EQ(m_window.windowTitle(), title + " - " + file);
    }
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(m_messages.count(), 0u);
}

TEST_F(SelectFileTest, ATenLineFileFillsTheNineFieldsThenFails)
{
    write("short.tra", "short.tra\r\n8\r\n0.5\r\n55\r\n50\r\n5\r\n10\r\n300\r\n3\r\n10000\r\n");
    combo1()->setCurrentText("230V 50Hz");
    text(24)->setText("9.99");
    EXPECT_FALSE(transfer("file_load", "short"));
    expect_file_error();
    EXPECT_EQ(inputs(), QStringList({ "8", "0.5", "55", "50", "5", "10", "300", "3", "10000" }));
    EXPECT_EQ(combo1()->currentText(), "230V 50Hz");
    EXPECT_EQ(text(24)->text(), "9.99");
    EXPECT_EQ(m_window.windowTitle(), title);
}

TEST_F(SelectFileTest, AZeroLoadCurrentFillsAllTenFieldsThenFails)
{
    write("zero.tra", "zero.tra\r\n8\r\n0.5\r\n55\r\n50\r\n\r\n\r\n300\r\n\r\n10000\r\n120V 60Hz\r\n");
    text(24)->setText("9.99");
    EXPECT_FALSE(transfer("file_load", "zero"));
    expect_file_error();
    EXPECT_EQ(inputs(), QStringList({ "8", "0.5", "55", "50", "0", "0", "300", "0", "10000" }));
    EXPECT_EQ(combo1()->currentText(), "120V 60Hz");
    EXPECT_EQ(text(24)->text(), "9.99");
    EXPECT_EQ(m_window.windowTitle(), title);
}

TEST_F(SelectFileTest, AMissingFileChangesNothing)
{
    text(1)->setText("4");
    EXPECT_FALSE(transfer("file_load", "nothing"));
    expect_file_error();
    EXPECT_EQ(text(1)->text(), "4");
    EXPECT_EQ(m_window.windowTitle(), title);
}

// A file refused for what it is, or a value too large to hold, is reported
// beneath the fixed message; the fields before a bad value are filled.
TEST_F(SelectFileTest, ARefusedFileOrValueSaysWhy)
{
    ASSERT_EQ(mkfifo(path("pipe.tra").toLocal8Bit().constData(), 0600), 0);
    write("huge.tra", "huge.tra\r\n8\r\n1e999\r\n55\r\n");
    struct Case {
        const char* name;
        QString reason;
        QString text1;
    } cases[] = {
        { "pipe", path("pipe.tra") + " is not a plain file", "4" },
        { "huge", "Line 3 of " + path("huge.tra") + ", \"1e999\", is a number too large to hold.", "8" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        text(1)->setText("4");
        text(2)->setText("5");
        EXPECT_FALSE(transfer("file_load", c.name));
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_TRUE(m_messages.last().text.startsWith("Error in transformer file\r\n" + c.reason))
            << m_messages.last().text.toStdString();
        EXPECT_EQ(text(1)->text(), c.text1);
        EXPECT_EQ(text(2)->text(), "5");
        EXPECT_EQ(m_window.windowTitle(), title);
    }
}

TEST_F(SelectFileTest, SavingOverAFileAsksFirst)
{
    write("old.tra", eleven_lines);
    fill({ "1", "2", "3", "4", "5", "6", "7", "8", "9" }, "240V 50Hz");
    m_messages.answer(MessageResult::No);
    EXPECT_TRUE(transfer("file_save", "old"));
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_EQ(m_messages.last().text, "File old.tra exists.  Overwrite?");
    EXPECT_EQ(m_messages.last().title, "Vandra Transformer");
    EXPECT_EQ(m_messages.last().buttons, MessageButtons::YesNo);
    EXPECT_EQ(m_messages.last().icon, MessageIcon::None);
    EXPECT_EQ(read("old.tra"), eleven_lines.toUtf8());
    EXPECT_EQ(form6()->findChild<QLineEdit*>("Text1")->text(), "old");
    EXPECT_EQ(m_window.windowTitle(), title);

    m_messages.answer(MessageResult::Yes);
    QTest::mouseClick(form6()->findChild<QPushButton*>("do_it"), Qt::LeftButton);
    EXPECT_EQ(form6(), nullptr);
    EXPECT_EQ(m_messages.count(), 2u);
    EXPECT_EQ(read("old.tra"), "old.tra\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n240V 50Hz\r\n");
    EXPECT_EQ(m_window.windowTitle(), title + " - old.tra");
}

TEST_F(SelectFileTest, ASaveThatCannotBeWrittenKeepsTheOldFile)
{
    write("old.tra", eleven_lines);
    fill({ QString(300, u'7'), "2", "3", "4", "5", "6", "7", "8", "9" }, "240V 50Hz");

    // Into a folder that does not exist.
    EXPECT_FALSE(transfer("file_save", "no-such-folder/psu"));
    expect_file_error(std::strerror(ENOENT));
    EXPECT_FALSE(QFile::exists(path("no-such-folder")));
    m_messages.clear();

    // Writes that fail part-way (the file size limit holds for every user).
    bool still_open = true;
    {
        common::test_support::FileSizeLimit limit(100);
        still_open = transfer("file_save", "old");
    }
    EXPECT_FALSE(still_open);
    ASSERT_EQ(m_messages.count(), 2u); // the overwrite question, then the error
    expect_file_error_text(common::test_support::FileSizeLimit::reason().c_str());
    EXPECT_EQ(read("old.tra"), eleven_lines.toUtf8());
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList({ "old.tra" }));
    EXPECT_EQ(m_window.windowTitle(), title);
}

TEST_F(SelectFileTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("locked"));
    write("locked/old.tra", eleven_lines);
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    if (access(path("locked").toLocal8Bit().constData(), W_OK) == 0) {
        QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "this user may write into read-only folders";
    }
    fill({ "1", "2", "3", "4", "5", "6", "7", "8", "9" }, "240V 50Hz");
    EXPECT_FALSE(transfer("file_save", "locked/old"));
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(m_messages.count(), 2u);
    expect_file_error_text(std::strerror(EACCES));
    EXPECT_EQ(read("locked/old.tra"), eleven_lines.toUtf8());
}

TEST_F(SelectFileTest, TheFileListShowsDataFilesAndADoubleClickLoads)
{
    write("a.tra", eleven_lines);
    write("b.tra", QString(eleven_lines).replace("230V 50Hz", "115V 60Hz"));
    write("c.trafo", eleven_lines);
    write("D.TRA", eleven_lines);
    SelectFileWindow* form = open("file_load");
    ASSERT_NE(form, nullptr);
    auto* file1 = form->findChild<QListWidget*>("File1");
    QStringList listed;
    for (int i = 0; i < file1->count(); ++i)
        listed << file1->item(i)->text();
    EXPECT_EQ(listed, QStringList({ "a.tra", "b.tra" }));
    EXPECT_EQ(form->findChild<QLineEdit*>("Text1")->text(), "");
    common::test_support::save_snapshot(*form, "transformer_form6_select_file");

    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, file1->visualItemRect(file1->item(0)).center());
    EXPECT_EQ(form->findChild<QLineEdit*>("Text1")->text(), "a.tra");
    // A double click is a press and release followed by the double-click press.
    const QPoint second = file1->visualItemRect(file1->item(1)).center();
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(file1->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(form6(), nullptr);
    EXPECT_EQ(m_messages.count(), 0u);
    EXPECT_EQ(combo1()->currentText(), "115V 60Hz");
    EXPECT_EQ(text(1)->text(), "8");
    EXPECT_EQ(m_window.windowTitle(), title + " - b.tra");
}

TEST_F(SelectFileTest, TheFolderListSteersTheFilesAndBareNames)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("designs"));
    write("designs/amp.tra", eleven_lines);
    SelectFileWindow* form = open("file_load");
    ASSERT_NE(form, nullptr);
    auto* dir1 = form->findChild<QListWidget*>("Dir1");
    auto* file1 = form->findChild<QListWidget*>("File1");
    EXPECT_EQ(file1->count(), 0);
    auto found = dir1->findItems("designs", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    emit dir1->itemActivated(found.front());
    EXPECT_EQ(form->folder(), QDir(path("designs")).absolutePath());
    ASSERT_EQ(file1->count(), 1);
    EXPECT_EQ(file1->item(0)->text(), "amp.tra");

    QTest::keyClicks(form->findChild<QLineEdit*>("Text1"), "amp");
    QTest::keyClick(form->findChild<QLineEdit*>("Text1"), Qt::Key_Return); // Ok is the default button
    EXPECT_EQ(form6(), nullptr);
    EXPECT_EQ(m_messages.count(), 0u);
    EXPECT_EQ(text(9)->text(), "10000");
    EXPECT_EQ(m_window.windowTitle(), title + " - amp.tra");
}

// Enter on a folder opens it; it is not also a press of Ok, which would
// transfer the file before the user has finished choosing where.
TEST_F(SelectFileTest, EnterInTheFolderListOnlyOpensTheFolder)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("designs"));
    for (const char* item : { "file_save", "file_load" }) {
        SelectFileWindow* form = open(item);
        ASSERT_NE(form, nullptr);
        QTest::keyClicks(form->findChild<QLineEdit*>("Text1"), "amp");
        auto* dir1 = form->findChild<QListWidget*>("Dir1");
        auto found = dir1->findItems("designs", Qt::MatchEndsWith);
        ASSERT_EQ(found.size(), 1);
        dir1->setFocus();
        dir1->setCurrentItem(found.front());
        QTest::keyClick(dir1, Qt::Key_Return);
        ASSERT_EQ(form6(), form) << item;
        EXPECT_EQ(form->folder(), QDir(path("designs")).absolutePath());
        EXPECT_EQ(form->findChild<QLineEdit*>("Text1")->text(), "amp");
        EXPECT_TRUE(QDir(path("designs")).entryList(QDir::Files).isEmpty()) << item;
        EXPECT_EQ(m_messages.count(), 0u) << item;
        EXPECT_EQ(m_window.windowTitle(), title);
        form->close();
        discard_closed_windows();
    }
}

// The first arrow key in the file list picks the file its focus frame is on,
// so a single file can be chosen from the keyboard.
TEST_F(SelectFileTest, TheFirstArrowKeyInTheFileListPicksTheFirstFile)
{
    write("only.tra", eleven_lines);
    SelectFileWindow* form = open("file_load");
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(form);
    auto* file1 = form->findChild<QListWidget*>("File1");
    file1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(file1->hasFocus());
    QTest::keyClick(file1, Qt::Key_Down);
    EXPECT_EQ(form->findChild<QLineEdit*>("Text1")->text(), "only.tra");
    QTest::keyClick(file1, Qt::Key_Return);
    EXPECT_EQ(form6(), nullptr);
    EXPECT_EQ(m_messages.count(), 0u);
    EXPECT_EQ(m_window.windowTitle(), title + " - only.tra");
}

TEST_F(SelectFileTest, EmptyNameDoesNothingAndCancelClosesWithoutATransfer)
{
    text(1)->setText("4");
    SelectFileWindow* form = open("file_save");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Select File");
    EXPECT_EQ(form->findChild<QLineEdit*>("Text1")->accessibleName(), "File name");
    EXPECT_EQ(form->findChild<QWidget*>("Drive1")->accessibleName(), "Drives");
    EXPECT_EQ(form->findChild<QWidget*>("Dir1")->accessibleName(), "Folders");
    EXPECT_EQ(form->findChild<QWidget*>("File1")->accessibleName(), "Files");
    EXPECT_EQ(form->findChild<QComboBox*>("Drive1")->itemText(0), "/");
    EXPECT_TRUE(form->findChild<QPushButton*>("do_it")->isDefault());
    QStringList tab_order { "Dir1" };
    for (QWidget* next = form->findChild<QWidget*>("Dir1")->nextInFocusChain();
         tab_order.size() < 6 && next->objectName() != "Dir1"; next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus)
            tab_order << next->objectName();
    EXPECT_EQ(tab_order, QStringList({ "Dir1", "File1", "do_it", "Drive1", "Text1", "Command1" }));

    QTest::mouseClick(form->findChild<QPushButton*>("do_it"), Qt::LeftButton);
    EXPECT_NE(form6(), nullptr);
    QTest::keyClicks(form->findChild<QLineEdit*>("Text1"), "kept");
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(form6(), nullptr);
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(m_messages.count(), 0u);

    // Each opening starts with an empty name box.
    form = open("file_load");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLineEdit*>("Text1")->text(), "");
}

} // namespace
