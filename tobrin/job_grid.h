// The job grid of the main window: the "Scheduled Jobs" title, the column
// headings, and ten numbered rows of five boxes, all laid out and handled
// from the column table (job_columns.h). It edits the job table it is given
// and opens the file browser (Form2) for a row's command; what a row's
// tooltip says, and when, is left to the main window.
#pragma once

#include "tobrin/job_columns.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QValidator;

namespace tobrin {

class FileBrowserWindow;

class JobGrid final : public QWidget {
    Q_OBJECT
public:
    explicit JobGrid(JobTable& jobs, QWidget* parent = nullptr);

    // Shows the row's texts as the table holds them.
    void show_row(int row);
    // Gives the row's boxes and number the tooltip, shows the number in the
    // failure colour while `failed`, and marks a time that can never match.
    void describe_row(int row, const QString& tooltip, bool failed);
    // Hides the file browser if it is open; the program is ending.
    void hide_file_browser();

signals:
    // The user changed a box of the row, and the table with it.
    void row_edited(int row);
    // A box of the row took the focus.
    void row_focused(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The failure colour of the row's number and the mark of a time that can
    // never match, in the colours of the palette now.
    void mark_row(int row);
    QLabel* make_heading(const JobColumn& column);
    QLineEdit* make_box(int row, const JobColumn& column);
    FileBrowserWindow* file_browser();

    void show_column_help(const JobColumn& column);
    void box_clicked(int row, const JobColumn& column);
    void browse_for_program(int row);
    void program_chosen(const QString& path);

    JobTable& m_jobs;
    // Each row's boxes, left to right as job_columns lists them.
    std::array<std::array<QLineEdit*, fields_per_job>, job_count> m_boxes {};
    std::array<QLabel*, job_count> m_row_numbers {};
    std::array<QString, job_count> m_tooltips {};
    std::array<bool, job_count> m_failed {};
    QValidator* m_single_line { nullptr };
    int m_browse_row { 0 };
    FileBrowserWindow* m_file_browser {
        nullptr
    }; // made on first use, then hidden between uses, never closed
};

} // namespace tobrin
