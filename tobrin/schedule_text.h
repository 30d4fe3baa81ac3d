// What the main window says of the schedule, as texts: when a row runs next
// or why it never does, how its last start went, and which job runs next.
// The rows' tooltips and the line under the grid show them; the tray's Run
// Now starts the job named there. No Qt.
#pragma once

#include "tobrin/scheduler.h"

#include <optional>
#include <string>

namespace tobrin {

// "Mon 24/12/2001 at 14:45"
std::string day_and_time(const common::DateTime& time);

// When a row runs next (next, as next_run gives it), or why it never does.
std::string next_run_text(const Job& job, const std::optional<common::DateTime>& next);

// How the row's last start in this run of tobrin went.
std::string last_start_text(const std::optional<StartRecord>& start);

// A row's tooltip: its next run and last start, seen from `from`, or that
// the row is free.
std::string row_text(const Job& job, const common::DateTime& from, const std::optional<StartRecord>& start);

// The job that runs first from `from` on, within a week: the lowest row
// among those due at that minute, and how many more are due with it. A row
// with no program is no job.
struct NextJob {
    int row { 0 };
    common::DateTime when;
    int together { 0 };
};
std::optional<NextJob> next_job(const JobTable& jobs, const common::DateTime& from);

// The line under the grid: the next job, its row, time and program.
std::string next_job_text(const JobTable& jobs, const common::DateTime& from);

} // namespace tobrin
