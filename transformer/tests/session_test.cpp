/*
 * Tests that the transformer main window's saved session, its recent-file list and its
 * command-line mode agree with each other. The SessionTest fixture fixes the C locale and finds
 * fields by their object names. It writes .tra data files into a temporary folder and records
 * every message the window shows. run_transformer starts the built program as a separate process,
 * with its configuration home pointed into the test folder, and returns the exit status and both
 * output streams. The tests then compare what that process prints with what a MainWindow in the
 * test displays for the same file.
 */
#include "common/session_memory.h"
#include "common/testing/message_recorder.h"
#include "common/testing/temporary_folder.h"
#include "transformer/command_answer.h"
#include "transformer/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>

using namespace transformer;
using common::test_support::MessageRecorder;
using common::test_support::TemporaryFolder;

namespace {

class SessionTest : public ::testing::Test {
protected:
    // The C locale makes the window write numbers with a decimal point, so texts such as "59.98"
    // compare the same on any desktop.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // Fields are the line edits named "Text1" to "Text25". findChild gives null for a name that
    // does not exist, so a wrong number fails only where the result is used.
    static QLineEdit* field(MainWindow& window, int number)
    {
        return window.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
    }
    static QComboBox* mains(MainWindow& window) { return window.findChild<QComboBox*>("Combo1"); }
    // Writes a file laid out as the name, the nine input fields and the mains line, each ended by
    // CRLF, and returns its full path. For example, "first.tra" begins with the line "first.tra".
    QString data_file(
        const std::string& name, const std::array<const char*, 9>& fields, const char* mains_line)
    {
        std::string bytes = name + "\r\n";
        for (const char* text : fields)
            bytes += std::string(text) + "\r\n";
        bytes += std::string(mains_line) + "\r\n";
        m_folder.write(name, bytes);
        return QString::fromStdString(m_folder.file(name));
    }

    TemporaryFolder m_folder;
    // Collects the messages the window raises so tests can count them and read the last text.
    MessageRecorder m_messages;
};

struct ProgramRun {
    // Starts at -1 so a run that timed out, which returns the default, never passes for a status
    // of 0, 1 or 2.
    int status { -1 };
    QString out;
    QString err;
};

ProgramRun run_transformer(const QStringList& arguments, const QString& config_home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program's configuration home at a path the test controls, so the test can check
    // afterwards that nothing was written there.
    environment.insert("XDG_CONFIG_HOME", config_home);
    process.setProcessEnvironment(environment);
    process.start(TRANSFORMER_PATH, arguments);
    // Waits at most 60 s. On timeout the result is a status of -1 with empty output.
    if (!process.waitForFinished(60000))
        return {};
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

} // namespace

TEST_F(SessionTest, TheInputsComeBackButNotTheResultsAndFreshOrNewStartEmpty)
{
    const QString settings = QString::fromStdString(m_folder.file("transformer.conf"));
    {
        common::SessionMemory memory("transformer", settings, common::SessionStart::Restore);
        MainWindow window;
        memory.restore(window, &window);
        const char* typed[9] = { "8", "0.5", "55", "50", "", "", "300", "3", "10000" };
        for (int n = 1; n <= 9; ++n)
            field(window, n)->setText(typed[n - 1]);
        // Calculating fills the result fields, so the next block can show that results are not
        // restored even though they were on screen when the session was kept.
        window.calculate_clicked();
        ASSERT_EQ(field(window, 18)->text(), "59.98");
        // The mains choice is changed after calculating, so it is kept as an input in its own
        // right.
        mains(window)->setCurrentText("120V 60Hz");
        ASSERT_TRUE(memory.keep(window, &window));
    }
    {
        common::SessionMemory memory("transformer", settings, common::SessionStart::Restore);
        MainWindow window;
        memory.restore(window, &window);
        EXPECT_EQ(field(window, 1)->text(), "8");
        EXPECT_EQ(field(window, 9)->text(), "10000");
        EXPECT_EQ(mains(window)->currentText(), "120V 60Hz");
        for (int n : { 10, 13, 18, 21, 23 })
            EXPECT_TRUE(field(window, n)->text().isEmpty()) << n;
        // The equivalent load follows the restored voltage and current, as after a load.
        EXPECT_EQ(field(window, 24)->text(), "12.04");
        // Clearing with New empties all 25 fields and resets the mains to "240V 50Hz". The field 3
        // entry that follows is then kept over the earlier session.
        window.file_new_clicked();
        for (int n = 1; n <= 25; ++n)
            EXPECT_TRUE(field(window, n)->text().isEmpty()) << n;
        EXPECT_EQ(mains(window)->currentText(), "240V 50Hz");
        field(window, 3)->setText("18");
        ASSERT_TRUE(memory.keep(window, &window));
    }
    {
        // A Fresh start shows nothing from the saved session. The last block shows it leaves the
        // saved session in place, because a later Restore still brings back "18".
        common::SessionMemory memory("transformer", settings, common::SessionStart::Fresh);
        MainWindow window;
        memory.restore(window, &window);
        EXPECT_TRUE(field(window, 3)->text().isEmpty());
    }
    common::SessionMemory memory("transformer", settings, common::SessionStart::Restore);
    MainWindow window;
    memory.restore(window, &window);
    EXPECT_EQ(field(window, 3)->text(), "18");
    // An empty field 1 shows that the cleared state after New was saved, not the first session's
    // inputs.
    EXPECT_TRUE(field(window, 1)->text().isEmpty());
}

TEST_F(SessionTest, RecentListsTheFilesLoadedAndDropsAMissingOne)
{
    const QString first
        = data_file("first.tra", { "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "240V 50Hz");
    const QString second
        = data_file("second.tra", { "20", "1.5", "18", "15", "", "", "20", "1.5", "4700" }, "230V 50Hz");
    MainWindow window;
    ASSERT_TRUE(window.open_data_file(first));
    ASSERT_TRUE(window.open_data_file(second));
    // The most recently loaded file comes first.
    EXPECT_EQ(window.recent_files(), QStringList({ second, first }));
    EXPECT_EQ(window.windowTitle(), "Vandra Transformer Calculator - second.tra");
    auto* recent = window.findChild<QMenu*>("file_recent");
    // With the list ordered second then first, menu entry 1 is first.tra. Loading it moves it to
    // the front.
    recent->actions()[1]->trigger();
    EXPECT_EQ(field(window, 1)->text(), "8");
    EXPECT_EQ(window.recent_files(), QStringList({ first, second }));
    QFile::remove(second);
    // Entry 1 is now second.tra, which was deleted. Loading it raises one message naming the path,
    // removes the path from the list and leaves the fields from first.tra in place.
    recent->actions()[1]->trigger();
    ASSERT_EQ(m_messages.count(), 1u);
    EXPECT_TRUE(m_messages.last().text.contains(second));
    EXPECT_EQ(window.recent_files(), QStringList { first });
    EXPECT_EQ(field(window, 1)->text(), "8");
}

TEST_F(SessionTest, TheCommandLineAnswersAsTheWindowDoes)
{
    const QString examples[] = {
        data_file("first.tra", { "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "240V 50Hz"),
        // The over-temperature example: the results of the re-run.
        data_file("second.tra", { "20", "1.5", "18", "15", "", "", "20", "1.5", "4700" }, "230V 50Hz"),
    };
    const QString config = QString::fromStdString(m_folder.file("config"));
    // Snapshot of the executable's directory, so the test can check that running the program
    // leaves no new files beside it.
    const QStringList beside_before = QDir(QFileInfo(TRANSFORMER_PATH).absolutePath()).entryList();
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        MainWindow window;
        ASSERT_TRUE(window.open_data_file(example));
        window.calculate_clicked();
        QString expected;
        // The expected plain output is one line per result, "name value unit", taken from the
        // window's own result fields.
        for (const ResultName& result : result_names)
            expected += QStringLiteral("%1 %2 %3\n")
                            .arg(result.name, field(window, result.field)->text(), result.unit);

        ProgramRun plain = run_transformer({ "--calculate", example }, config);
        EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
        EXPECT_EQ(plain.out, expected);

        ProgramRun json = run_transformer({ "--json", "--calculate", example }, config);
        EXPECT_EQ(json.status, 0);
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
        EXPECT_EQ(object.size(), qsizetype(result_names.size()));
        for (const ResultName& result : result_names) {
            // The value is compared for exact equality with the number parsed from the window's
            // text, so the JSON value must carry the same rounding as the display.
            EXPECT_EQ(object.value(result.name).toObject().value("value").toDouble(),
                field(window, result.field)->text().toDouble())
                << result.name;
            EXPECT_EQ(object.value(result.name).toObject().value("unit").toString(), result.unit);
        }
    }
    // The program must not create a configuration under the redirected home.
    EXPECT_FALSE(m_folder.exists("config"));
    EXPECT_EQ(QDir(QFileInfo(TRANSFORMER_PATH).absolutePath()).entryList(), beside_before);
}

TEST_F(SessionTest, ACommandLineThatFailsSaysWhatTheWindowSays)
{
    const QString config = QString::fromStdString(m_folder.file("config"));
    struct Case {
        const char* what;
        QString file;
    } cases[] = {
        { "a file that is too short",
            data_file("short.tra", { "8", "0.5", "55", "50", "", "", "300", "3", "1" }, "") },
        { "a calculation that cannot be done",
            data_file("zero.tra", { "0", "0", "0", "0", "", "", "0", "0", "0" }, "240V 50Hz") },
    };
    // This overwrites the file data_file wrote, leaving only a name and one field, so loading it
    // fails as too short.
    m_folder.write("short.tra", "short\r\n8\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        MainWindow window;
        // Calculation runs only if loading succeeded. Either path must raise exactly one message.
        if (window.open_data_file(c.file))
            window.calculate_clicked();
        ASSERT_EQ(m_messages.count(), 1u);
        ProgramRun failed = run_transformer({ "--calculate", c.file }, config);
        EXPECT_EQ(failed.status, 1);
        // simplified() collapses line breaks and runs of spaces, so the program must print the
        // window's message on a single line after the "transformer: " prefix.
        EXPECT_EQ(failed.err, "transformer: " + m_messages.last().text.simplified() + "\n");
        EXPECT_TRUE(failed.out.isEmpty());
    }
    // A flag without a file, or --json alone, must end with status 2 and a one-line error.
    for (const QStringList& wrong : { QStringList { "--calculate" }, QStringList { "--json" } }) {
        ProgramRun usage = run_transformer(wrong, config);
        EXPECT_EQ(usage.status, 2) << wrong.join(' ').toStdString();
        EXPECT_EQ(usage.err.count('\n'), 1) << usage.err.toStdString();
    }
}
