// tobrinmain: the scheduler's main window: the clock, the ten-row job grid with its
// column help, the line naming the next job, the menus and Timer1, which
// ticks the scheduler every second for as long as the window lives. The grid
// mirrors the job table the engine loads, saves and scans; the runs, their
// history and tobrin.state are the run keeper's (main_window_jobs.cpp holds
// the Job menu, the failure marks and notices, the tray and start at
// login); the clock and the job runner come from outside.
#pragma once

#include "tobrin/failure_notice.h"
#include "tobrin/job_table.h"
#include "tobrin/run_keeper.h"
#include "tobrin/scheduler.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QSystemTrayIcon;
class QTimer;
class QValidator;

namespace tobrin {

class AboutWindow;
class FileBrowserWindow;
class HelpWindow;
class HistoryWindow;

// The program's icon and the picture in the window's corner: a clock face.
QPixmap clock_picture(int size);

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

    // The handler of Timer1: one scheduler tick.
    void timer1_timer();
    const JobTable& jobs() const { return m_jobs; }
    // What the line under the grid says.
    QString next_job_text() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Field = common::ByteText Job::*;

    QWidget* make_clock_row();
    QWidget* make_grid();
    QLineEdit* make_field(int row, Field field, const QString& control, const QString& heading);
    QLabel* make_heading(const QString& name, const QString& caption, const QString& help);
    void make_menus();
    void show_row(int row);
    // Marks a time that can never match and sets the row's tooltip; after
    // every edit and every examined minute.
    void describe_row(int row);
    // Every row, and the line naming the next job.
    void describe_rows();
    FileBrowserWindow* form2();

    void heading_click(const QString& caption, const QString& help);
    void text1_dbl_click(int row);
    void text2_click(int row);
    void text3_click(int row);
    void text4_click(int row);
    void text5_click(int row);
    void form2_chosen(const QString& path);
    void file_save_click();
    void file_exit_click();
    void timer_enable_click(bool ticked);
    void help_help_click();
    void help_about_click();
    void file_start_at_login_click(bool ticked);
    void job_run_now_click();
    void job_history_click();
    void job_options_click();
    void tray_run_now_click();

    void make_job_menu();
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
    QPointer<HistoryWindow> m_history;
    // Why tobrin.ini could not be read at start; it is not written over
    // until the user says so.
    std::optional<std::string> m_unread_file;
    std::array<std::array<QLineEdit*, fields_per_job>, job_count> m_fields {};
    QLineEdit* m_text6 { nullptr };
    QLabel* m_next_job { nullptr };
    std::array<QLabel*, job_count> m_row_labels {};
    QAction* m_timer_enable { nullptr };
    QTimer* m_timer1 { nullptr };
    int m_browse_row { 0 };
    QValidator* m_single_line { nullptr };
    bool m_ending { false };
    FileBrowserWindow* m_form2 { nullptr }; // made on first use, then hidden between uses, never closed
    QPointer<HelpWindow> m_form1;
    QPointer<AboutWindow> m_about_box;
};

} // namespace tobrin
