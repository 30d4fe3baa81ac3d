// The Job menu, the failure marks and notices, tobrin.state as the window
// reads and saves it, the tray and start at login, on real programs.
#include "tobrin/tests/window_fixture.h"

#include "common/testing/contrast.h"
#include "common/testing/files.h"
#include "common/testing/message_recorder.h"
#include "common/testing/snapshot.h"
#include "common/testing/top_level.h"
#include "tobrin/autostart.h"
#include "tobrin/history_window.h"
#include "tobrin/options_window.h"
#include "tobrin/tests/environment_variable.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <unistd.h>

using namespace tobrin;
using namespace tobrin::test_support;
using common::MessageResult;
using common::test_support::bytes_of;
using common::test_support::MessageRecorder;
using common::test_support::put_bytes;

namespace {

class RecordingNotifier final : public FailureNotifier {
public:
    void notify(const FailureNotice& notice) override { notices.push_back(notice); }
    std::vector<FailureNotice> notices;
};

std::string fifty_lines(const std::vector<std::string>& leading)
{
    std::string text;
    for (size_t line = 0; line < 50; ++line)
        text += (line < leading.size() ? leading[line] : "") + "\r\n";
    return text;
}

class JobMenuTest : public WindowTest {
protected:
    // Waits until the row's last run has ended.
    bool wait_for_end(int row)
    {
        return QTest::qWaitFor(
            [&] {
                m_window->tick();
                const auto& runs = m_window->keeper().state().rows[row].runs;
                return !runs.empty() && runs.back().status != RunStatus::Running;
            },
            20000);
    }
    QLabel* row_number(int row) const { return m_window->findChild<QLabel*>(QString("Label8(%1)").arg(row)); }
    // Sets the row's options through Job > Options..., as the user does.
    void set_options(int row, const RowOptions& options)
    {
        m_window->select_row(row);
        QTimer::singleShot(0, [this, options] {
            auto* dialog = m_window->findChild<OptionsWindow*>("options");
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isModal());
            dialog->findChild<QCheckBox*>("catch_up")->setChecked(options.catch_up);
            dialog->findChild<QCheckBox*>("skip_if_running")->setChecked(options.skip_if_running);
            dialog->findChild<QCheckBox*>("notify_on_failure")->setChecked(options.notify_on_failure);
            common::test_support::save_snapshot(*dialog, "tobrin_options");
            dialog->accept();
        });
        menu_item("job_options")->trigger();
    }

    RecordingNotifier m_notices;
};

TEST_F(JobMenuTest, TheJobMenuSitsBetweenFileAndHelp)
{
    MainWindow& window = open_window();
    QStringList menus;
    for (QAction* action : window.menuBar()->actions())
        menus << action->menu()->objectName();
    EXPECT_EQ(menus, (QStringList { "file", "timer", "job", "help" }));
    EXPECT_EQ(menu_item("job_run_now")->text(), "&Run Now");
    EXPECT_EQ(menu_item("job_history")->text(), "&History...");
    EXPECT_EQ(menu_item("job_options")->text(), "&Options...");
    EXPECT_EQ(menu_item("file_start_at_login")->text(), "Start at &Login");
    EXPECT_TRUE(menu_item("file_start_at_login")->isCheckable());
    // The row of the field last focused is the row the menu acts on.
    field("Text2(6)")->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.selected_row() == 6; }));
}

TEST_F(JobMenuTest, RunNowRecordsStatusDurationAndOutputAndMarksAndNotifiesAFailure)
{
    put_bytes("tobrin.ini",
        fifty_lines({ "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", //
            "sh -c \"echo hi; sleep 0.1; exit 3\"", "23:00", "Y", "Min", "" }));
    MainWindow& window = open_window();
    window.set_notifier(m_notices);
    set_options(3, { false, false, true });
    EXPECT_FALSE(row_number(3)->property("failed").toBool());

    menu_item("job_run_now")->trigger();
    ASSERT_TRUE(wait_for_end(3));
    const RunRecord& run = window.keeper().state().rows[3].runs.back();
    EXPECT_EQ(run.status, RunStatus::Exited);
    EXPECT_EQ(run.value, 3);
    EXPECT_GE(run.duration_ms, 100);
    EXPECT_EQ(run.trigger, RunTrigger::RunNow);
    EXPECT_TRUE(row_number(3)->property("failed").toBool());
    EXPECT_TRUE(row_number(3)->toolTip().contains("Last run: Failed: it ended with status 3."));
    ASSERT_EQ(m_notices.notices.size(), 1u);
    EXPECT_EQ(m_notices.notices[0].summary, "tobrin: job 4 failed");
    EXPECT_EQ(
        m_notices.notices[0].body, "sh -c \"echo hi; sleep 0.1; exit 3\"\nFailed: it ended with status 3.");
    // Saved as it ended.
    StateTable saved;
    ASSERT_TRUE(load_state(saved).ok());
    EXPECT_EQ(saved.rows[3].runs.back(), run);
    EXPECT_TRUE(saved.rows[3].options.notify_on_failure);

    // The history shows it, with its output, which can be copied.
    menu_item("job_history")->trigger();
    const QList<HistoryWindow*> histories = common::test_support::top_level_windows<HistoryWindow>();
    ASSERT_EQ(histories.size(), 1);
    HistoryWindow* history = histories.front();
    EXPECT_EQ(history->objectName(), "history");
    EXPECT_TRUE(history->isVisible());
    EXPECT_FALSE(history->isModal());
    auto* runs = history->findChild<QTreeWidget*>("runs");
    ASSERT_EQ(runs->topLevelItemCount(), 1);
    EXPECT_EQ(runs->topLevelItem(0)->text(3), "Failed: it ended with status 3.");
    EXPECT_EQ(runs->topLevelItem(0)->text(2), "Run Now");
    EXPECT_TRUE(runs->topLevelItem(0)->text(4).endsWith(" s"));
    EXPECT_EQ(history->findChild<QPlainTextEdit*>("output")->toPlainText(), "hi\n");
    QTest::mouseClick(history->findChild<QPushButton*>("copy_output"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "hi\n");
    common::test_support::save_snapshot(*history, "tobrin_history");

    // A run that ends well takes the mark away, and the history shows it first.
    type_into("Text1(3)", "true");
    menu_item("job_run_now")->trigger();
    ASSERT_TRUE(wait_for_end(3));
    EXPECT_FALSE(row_number(3)->property("failed").toBool());
    ASSERT_EQ(runs->topLevelItemCount(), 2);
    EXPECT_EQ(runs->topLevelItem(0)->text(3), "Ended with status 0.");
    EXPECT_EQ(m_notices.notices.size(), 1u);
}

TEST_F(JobMenuTest, AProgramThatCannotStartIsMarkedLoggedAndNotifiedOnlyWhenAsked)
{
    put_bytes("tobrin.ini",
        fifty_lines({ "no_such_program_for_tobrin", "14:31", "Y", "Min", "", //
            "no_such_program_either", "14:31", "Y", "Min", "" }));
    MainWindow& window = open_window();
    window.set_notifier(m_notices);
    set_options(1, { false, false, true });
    m_clock.set(monday(14, 31, 0));
    window.tick();
    EXPECT_TRUE(row_number(0)->property("failed").toBool());
    EXPECT_TRUE(row_number(1)->property("failed").toBool());
    EXPECT_EQ(window.keeper().state().rows[0].runs.back().status, RunStatus::NotStarted);
    ASSERT_EQ(m_notices.notices.size(), 1u);
    EXPECT_EQ(m_notices.notices[0].summary, "tobrin: job 2 failed");
    EXPECT_TRUE(m_notices.notices[0].body.contains("No program \"no_such_program_either\" was found"));
    EXPECT_EQ(bytes_of("tobrin.log"),
        "Error: 14:31  :  no_such_program_for_tobrin\r\nError: 14:31  :  no_such_program_either\r\n");
}

TEST_F(JobMenuTest, TheMarkOfAFailedRowStaysReadableInEveryTheme)
{
    using common::test_support::ThemeScene;
    for (const common::test_support::Theme theme : common::test_support::every_theme) {
        ThemeScene scene(theme);
        SCOPED_TRACE(scene.name().toStdString());
        put_bytes("tobrin.ini", fifty_lines({ "no_such_program_for_tobrin", "14:31", "Y", "Min", "" }));
        std::filesystem::remove(state_file);
        MainWindow& window = open_window();
        m_clock.set(monday(14, 31, 0));
        window.tick();
        window.select_row(0);
        menu_item("job_history")->trigger();
        scene.windows_open();
        ASSERT_TRUE(row_number(0)->property("failed").toBool());
        // The history of the row, a window of its own, reads as well.
        common::test_support::expect_windows_readable(scene, "tobrin", { "history" });
        bool measured = false;
        for (const auto& text : common::test_support::text_contrasts(window)) {
            if (text.control == "Label8(0)") {
                measured = true;
                EXPECT_GE(text.ratio, 4.5);
            }
        }
        EXPECT_TRUE(measured);
        common::test_support::save_snapshot(window, "tobrin_failed_row_" + scene.name());
        m_window.reset();
        m_clock.set(monday(14, 30, 40));
    }
}

TEST_F(JobMenuTest, HistoryAndOptionsSurviveARestart)
{
    put_bytes("tobrin.ini", fifty_lines({ "true", "23:00", "Y", "Min", "" }));
    open_window();
    set_options(0, { true, true, false });
    menu_item("job_run_now")->trigger();
    ASSERT_TRUE(wait_for_end(0));
    m_window->select_row(0);
    MessageRecorder messages;
    menu_item("file_exit")->trigger();
    m_window.reset();

    MainWindow& again = open_window();
    EXPECT_EQ(again.keeper().state().rows[0].options, (RowOptions { true, true, false }));
    ASSERT_EQ(again.keeper().state().rows[0].runs.size(), 1u);
    EXPECT_EQ(again.keeper().state().rows[0].runs[0].status, RunStatus::Exited);
    // The minute examined last was kept at the end.
    EXPECT_EQ(again.keeper().state().rows[0].examined, wall_minute(monday(14, 30)));
}

struct BadStateCase {
    const char* name;
    std::function<void()> make; // puts the bad tobrin.state in place
    MessageResult answer;
};

TEST_F(JobMenuTest, ABadStateFileIsReportedAndOnlyReplacedWhenTheUserSaysSo)
{
    const BadStateCase cases[] = {
        { "corrupt, kept", [] { put_bytes(state_file, "not a state\r\n"); }, MessageResult::No },
        { "corrupt, replaced", [] { put_bytes(state_file, "not a state\r\n"); }, MessageResult::Yes },
        { "too large", [] { put_bytes(state_file, std::string(2 << 20, 'x')); }, MessageResult::No },
        { "a link, kept",
            [] {
                put_bytes("elsewhere", "someone's file\r\n");
                ASSERT_EQ(symlink("elsewhere", state_file), 0);
            },
            MessageResult::No },
        { "a link, replaced",
            [] {
                put_bytes("elsewhere", "someone's file\r\n");
                ASSERT_EQ(symlink("elsewhere", state_file), 0);
            },
            MessageResult::Yes },
    };
    for (const BadStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(state_file);
        std::filesystem::remove("elsewhere");
        put_bytes("tobrin.ini", fifty_lines({ "true", "14:31", "Y", "Min", "" }));
        c.make();
        const std::string before = bytes_of(state_file);
        MessageRecorder messages;
        messages.answer(c.answer);
        MainWindow& window = open_window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages.count() == 1; }));
        EXPECT_TRUE(messages.last().text.contains("tobrin.state could not be read"));
        EXPECT_EQ(messages.last().buttons, common::MessageButtons::YesNo);
        // A run and the end of the program write nothing over it, unless the user agreed.
        m_clock.set(monday(14, 31, 0));
        window.tick();
        messages.answer(MessageResult::Yes);
        window.close();
        m_window.reset();
        m_clock.set(monday(14, 30, 40));
        if (c.answer == MessageResult::No) {
            EXPECT_EQ(bytes_of(state_file), before);
        } else {
            EXPECT_FALSE(std::filesystem::is_symlink(state_file));
            StateTable state;
            ASSERT_TRUE(load_state(state).ok());
            EXPECT_EQ(state.rows[0].runs.size(), 1u);
        }
        if (std::filesystem::exists("elsewhere"))
            EXPECT_EQ(bytes_of("elsewhere"), "someone's file\r\n");
    }
}

TEST_F(JobMenuTest, WithATrayClosingTheWindowKeepsTheJobsRunningAndExitEnds)
{
    MainWindow& window = open_window();
    window.use_tray();
    ASSERT_NE(window.tray(), nullptr);
    QMenu* menu = window.tray()->contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            items << action->objectName();
    }
    EXPECT_EQ(items, (QStringList { "tray_show", "tray_run_now", "tray_exit" }));

    MessageRecorder messages;
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_TRUE(window.findChild<QTimer*>("Timer1")->isActive());
    window.findChild<QAction*>("tray_show")->trigger();
    EXPECT_TRUE(window.isVisible());

    messages.answer(MessageResult::No);
    window.findChild<QAction*>("tray_exit")->trigger();
    EXPECT_EQ(messages.last().title, "WARNING");
    EXPECT_TRUE(window.isVisible());
    messages.answer(MessageResult::Yes);
    window.findChild<QAction*>("tray_exit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.findChild<QTimer*>("Timer1")->isActive());
}

TEST_F(JobMenuTest, TheTrayRunsTheNextJobNow)
{
    put_bytes(
        "tobrin.ini", fifty_lines({ "true", "23:00", "Y", "Min", "", "true", "15:00", "Y", "Min", "" }));
    MainWindow& window = open_window();
    window.use_tray();
    emit window.tray()->contextMenu()->aboutToShow();
    EXPECT_EQ(window.findChild<QAction*>("tray_run_now")->text(), "&Run Now: Job 2");
    window.findChild<QAction*>("tray_run_now")->trigger();
    EXPECT_EQ(window.keeper().state().rows[1].runs.size(), 1u);
    EXPECT_TRUE(window.keeper().state().rows[0].runs.empty());
    wait_for_end(1);
}

TEST_F(JobMenuTest, StartAtLoginWritesAndRemovesTheEntryForThisFolder)
{
    common::test_support::TemporaryFolder config;
    EnvironmentVariable config_home("XDG_CONFIG_HOME", config.path().c_str());
    const std::string folder = std::filesystem::current_path().string();
    MainWindow& window = open_window();
    QAction* item = menu_item("file_start_at_login");
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    const std::string entry = bytes_of(autostart_entry_path(folder));
    EXPECT_TRUE(autostart_entry_path(folder).starts_with(config.path() + "/autostart/"));
    EXPECT_NE(entry.find("\nPath=" + folder + "\n"), std::string::npos) << entry;
    EXPECT_NE(
        entry.find("\nExec=" + exec_argument(common::to_text(QApplication::applicationFilePath())) + "\n"),
        std::string::npos)
        << entry;
    m_window.reset();
    EXPECT_TRUE(open_window().findChild<QAction*>("file_start_at_login")->isChecked());
    menu_item("file_start_at_login")->trigger();
    EXPECT_FALSE(menu_item("file_start_at_login")->isChecked());
    EXPECT_FALSE(std::filesystem::exists(autostart_entry_path(folder)));
    (void)window;
}

} // namespace
