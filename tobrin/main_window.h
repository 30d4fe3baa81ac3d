// tobrinmain: the scheduler's main window: the clock, the ten-row job grid with its
// column help, the line naming the next job, the menus and Timer1, which
// ticks the scheduler every second for as long as the window lives. The grid
// mirrors the job table the engine loads, saves and scans; the clock and the
// program starter come from outside.
#pragma once

#include "tobrin/job_table.h"
#include "tobrin/scheduler.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QTimer;
class QValidator;

namespace tobrin {

class AboutWindow;
class FileBrowserWindow;
class HelpWindow;

// The program's icon and the picture in the window's corner: a clock face.
QPixmap clock_picture(int size);

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const common::Clock& clock, common::ProgramStarter& starter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The handler of Timer1: one scheduler tick.
    void timer1_timer();
    const JobTable& jobs() const { return m_jobs; }
    // What the line under the grid says.
    QString next_job_text() const;

protected:
    void closeEvent(QCloseEvent* event) override;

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
    Scheduler m_scheduler;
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
