// The five columns of the job grid, one row each, left to right as the user
// sees and tabs through them: the names of the boxes and the heading, the
// heading's caption and help, the field of a job the column shows, where the
// file keeps it and what a click does. The file order, the grid and its
// handlers all read this table. No Qt; drawing the grid is left to the window.
#pragma once

#include "tobrin/job_table.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tobrin {

// What a click (or Space, for a toggle) on a box of the column does.
enum class ColumnEdit {
    Browse, // typed; a double click, F4 or Alt+Down opens the file browser
    EmptyIfFree, // typed; a click on a free row empties it
    ToggleRun, // a click or Space toggles the run flag (toggle_run)
    ToggleStyle, // a click or Space toggles the style (toggle_style)
};

struct JobColumn {
    std::string_view control; // objectName stem of the boxes: "Text1" gives "Text1(0)" to "Text1(9)"
    std::string_view heading_control; // objectName of the heading
    std::string_view heading; // the heading's caption; a box's accessible name is it and the row number
    std::string_view help; // what a click on the heading, or F1 in a box, shows
    common::ByteText Job::*field;
    int file_position; // where a job's line for it sits in tobrin.ini, 0 to 4
    ColumnEdit edit;
    int width; // the boxes' width in pixels; 0 for the one that takes the room left
};

inline constexpr std::array<JobColumn, fields_per_job> job_columns { {
    { "Text1", "Label4", "Path/Program options",
        "Enter the path & filename (including options) here.  To browse, double-click inside the box",
        &Job::command, 0, ColumnEdit::Browse, 0 },
    { "Text2", "Label5", "Time",
        "Enter the time the program should run in 24hr format (hh:mm).  To run every hour, use 'xx:mm' where mm is minutes",
        &Job::time, 1, ColumnEdit::EmptyIfFree, 56 },
    { "Text5", "Label9", "Days",
        "Days are numbered 1-7 (Sun-Sat respectively).  For every day leave blank, otherwise enter a sequence of digits (1-7) representing the days",
        &Job::days, 4, ColumnEdit::EmptyIfFree, 64 },
    { "Text4", "Label7", "Style",
        "The 'Style' is Min=Minimised or Norm=Normal.  Click on the text box to toggle from one to the other.",
        &Job::style, 3, ColumnEdit::ToggleStyle, 48 },
    { "Text3", "Label6", "Run",
        "A 'N' in this box will stop the application from running.  Click on the box to toggle from 'Y' to 'N'",
        &Job::run, 2, ColumnEdit::ToggleRun, 36 },
} };

// The fields of a job in the order tobrin.ini holds them.
constexpr std::array<common::ByteText Job::*, fields_per_job> file_order()
{
    std::array<common::ByteText Job::*, fields_per_job> order {};
    for (const JobColumn& column : job_columns)
        order[std::size_t(column.file_position)] = column.field;
    return order;
}

// Where the column that shows field stands, left to right.
constexpr std::size_t column_of(common::ByteText Job::*field)
{
    std::size_t at = 0;
    while (at < job_columns.size() && job_columns[at].field != field)
        ++at;
    return at;
}

// Each field has one column and each file position one field, so no field
// is lost or written twice.
static_assert([] {
    std::array<bool, fields_per_job> taken {};
    for (const JobColumn& column : job_columns) {
        if (column.file_position < 0 || column.file_position >= fields_per_job || taken[column.file_position]
            || &job_columns[column_of(column.field)] != &column)
            return false;
        taken[column.file_position] = true;
    }
    return true;
}());

// What a click on row's box of `column` does to the table: toggles a run
// flag or a style, or empties a free row's time or days.
void click_column(JobTable& jobs, int row, const JobColumn& column);

} // namespace tobrin
