// tobrinmain: the scheduler's main window: the clock, the job grid (JobGrid),
// the line naming the next job, the menus, the save and exit questions, and
// Timer1, which ticks the scheduler every second for as long as the window
// lives. The grid mirrors the job table the engine loads, saves and scans; the
// texts of the rows and of the next job are the engine's (schedule_text); the
// runs, their history and tobrin.state are the run keeper's
// (main_window_jobs.cpp holds the Job menu, the failure marks and notices,
// the tray and start at login); the clock and the job runner come from outside.
#pragma once

#include "tobrin/failure_notice.h"
#include "tobrin/job_table.h"
#include "tobrin/run_keeper.h"
#include "tobrin/scheduler.h"

#include <QMainWindow>
#include <QPointer>
#include <optional>

class QAction;
class QLineEdit;
class QMenuBar;
class QSystemTrayIcon;
class QTimer;

namespace tobrin {

class AboutWindow;
class ElidedLabel;
class HelpWindow;
class HistoryWindow;
class JobGrid;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // The output of the runs goes to output_folder; "" gives the user's
    // state folder for the current folder (output_folder_for).
    MainWindow(const common::Clock& clock, JobRunner& runner, QWidget* parent = nullptr,
        std::string output_folder = {});
    ~MainWindow() override;

    // Where the desktop has a tray: shows tobrin's icon there, and closing
    // the window leaves tobrin running in the tray.
    void use_tray();
    QSystemTrayIcon* tray() const { return m_tray; }
    // Failure notices go here instead of to the desktop.
    void set_notifier(FailureNotifier& notifier) { m_notifier = &notifier; }
    const RunKeeper& keeper() const { return m_keeper; }
    // The row the Job menu acts on: the row of the field last focused.
    int selected_row() const { return m_selected_row; }
    void select_row(int row);

    // What Timer1 does every second: one scheduler tick.
    void tick();
    const JobTable& jobs() const { return m_jobs; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* make_clock_row();
    void make_menus();
    // Sets the row's tooltip and marks in the grid; after every edit and
    // every examined minute.
    void describe_row(int row);
    // Every row, and the line naming the next job.
    void describe_rows();
    void show_next_job();
    void row_edited(int row);

    void save_clicked();
    void exit_clicked();
    void clock_shown_toggled(bool ticked);
    void show_help();
    void show_about();
    void start_at_login_toggled(bool ticked);
    void run_now_clicked();
    void show_history();
    void show_options();
    void tray_run_now_clicked();
    void show_from_tray();

    void make_job_menu(QMenuBar& bar);
    // The row that runs next, or -1 when none is due in the coming week.
    int next_job_row() const;
    void run_now(int row);
    // After runs started or ended: marks and notices for the failures, the
    // state saved, the history brought up to date.
    void after_runs();
    // Saves tobrin.state when it changed, or when `always`; a failure is told once.
    void save_run_state(bool always);
    // Tells that tobrin.state could not be read, and asks whether to start a new one.
    void report_unread_state();
    QString failure_mark_text(int row) const;

    // The exit warning; true once the user said Yes and the table was
    // saved, or chose to quit without saving.
    bool may_end();
    enum class SaveResult { Saved, Declined, Failed };
    // Saves the table, asking first when tobrin.ini could not be read at
    // start. A save that fails is reported, as File > Save reports it or, on
    // exit, with the choice to quit without saving.
    SaveResult save_table(bool ending);
    // Tells that tobrin.ini could not be read; once, at start.
    void report_unread_file();

    const common::Clock& m_clock;
    JobTable m_jobs;
    std::string m_jobs_folder;
    RunKeeper m_keeper;
    Scheduler m_scheduler;
    DesktopNotifier m_desktop_notifier;
    FailureNotifier* m_notifier { &m_desktop_notifier };
    // Why tobrin.state could not be read at start; while set it is not written.
    std::optional<std::string> m_unread_state;
    bool m_state_failure_told { false };
    WallMinute m_state_saved_at { 0 };
    int m_selected_row { 0 };
    QAction* m_start_at_login { nullptr };
    QSystemTrayIcon* m_tray { nullptr };
    QAction* m_tray_run_now { nullptr };
    bool m_tray_told { false };
    QPointer<HistoryWindow> m_history_window;
    // Why tobrin.ini could not be read at start; it is not written over
    // until the user says so.
    std::optional<std::string> m_unread_file;
    JobGrid* m_grid { nullptr };
    QLineEdit* m_clock_display { nullptr };
    ElidedLabel* m_next_job { nullptr };
    QAction* m_clock_shown { nullptr };
    QTimer* m_tick_timer { nullptr };
    bool m_ending { false };
    QPointer<HelpWindow> m_help_window;
    QPointer<AboutWindow> m_about_box;
};

} // namespace tobrin
