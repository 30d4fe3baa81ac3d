#include "barvion/main_window.h"
#include "common/session_memory.h"
#include "common/testing/message_recorder.h"
#include "common/testing/recording_starter.h"
#include "common/testing/temporary_folder.h"
#include "common/widgets/design_files.h"

#include <QAction>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace barvion;
using common::test_support::MessageRecorder;
using common::test_support::RecordingStarter;
using common::test_support::TemporaryFolder;

namespace {

using Fields = std::array<QString, 4>;

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    static QLineEdit* field(MainWindow& window, int number)
    {
        return window.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
    }
    static void type(MainWindow& window, int number, const QString& text)
    {
        field(window, number)->clear();
        QTest::keyClicks(field(window, number), text);
    }
    static Fields fields(MainWindow& window)
    {
        return { field(window, 1)->text(), field(window, 2)->text(), field(window, 3)->text(),
            field(window, 4)->text() };
    }
    static void click(MainWindow& window, const char* name)
    {
        QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    static void trigger(MainWindow& window, const char* name) { window.findChild<QAction*>(name)->trigger(); }

    RecordingStarter m_starter;
    TemporaryFolder m_folder;
    MessageRecorder m_messages;
};

struct ProgramRun {
    int status { -1 };
    QString out;
    QString err;
};

ProgramRun run_barvion(const QStringList& arguments, const QString& config_home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config_home);
    process.setProcessEnvironment(environment);
    process.start(BARVION_PATH, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

} // namespace

TEST_F(SessionTest, TheMenuBarHoldsTheFileMenu)
{
    MainWindow window(m_starter);
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    EXPECT_EQ(bar->actions().front()->menu()->objectName(), "file");
    QStringList items;
    for (QAction* item : bar->actions().front()->menu()->actions())
        if (!item->isSeparator())
            items << item->objectName();
    EXPECT_EQ(items,
        QStringList({ "file_new", "file_open", "file_save", "file_save_as", "file_recent", "file_exit" }));
}

TEST_F(SessionTest, TheTypedFieldsComeBackButNotTheResultsAndFreshOrNewStartEmpty)
{
    const QString settings = QString::fromStdString(m_folder.file("barvion.conf"));
    {
        common::SessionMemory memory("barvion", settings, common::SessionStart::Restore);
        MainWindow window(m_starter);
        memory.restore(window, &window);
        type(window, 1, "5");
        type(window, 2, "10");
        click(window, "Command1");
        ASSERT_EQ(fields(window), (Fields { "5", "10", "1.62", "4.40" }));
        ASSERT_TRUE(memory.keep(window, &window));
    }
    {
        common::SessionMemory memory("barvion", settings, common::SessionStart::Restore);
        MainWindow window(m_starter);
        memory.restore(window, &window);
        EXPECT_EQ(fields(window), (Fields { "5", "10", "", "" }));
        trigger(window, "file_new");
        EXPECT_EQ(fields(window), Fields {});
        ASSERT_TRUE(memory.keep(window, &window));
    }
    {
        common::SessionMemory memory("barvion", settings, common::SessionStart::Restore);
        MainWindow window(m_starter);
        memory.restore(window, &window);
        EXPECT_EQ(fields(window), Fields {});
        type(window, 3, "1.5");
        ASSERT_TRUE(memory.keep(window, &window));
    }
    common::SessionMemory memory("barvion", settings, common::SessionStart::Fresh);
    MainWindow window(m_starter);
    memory.restore(window, &window);
    EXPECT_EQ(fields(window), Fields {});
}

TEST_F(SessionTest, ADesignRoundTripsAndAForeignOneIsRefused)
{
    const QString path = QString::fromStdString(m_folder.file("bar.brv"));
    MainWindow window(m_starter);
    window.design_files().set_choosers(
        [&](QWidget*, const QString&) { return path; }, [&](QWidget*, const QString&) { return path; });
    const Fields design { "5", "10", "1.62", "4.40" };
    for (int i = 0; i < 4; ++i)
        type(window, i + 1, design[i]);
    trigger(window, "file_save_as");
    EXPECT_EQ(m_folder.read("bar.brv"), "barvion design 1\r\nvref=5\r\ncurrent=10\r\nr1=1.62\r\nr2=4.40\r\n");
    EXPECT_EQ(window.windowTitle(), "Barvion Calculator - bar.brv");
    trigger(window, "file_new");
    trigger(window, "file_open");
    EXPECT_EQ(fields(window), design);
    EXPECT_EQ(window.recent_files(), QStringList { path });
    EXPECT_EQ(m_messages.count(), 0u);

    m_folder.write("bar.brv", "zarvel design 1\r\nfreq=1000\r\n");
    type(window, 1, "7");
    EXPECT_FALSE(window.design_files().open(path));
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.contains("not a barvion design"))
        << m_messages.last().text.toStdString();
    EXPECT_EQ(field(window, 1)->text(), "7");
}

// The worked examples, through the window and through the command line.
TEST_F(SessionTest, TheCommandLineAnswersAsTheWindowDoes)
{
    struct Case {
        QStringList arguments;
        Fields typed;
        const char* button;
        std::array<int, 2> results; // the fields the window writes, in the printed order
    } cases[] = {
        { { "--vref", "5", "--current", "10" }, { "5", "10", "", "" }, "Command1", { 3, 4 } },
        { { "--r1", "1.62", "--r2", "4.40" }, { "", "", "1.62", "4.40" }, "Command2", { 1, 2 } },
        { { "--vref", "1.25", "--current", "10" }, { "1.25", "10", "", "" }, "Command1", { 3, 4 } },
        { { "--vref", "2", "--current", "5" }, { "2", "5", "", "" }, "Command1", { 3, 4 } },
        { { "--r1", "0.5", "--r2", "0.8" }, { "", "", "0.5", "0.8" }, "Command2", { 1, 2 } },
    };
    const char* names[5] = { "", "vref", "current", "r1", "r2" };
    const char* units[5] = { "", "V", "mA", "kohm", "kohm" };
    const QString config = QString::fromStdString(m_folder.file("config"));
    const QStringList beside_before = QDir(QFileInfo(BARVION_PATH).absolutePath()).entryList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        MainWindow window(m_starter);
        for (int i = 0; i < 4; ++i)
            if (!c.typed[i].isEmpty())
                type(window, i + 1, c.typed[i]);
        click(window, c.button);

        ProgramRun plain = run_barvion(c.arguments, config);
        EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
        QString expected;
        for (int n : c.results)
            expected += QStringLiteral("%1 %2 %3\n").arg(names[n], field(window, n)->text(), units[n]);
        EXPECT_EQ(plain.out, expected);

        ProgramRun json = run_barvion(c.arguments + QStringList { "--json" }, config);
        EXPECT_EQ(json.status, 0);
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
        EXPECT_EQ(object.size(), 2);
        for (int n : c.results) {
            EXPECT_EQ(object.value(names[n]).toObject().value("value").toDouble(),
                field(window, n)->text().toDouble());
            EXPECT_EQ(object.value(names[n]).toObject().value("unit").toString(), units[n]);
        }
    }
    EXPECT_FALSE(m_folder.exists("config"));
    EXPECT_EQ(QDir(QFileInfo(BARVION_PATH).absolutePath()).entryList(), beside_before);
}

TEST_F(SessionTest, ACommandLineThatFailsSaysWhatTheWindowSays)
{
    const QString config = QString::fromStdString(m_folder.file("config"));
    MainWindow window(m_starter);
    type(window, 1, "2.2");
    type(window, 2, "1");
    click(window, "Command1");
    ASSERT_EQ(m_messages.count(), 1u);
    ProgramRun failed = run_barvion({ "--vref", "2.2", "--current", "1" }, config);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "barvion: " + m_messages.last().text.simplified() + "\n");
    EXPECT_TRUE(failed.out.isEmpty());
    for (const QStringList& wrong :
        { QStringList { "--vref", "5" }, QStringList { "--vref", "5", "--r1", "1" },
            QStringList { "--current" }, QStringList { "--json" }, QStringList { "--ohms", "3" } }) {
        ProgramRun usage = run_barvion(wrong, config);
        EXPECT_EQ(usage.status, 2) << wrong.join(' ').toStdString();
        EXPECT_EQ(usage.err.count('\n'), 1) << usage.err.toStdString();
    }
}
