// The main window's part in the runs: the Job menu, failure marks and
// notices, tobrin.state, the tray icon and File > Start at Login.
#include "common/desktop.h"
#include "common/widgets/menus.h"
#include "tobrin/autostart.h"
#include "tobrin/history_window.h"
#include "tobrin/main_window.h"
#include "tobrin/options_window.h"
#include "tobrin/schedule_text.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <filesystem>

namespace tobrin {

using common::to_qt;

// The shortcuts Ctrl+R and Ctrl+H set here are the ones the Quick Help lists.
void MainWindow::make_job_menu(QMenuBar& bar)
{
    QMenu* job = common::add_menu(bar, "job", "&Job");
    common::add_item(
        *job, "job_run_now", "&Run Now", this, &MainWindow::run_now_clicked, QKeySequence("Ctrl+R"));
    common::add_item(
        *job, "job_history", "&History...", this, &MainWindow::show_history, QKeySequence("Ctrl+H"));
    common::add_item(*job, "job_options", "&Options...", this, &MainWindow::show_options);
}

void MainWindow::select_row(int row)
{
    // A row out of range is ignored, so the Job menu keeps acting on the last valid row.
    if (row >= 0 && row < job_count)
        m_selected_row = row;
}

void MainWindow::run_now_clicked() { run_now(m_selected_row); }

// after_runs() delivers the notice for a failed start and saves the new record, just as it does
// after a tick.
void MainWindow::run_now(int row)
{
    // As the tick would: a start that fails is logged too.
    if (m_keeper.run_now(row, m_jobs[row]) == StartResult::Failed)
        log_failure(common::hh_mm(m_clock.now()), m_jobs[row].command.bytes());
    after_runs();
}

void MainWindow::show_history()
{
    // An open history of another row is closed, so the window shown is built for the selected row.
    if (m_history_window && m_history_window->row() != m_selected_row)
        m_history_window->close();
    // A window of its own beside this one, as the help is; it ends with this window.
    common::show_window(m_history_window, [this] {
        auto* window = new HistoryWindow(m_keeper, m_selected_row);
        window->setObjectName("history");
        return window;
    });
    // The title line shows the command of the window's own row, not necessarily the selected row.
    m_history_window->refresh(to_qt(m_jobs[m_history_window->row()].command.shown()));
}

void MainWindow::show_options()
{
    const int row = m_selected_row;
    OptionsWindow window(row, m_keeper.state().rows[row].options, this);
    window.setObjectName("options");
    // Cancel leaves the options untouched; OK stores them, and they are saved only if they differ
    // from the stored ones.
    if (window.exec() != QDialog::Accepted)
        return;
    m_keeper.set_options(row, window.options());
    save_run_state(false);
}

QString MainWindow::failure_mark_text(int row) const
{
    const auto& runs = m_keeper.state().rows[row].runs;
    // Walks from newest to oldest, passing over running and skipped records. The newest finished
    // run decides the mark: "" if it succeeded or if no run has finished.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->status == RunStatus::Running || run->status == RunStatus::Skipped)
            continue;
        if (!is_failure(*run))
            return {};
        return "Last run: " + to_qt(run_end_text(*run));
    }
    return {};
}

void MainWindow::after_runs()
{
    for (const RowRun& failure : m_keeper.take_failures()) {
        // Only rows with Notify on failure set raise a notice; the others' failures are taken and
        // dropped.
        if (!m_keeper.state().rows[failure.row].options.notify_on_failure)
            continue;
        m_notifier->notify({ QString("tobrin: job %1 failed").arg(failure.row + 1),
            to_qt(m_jobs[failure.row].command.shown()) + "\n" + to_qt(run_end_text(failure.run)) });
    }
    // With nothing changed there is no state to save, no files to remove and no row to redescribe.
    if (!m_keeper.changed())
        return;
    save_run_state(false);
    m_keeper.remove_dropped_files();
    for (int row = 0; row < job_count; ++row)
        describe_row(row);
    if (m_history_window)
        m_history_window->refresh(to_qt(m_jobs[m_history_window->row()].command.shown()));
}

void MainWindow::save_run_state(bool always)
{
    // While tobrin.state is unread it is never written, so the file on disk is kept even when
    // always is true.
    if (m_unread_state || (!always && !m_keeper.changed()))
        return;
    // The save time is stamped before the attempt, so a failed save also updates it.
    m_state_saved_at = wall_minute(m_clock.now());
    const common::FileOutcome saved = save_state(m_keeper.state());
    if (saved.ok()) {
        m_keeper.saved();
        m_state_failure_told = false;
        return;
    }
    // The message comes once per run of failures, because a later successful save clears
    // m_state_failure_told. No message is shown while ending.
    if (m_state_failure_told || m_ending)
        return;
    m_state_failure_told = true;
    common::show_message(this,
        QString(
            "The history and options of the jobs could not be saved in %1 (%2). tobrin goes on running the jobs and tries again when a run starts or ends.")
            .arg(QDir::current().absoluteFilePath(state_file), to_qt(saved.message)),
        "tobrin", common::MessageButtons::Ok, common::MessageIcon::Stop);
}

void MainWindow::report_unread_state()
{
    const auto answer = common::show_message(this,
        QString(
            "%1 could not be read (%2).\r\nIt keeps the history and options of the jobs. tobrin starts without them and will not write over the file unless you say so.\r\nPut a new, empty one in its place?")
            .arg(QDir::current().absoluteFilePath(state_file), to_qt(m_unread_state.value_or(""))),
        "tobrin", common::MessageButtons::YesNo, common::MessageIcon::Stop);
    if (answer != common::MessageResult::Yes)
        return;
    // A link goes, not the file it points to.
    std::error_code error;
    // An error from remove is ignored; the forced save below reports any failure to write.
    std::filesystem::remove(state_file, error);
    m_unread_state.reset();
    save_run_state(true);
}

void MainWindow::start_at_login_toggled(bool ticked)
{
    const common::FileOutcome done = ticked
        ? write_autostart_entry(common::to_text(QApplication::applicationFilePath()), m_jobs_folder)
        : remove_autostart_entry(m_jobs_folder);
    if (!done.ok())
        common::show_message(this,
            QString("The login entry %1 could not be %2 (%3).")
                .arg(to_qt(autostart_entry_path(m_jobs_folder)), ticked ? "written" : "removed",
                    to_qt(done.message)),
            "tobrin", common::MessageButtons::Ok, common::MessageIcon::Stop);
    // The tick is set from the entry actually on disk, so a failed write or remove leaves the menu
    // showing the truth.
    m_start_at_login->setChecked(has_autostart_entry(m_jobs_folder));
}

int MainWindow::next_job_row() const
{
    // The search starts at the first minute the scheduler has not examined, so a job already
    // started this minute is not named again.
    const std::optional<NextJob> next = next_job(m_jobs, m_scheduler.first_unexamined(m_clock.now()));
    return next ? next->row : -1;
}

void MainWindow::tray_run_now_clicked()
{
    const int row = next_job_row();
    // With no job due in the coming week, the tray's Run Now does nothing.
    if (row >= 0)
        run_now(row);
}

void MainWindow::show_from_tray()
{
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::use_tray()
{
    // A second call keeps the first icon and menu.
    if (m_tray != nullptr)
        return;
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setObjectName("tray");
    m_tray->setToolTip("tobrin - Job Scheduler");
    auto* menu = new QMenu(this);
    menu->setObjectName("tray_menu");
    common::add_item(*menu, "tray_show", "&Show tobrin", this, &MainWindow::show_from_tray);
    m_tray_run_now
        = common::add_item(*menu, "tray_run_now", "&Run Now", this, &MainWindow::tray_run_now_clicked);
    // The item names the job it would start.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const int row = next_job_row();
        m_tray_run_now->setEnabled(row >= 0);
        m_tray_run_now->setText(row >= 0 ? QString("&Run Now: Job %1").arg(row + 1) : QString("&Run Now"));
    });
    menu->addSeparator();
    common::add_item(*menu, "tray_exit", "E&xit", this, [this] {
        // The window is shown first, so the exit and save questions appear over it.
        showNormal();
        exit_clicked();
    });
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            show_from_tray();
    });
    // Without this, closing the window, which leaves tobrin in the tray, would end the
    // application.
    QApplication::setQuitOnLastWindowClosed(false);
    m_tray->show();
}

} // namespace tobrin
