/*
 * Tests what lasts beyond one use of MainWindow: SessionMemory keeping and restoring typed fields,
 * design files saved and opened with a recent list, refusal of files that are not this program's
 * designs, and the built program run from the command line with answers that must match the
 * window's. The fixture fixes the default locale to US English so numbers use a '.' separator, and
 * it provides a temporary folder and a message recorder. Fields are the seven QLineEdits
 * "Text1(0)" to "Text1(6)", in the order freq, gain, q, cap, r1, r2, r3.
 */
#include "common/session_memory.h"
#include "common/testing/message_recorder.h"
#include "common/testing/temporary_folder.h"
#include "common/widgets/design_files.h"
#include "zarvel/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarvel;
using common::test_support::MessageRecorder;
using common::test_support::TemporaryFolder;

namespace {

using Fields = std::array<QString, 7>;

class Session : public ::testing::Test {
protected:
    // Fixed here so results such as "159.154" compare the same on any machine locale.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    static QLineEdit* field(MainWindow& window, int index)
    {
        return window.findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(index));
    }
    static void type(MainWindow& window, int index, const QString& text)
    {
        // Clearing first makes the typed text replace the field's contents rather than add to
        // them.
        field(window, index)->clear();
        QTest::keyClicks(field(window, index), text);
    }
    static Fields fields(MainWindow& window)
    {
        Fields texts;
        for (int i = 0; i < 7; ++i)
            texts[i] = field(window, i)->text();
        return texts;
    }
    static void click(MainWindow& window, const char* name)
    {
        QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    static void trigger(MainWindow& window, const char* name) { window.findChild<QAction*>(name)->trigger(); }

    TemporaryFolder m_folder;
    MessageRecorder m_messages;
};

} // namespace

// The first session calculates with Command1; that R3 is filled confirms results exist. The next
// Restore brings back only the four typed fields. Typing over a result counts as typed, but
// file_new empties everything, so only "4k7" typed afterwards is kept. A Fresh start shows empty
// fields and keeps nothing, so the final Restore still finds the earlier "4k7".
TEST_F(Session, TheTypedFieldsComeBackButNotTheResultsAndFreshOrNewStartEmpty)
{
    const QString settings = QString::fromStdString(m_folder.file("zarvel.conf"));
    {
        common::SessionMemory memory("zarvel", settings, common::SessionStart::Restore);
        MainWindow window;
        memory.restore(window, &window);
        type(window, 0, "1000");
        type(window, 1, "1");
        type(window, 2, "5");
        type(window, 3, "10n");
        click(window, "Command1");
        ASSERT_EQ(field(window, 6)->text(), "159.154");
        ASSERT_TRUE(memory.keep(window, &window));
    }
    const Fields typed { "1000", "1", "5", "10n", "", "", "" };
    {
        common::SessionMemory memory("zarvel", settings, common::SessionStart::Restore);
        MainWindow window;
        memory.restore(window, &window);
        EXPECT_EQ(fields(window), typed);
        // A field typed over a result is kept as typed.
        type(window, 5, "1k6");
        trigger(window, "file_new");
        EXPECT_EQ(fields(window), Fields {});
        type(window, 4, "4k7");
        ASSERT_TRUE(memory.keep(window, &window));
    }
    {
        common::SessionMemory memory("zarvel", settings, common::SessionStart::Fresh);
        MainWindow window;
        memory.restore(window, &window);
        EXPECT_EQ(fields(window), Fields {});
    }
    common::SessionMemory memory("zarvel", settings, common::SessionStart::Restore);
    MainWindow window;
    memory.restore(window, &window);
    EXPECT_EQ(fields(window), (Fields { "", "", "", "", "4k7", "", "" }));
}

// Both choosers return answer, so no dialog opens. The file starts with a "zarvel design 1"
// header, followed by key=value lines, each ending in CR LF, results included. After New, Open
// brings all seven fields back and counts them as typed. With answer cleared, the second Save can
// only succeed by writing to the open path. The recent list ends with exactly one entry, so
// repeated use of the same path does not duplicate it.
TEST_F(Session, ADesignIsSavedOpenedAndListedInRecent)
{
    const QString path = QString::fromStdString(m_folder.file("filter.zrv"));
    QString answer = path;
    MainWindow window;
    window.design_files().set_choosers(
        [&](QWidget*, const QString&) { return answer; }, [&](QWidget*, const QString&) { return answer; });
    const Fields design { "1000", "1", "5", "10", "79.577", "1.624", "159.154" };
    for (int i = 0; i < 7; ++i)
        type(window, i, design[i]);
    trigger(window, "file_save");
    ASSERT_TRUE(m_folder.exists("filter.zrv"));
    EXPECT_EQ(m_messages.count(), 0u);
    EXPECT_EQ(window.windowTitle(), "zarvel - filter.zrv");
    EXPECT_EQ(m_folder.read("filter.zrv"),
        "zarvel design 1\r\nfreq=1000\r\ngain=1\r\nq=5\r\ncap=10\r\nr1=79.577\r\nr2=1.624\r\nr3=159.154\r\n");

    trigger(window, "file_new");
    EXPECT_EQ(fields(window), Fields {});
    EXPECT_EQ(window.windowTitle(), "zarvel");
    trigger(window, "file_open");
    EXPECT_EQ(fields(window), design);
    // Opened fields count as typed: they are the design, kept for the next session.
    EXPECT_EQ(window.typed_fields().size(), 7u);

    // Save writes to the open file without asking again.
    answer.clear();
    type(window, 0, "2000");
    trigger(window, "file_save");
    EXPECT_NE(m_folder.read("filter.zrv").find("freq=2000"), std::string::npos);
    EXPECT_EQ(window.recent_files(), QStringList { path });
    EXPECT_EQ(window.findChild<QMenu*>("file_recent")->actions().size(), 1);
}

// A header of version 0, another program's header, or arbitrary text must each make open() return
// false. Each must also show exactly one message naming the reason, leave the typed field as it
// was, and add nothing to the recent list.
TEST_F(Session, AnOldOrForeignFileIsRefusedAndTheFieldsStay)
{
    struct Case {
        const char* bytes;
        const char* said;
    } cases[] = {
        { "zarvel design 0\r\nfreq=1\r\n", "version 0" },
        { "barvion design 1\r\nvref=5\r\n", "not a zarvel design" },
        { "My transformer\r\n1\r\n2\r\n", "not a zarvel design" },
    };
    MainWindow window;
    type(window, 0, "1234");
    for (const Case& c : cases) {
        m_folder.write("other.zrv", c.bytes);
        m_messages.clear();
        EXPECT_FALSE(window.design_files().open(QString::fromStdString(m_folder.file("other.zrv"))));
        ASSERT_EQ(m_messages.count(), 1u);
        EXPECT_TRUE(m_messages.last().text.contains(c.said)) << m_messages.last().text.toStdString();
        EXPECT_EQ(field(window, 0)->text(), "1234");
        EXPECT_TRUE(window.recent_files().isEmpty());
    }
}

// A recent entry whose file does not exist is removed when chosen, and exactly one message names
// its path.
TEST_F(Session, AMissingRecentFileIsDroppedWithAMessage)
{
    MainWindow window;
    const QString gone = QString::fromStdString(m_folder.file("gone.zrv"));
    window.set_recent_files({ gone });
    auto* recent = window.findChild<QMenu*>("file_recent");
    ASSERT_EQ(recent->actions().size(), 1);
    recent->actions().front()->trigger();
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.contains(gone));
    EXPECT_TRUE(window.recent_files().isEmpty());
}

namespace {

struct ProgramRun {
    // Stays -1 when run_zarvel gives up, so a hung run fails the status checks.
    int status { -1 };
    QString out;
    QString err;
};

ProgramRun run_zarvel(const QStringList& arguments, const QString& config_home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program's configuration home into the test folder, so the later check can see
    // that no settings were written there.
    environment.insert("XDG_CONFIG_HOME", config_home);
    process.setProcessEnvironment(environment);
    process.start(ZARVEL_PATH, arguments);
    // Waits up to 60 s. If the program has not finished by then, an empty ProgramRun is returned.
    if (!process.waitForFinished(60000))
        return {};
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

} // namespace

// The worked examples, through the window and through the command line.
TEST_F(Session, TheCommandLineAnswersAsTheWindowDoes)
{
    // results lists which fields the run prints, in order. A design from freq, gain, q and cap
    // (Command1) yields r1 to r3, fields 4 to 6. A circuit from cap and resistors (Command3)
    // yields freq, gain and q, fields 0 to 2. Each stdout line must read "name value unit" with
    // the same text the window shows. With --json, the output must be an object with exactly three
    // keys, each holding a value and a unit.
    struct Case {
        QStringList arguments;
        Fields typed;
        const char* button;
        std::array<int, 3> results; // the fields the window writes, in the printed order
    } cases[] = {
        { { "--freq", "1000", "--gain", "1", "--q", "5", "--cap", "10" }, { "1000", "1", "5", "10" },
            "Command1", { 4, 5, 6 } },
        { { "--cap", "10", "--r1", "79.577", "--r2", "1.624", "--r3", "159.154" },
            { "", "", "", "10", "79.577", "1.624", "159.154" }, "Command3", { 0, 1, 2 } },
        { { "--cap", "100", "--r1", "1", "--r2", "1", "--r3", "10" }, { "", "", "", "100", "1", "1", "10" },
            "Command3", { 0, 1, 2 } },
        { { "--freq", "1000", "--gain", "10", "--q", "1", "--cap", "100" }, { "1000", "10", "1", "100" },
            "Command1", { 4, 5, 6 } },
        // Part markings read as the window reads them.
        { { "--freq", "1k", "--gain", "2", "--q", "5", "--cap", "100n" }, { "1k", "2", "5", "100n" },
            "Command1", { 4, 5, 6 } },
        { { "--cap", "0.1u", "--r1", "4k7", "--r2", "470R", "--r3", "10k" },
            { "", "", "", "0.1u", "4k7", "470R", "10k" }, "Command3", { 0, 1, 2 } },
    };
    const char* names[7] = { "freq", "gain", "q", "cap", "r1", "r2", "r3" };
    const char* units[7] = { "Hz", "ratio", "ratio", "nF", "kohm", "kohm", "kohm" };
    const QString config = QString::fromStdString(m_folder.file("config"));
    // The program's own folder is listed before the runs and again after them, to show that
    // nothing is written beside it.
    const QStringList beside_before = QDir(QFileInfo(ZARVEL_PATH).absolutePath()).entryList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        MainWindow window;
        for (int i = 0; i < 7; ++i)
            if (!c.typed[i].isEmpty())
                type(window, i, c.typed[i]);
        // The window's answer is taken from the same input before the process runs, so each
        // expected line uses the text the window wrote.
        click(window, c.button);

        ProgramRun plain = run_zarvel(c.arguments, config);
        EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
        QString expected;
        for (int i : c.results)
            expected += QStringLiteral("%1 %2 %3\n").arg(names[i], field(window, i)->text(), units[i]);
        EXPECT_EQ(plain.out, expected);
        EXPECT_TRUE(plain.err.isEmpty());

        ProgramRun json = run_zarvel(c.arguments + QStringList { "--json" }, config);
        EXPECT_EQ(json.status, 0);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
        const QJsonObject object = document.object();
        EXPECT_EQ(object.size(), 3);
        for (int i : c.results) {
            const QJsonObject result = object.value(names[i]).toObject();
            EXPECT_EQ(result.value("value").toDouble(), field(window, i)->text().toDouble()) << names[i];
            EXPECT_EQ(result.value("unit").toString(), units[i]);
        }
    }
    // Answering on the command line writes no settings and nothing beside the program.
    EXPECT_FALSE(m_folder.exists("config"));
    EXPECT_EQ(QDir(QFileInfo(ZARVEL_PATH).absolutePath()).entryList(), beside_before);
}

// The failing input is the same in both places: freq -1, an empty gain, q 5 and cap 10. The window
// shows one message, and the program must exit with status 1, print "zarvel: " followed by that
// same text on stderr, and print nothing on stdout, even with --json. Incomplete or mixed option
// sets, an option without its value, and --json alone must each exit with status 2, print a single
// stderr line, and print nothing on stdout.
TEST_F(Session, ACommandLineThatFailsSaysWhatTheWindowSays)
{
    const QString config = QString::fromStdString(m_folder.file("config"));
    MainWindow window;
    type(window, 0, "-1");
    type(window, 3, "10");
    click(window, "Command1");
    ASSERT_EQ(m_messages.count(), 1u);
    ProgramRun failed
        = run_zarvel({ "--freq", "-1", "--gain", "", "--q", "5", "--cap", "10", "--json" }, config);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "zarvel: " + m_messages.last().text + "\n");
    EXPECT_TRUE(failed.out.isEmpty());

    for (const QStringList& wrong : { QStringList { "--freq", "1000", "--gain", "1", "--q", "5" },
             QStringList { "--cap", "10", "--r1", "1", "--r2", "1", "--r3", "1", "--freq", "1" },
             QStringList { "--freq" }, QStringList { "--json" } }) {
        ProgramRun usage = run_zarvel(wrong, config);
        EXPECT_EQ(usage.status, 2) << wrong.join(' ').toStdString();
        // Exactly one newline means the usage message is exactly one line.
        EXPECT_EQ(usage.err.count('\n'), 1) << usage.err.toStdString();
        EXPECT_TRUE(usage.out.isEmpty());
    }
}
