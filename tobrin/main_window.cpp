/*
 * The main window ties the job table, the run keeper and the scheduler to the screen. The
 * constructor builds the menus, the clock row, the grid and the next-job line, clears stale
 * temporaries, loads the job table and the state file, and starts a one-second timer. Each tick
 * hands the table to the scheduler, polls the keeper and, when a minute was examined, refreshes
 * the row descriptions. Saving goes through save_table, which asks before writing over a file that
 * could not be read; closing either hides the window to the tray or asks, saves and ends.
 */
#include "tobrin/main_window.h"

#include "common/desktop.h"
#include "common/program_identity.h"
#include "common/widgets/controls.h"
#include "common/widgets/menus.h"
#include "tobrin/about_window.h"
#include "tobrin/autostart.h"
#include "tobrin/clock_picture.h"
#include "tobrin/elided_label.h"
#include "tobrin/help_window.h"
#include "tobrin/history_window.h"
#include "tobrin/job_grid.h"
#include "tobrin/schedule_text.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

namespace tobrin {

using common::name_control;
using common::to_qt;

namespace {

// Shown with Yes and No before any ending, whether from Exit or from closing the window without a
// tray.
const QString exit_warning_text
    = QStringLiteral("If you end this program, scheduled tasks will not run!  End program ...");

} // namespace

// An empty output_folder picks the folder that output_folder_for gives for the jobs folder, which
// is the current directory at construction.
MainWindow::MainWindow(
    const common::Clock& clock, JobRunner& runner, QWidget* parent, std::string output_folder)
    : QMainWindow(parent)
    , m_clock(clock)
    , m_jobs_folder(std::filesystem::current_path().string())
    , m_keeper(
          clock, runner, output_folder.empty() ? output_folder_for(m_jobs_folder) : std::move(output_folder))
    , m_scheduler(clock, m_keeper)
{
    setObjectName("tobrinmain");
    setWindowTitle("tobrin - Job Scheduler");
    setWindowIcon(common::program_icon("tobrin"));
    // No maximize button: the flags list only the title, the system menu, minimize and close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    make_menus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);
    auto* line1 = common::make_rule(central, "Line1", Qt::Horizontal);
    layout->addWidget(line1);
    layout->addWidget(make_clock_row());
    m_grid = new JobGrid(m_jobs, central);
    layout->addWidget(m_grid);
    m_next_job = new ElidedLabel(central);
    m_next_job->setObjectName("next_job");
    m_next_job->setAccessibleDescription("Next job");
    m_next_job->setContentsMargins(8, 2, 8, 0);
    layout->addWidget(m_next_job);
    layout->addStretch(); // a taller window leaves the clock row and the grid together at the top
    setCentralWidget(central);

    // The job table and the log live in the folder tobrin starts in, where a
    // save killed part-way may have left its hidden file.
    common::remove_stale_temporaries(common::to_text(QDir::currentPath()));
    // A missing file is a first run and says nothing; only an unreadable one is remembered, so
    // that save_table asks before writing over it.
    const LoadOutcome loaded = load_jobs(m_jobs);
    if (loaded.failure == LoadFailure::Unreadable) {
        m_unread_file = loaded.message;
        // Told once the window is up, so the message stands over it.
        QTimer::singleShot(0, this, [this] { report_unread_file(); });
    }
    StateTable state;
    const StateOutcome state_loaded = load_state(state);
    // Only a state that read whole is handed to the keeper; a missing file gives it nothing.
    if (state_loaded.ok()) {
        m_keeper.adopt(std::move(state));
    } else if (state_loaded.failure == StateFailure::Unreadable) {
        m_unread_state = state_loaded.message;
        QTimer::singleShot(0, this, [this] { report_unread_state(); });
    }
    connect(m_grid, &JobGrid::row_edited, this, &MainWindow::row_edited);
    connect(m_grid, &JobGrid::row_focused, this, &MainWindow::select_row);
    // Rows are shown and described only after both files are read, so the first view reflects
    // them.
    for (int row = 0; row < job_count; ++row)
        m_grid->show_row(row);
    describe_rows();

    m_tick_timer = new QTimer(this);
    m_tick_timer->setObjectName("Timer1");
    // One second, so the clock display moves each second while the scheduler decides when a minute
    // is examined.
    m_tick_timer->setInterval(1000);
    connect(m_tick_timer, &QTimer::timeout, this, &MainWindow::tick);
    m_tick_timer->start();
}

MainWindow::~MainWindow()
{
    // The side windows without a parent end with this window.
    delete m_history_window.data();
    delete m_help_window.data();
}

QWidget* MainWindow::make_clock_row()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    m_clock_display = new QLineEdit(row);
    name_control(m_clock_display, "Text6", "Clock");
    m_clock_display->setReadOnly(true);
    m_clock_display->setFrame(false);
    m_clock_display->setFocusPolicy(Qt::NoFocus);
    m_clock_display->setStyleSheet("QLineEdit { background-color: #C0C0C0; color: black; }");
    // Wide enough for a time and a date in the pattern shown, plus 16 pixels.
    m_clock_display->setFixedWidth(
        m_clock_display->fontMetrics().horizontalAdvance("00:00:00    00/00/0000") + 16);
    layout->addWidget(m_clock_display, 0, Qt::AlignTop);
    layout->addStretch();

    auto* picture = new QLabel(row);
    picture->setObjectName("Picture1");
    picture->setPixmap(clock_picture(32));
    layout->addWidget(picture);
    auto* legend = new QVBoxLayout;
    legend->setSpacing(0);
    auto* legend_top = new QLabel("Ten jobs, checked", row);
    legend_top->setObjectName("Label1");
    auto* legend_bottom = new QLabel("once a minute", row);
    legend_bottom->setObjectName("Label2");
    legend->addWidget(legend_top);
    legend->addWidget(legend_bottom);
    layout->addLayout(legend);
    return row;
}

void MainWindow::make_menus()
{
    QMenuBar& bar = *menuBar();
    QMenu* file = common::add_menu(bar, "file", "&File");
    common::add_item(*file, "file_save", "&Save", this, &MainWindow::save_clicked, QKeySequence("Ctrl+S"));
    m_start_at_login = common::add_item(
        *file, "file_start_at_login", "Start at &Login", this, &MainWindow::start_at_login_toggled);
    m_start_at_login->setCheckable(true);
    // The tick reflects whether an autostart entry for this folder already exists.
    m_start_at_login->setChecked(has_autostart_entry(m_jobs_folder));
    common::add_item(*file, "file_exit", "E&xit", this, &MainWindow::exit_clicked, QKeySequence("Ctrl+Q"));
    QMenu* timer = common::add_menu(bar, "timer", "&Timer");
    m_clock_shown
        = common::add_item(*timer, "timer_enable", "&Enable", this, &MainWindow::clock_shown_toggled);
    m_clock_shown->setCheckable(true);
    // Ticked at the start; unticking stops tick from writing the clock, but tick itself still
    // runs.
    m_clock_shown->setChecked(true);
    make_job_menu(bar);
    QMenu* help = common::add_menu(bar, "help", "&Help");
    common::add_item(*help, "help_help", "&Help", this, &MainWindow::show_help);
    common::add_item(*help, "help_about", "&About", this, &MainWindow::show_about);
}

void MainWindow::describe_row(int row)
{
    // Nothing is described before the next-job label exists.
    if (m_next_job == nullptr)
        return;
    // Due times are reckoned from the first minute the scheduler has not examined.
    const common::DateTime from = m_scheduler.first_unexamined(m_clock.now());
    QString tooltip = to_qt(row_text(m_jobs[row], from, m_scheduler.last_start(row)));
    const QString failure = failure_mark_text(row);
    // A row with a failure mark gets it added to its tooltip and is flagged in the grid.
    if (!failure.isEmpty())
        tooltip += "\n" + failure;
    m_grid->describe_row(row, tooltip, !failure.isEmpty());
}

void MainWindow::describe_rows()
{
    for (int row = 0; row < job_count; ++row)
        describe_row(row);
    show_next_job();
}

void MainWindow::show_next_job()
{
    m_next_job->setText(to_qt(next_job_text(m_jobs, m_scheduler.first_unexamined(m_clock.now()))));
}

void MainWindow::row_edited(int row)
{
    describe_row(row);
    show_next_job();
}

void MainWindow::tick()
{
    const bool display_on = m_clock_shown->isChecked();
    TickReport report = m_scheduler.scheduler_tick(m_jobs, display_on);
    if (display_on)
        m_clock_display->setText(to_qt(report.clock));
    // Polled on every tick, not only on examined minutes, so an ended run is seen within a second.
    m_keeper.poll();
    after_runs();
    if (report.examined) {
        describe_rows();
        // The minutes examined are kept now and then, and at the end.
        const WallMinute now = wall_minute(m_clock.now());
        // Saves once 15 or more minutes have passed since the last save, or when the clock went
        // back before it: after a save at minute 100, a tick at 115 saves, one at 114 does not,
        // and one at 90 saves.
        if (now - m_state_saved_at >= 15 || now < m_state_saved_at)
            save_run_state(true);
    }
}

void MainWindow::report_unread_file()
{
    common::show_message(this,
        QString(
            "%1 could not be read (%2).\r\nThe jobs start empty, and tobrin will not write over the file unless you say so.")
            .arg(QDir::current().absoluteFilePath(settings_file), to_qt(m_unread_file.value_or(""))),
        "tobrin", common::MessageButtons::Ok, common::MessageIcon::Stop);
}

MainWindow::SaveResult MainWindow::save_table(bool ending)
{
    const QString path = QDir::current().absoluteFilePath(settings_file);
    std::error_code error;
    // The question comes only while the startup read had failed and something still stands under
    // that name; once the file is gone, the save goes ahead.
    if (m_unread_file
        && std::filesystem::symlink_status(settings_file, error).type()
            != std::filesystem::file_type::not_found) {
        const QString question = QString(
            "%1 could not be read when tobrin started (%2), so the jobs shown are not the ones it holds.\r\nWrite the jobs shown over it?")
                                     .arg(path, to_qt(*m_unread_file));
        // On the way out, No ends without writing and Cancel keeps tobrin running; otherwise only
        // Yes and No are offered.
        const auto answer = ending
            ? common::show_message(this, question + "\r\nNo ends tobrin and leaves the file as it is.",
                "tobrin", common::MessageButtons::YesNoCancel, common::MessageIcon::Question)
            : common::show_message(
                this, question, "tobrin", common::MessageButtons::YesNo, common::MessageIcon::Question);
        // Declined lets an ending go on without a write, while Failed holds it back.
        if (answer == common::MessageResult::No)
            return SaveResult::Declined;
        if (answer != common::MessageResult::Yes)
            return SaveResult::Failed;
    }
    const common::SaveOutcome saved = save_jobs(m_jobs);
    if (saved.ok()) {
        // After a write the file holds what is shown, so later saves no longer ask.
        m_unread_file.reset();
        return SaveResult::Saved;
    }
    // The file sits in the folder the program was started in, which the user may not know.
    const QString failure = to_qt(common::with_system_reason("The jobs could not be saved in "
            + common::to_text(path) + ", so the file keeps what it held before.",
        saved.reason));
    if (!ending) {
        common::show_message(this,
            failure + "\r\nCheck that the file and its folder can be written, then save again.", "tobrin",
            common::MessageButtons::Ok, common::MessageIcon::Stop);
        return SaveResult::Failed;
    }
    const auto answer = common::show_message(this,
        failure + "\r\nQuit without saving, or cancel to go back to tobrin and its jobs.", "tobrin",
        common::MessageButtons::QuitCancel, common::MessageIcon::Stop);
    // Quit ends without the jobs saved; Cancel, or any other answer, keeps tobrin open.
    return answer == common::MessageResult::Quit ? SaveResult::Declined : SaveResult::Failed;
}

void MainWindow::save_clicked() { save_table(false); }

bool MainWindow::may_end()
{
    auto answer = common::show_message(
        this, exit_warning_text, "WARNING", common::MessageButtons::YesNo, common::MessageIcon::Question);
    // Both steps must pass: a No to the warning or a Failed save keeps the program running.
    return answer == common::MessageResult::Yes && save_table(true) != SaveResult::Failed;
}

void MainWindow::exit_clicked()
{
    if (!may_end())
        return;
    // Set before close() so that closeEvent neither hides to the tray nor asks again.
    m_ending = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_tray != nullptr && !m_ending) {
        // With a tray, closing the window leaves the jobs running.
        event->ignore();
        hide();
        if (!m_tray_told) {
            m_tray_told = true;
            m_tray->showMessage("tobrin",
                "tobrin keeps running in the tray and starts its jobs on time. Choose Exit in its menu to end it.");
        }
        return;
    }
    // A close without the tray still warns and saves, while a close that follows Exit has already
    // asked.
    if (!m_ending && !may_end()) {
        event->ignore();
        return;
    }
    m_ending = true;
    // Stopped before the final save, so no tick runs after the state is written.
    m_tick_timer->stop();
    save_run_state(true);
    // The program ends with this window, whatever else is showing.
    if (m_history_window)
        m_history_window->close();
    if (m_help_window)
        m_help_window->close();
    m_grid->hide_file_browser();
    event->accept();
    if (m_tray != nullptr) {
        m_tray->hide();
        // With the tray the program does not end with its last window.
        QCoreApplication::quit();
    }
}

void MainWindow::clock_shown_toggled(bool ticked)
{
    // tick writes the clock only while the item is ticked, so the last time shown is cleared here
    // rather than left standing.
    if (!ticked)
        m_clock_display->clear();
}

void MainWindow::show_help()
{
    // A window of its own beside this one, with no parent to keep it above
    // this window; it ends with this window.
    common::show_window(m_help_window, [] {
        auto* window = new HelpWindow;
        window->setObjectName("Form1");
        return window;
    });
}

void MainWindow::show_about()
{
    common::show_window(m_about_box, [this] {
        // Parented to this window, unlike the help window.
        auto* box = new AboutWindow(this);
        box->setObjectName("AboutBox");
        return box;
    });
}

} // namespace tobrin
