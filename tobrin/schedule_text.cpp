/*
 * Turns the scheduler's view of the job table into the texts shown for rows and for the next job.
 * next_run_text and last_start_text each describe one side of a row, and row_text joins them.
 * next_job scans all rows for the earliest due minute, which next_job_text then puts into words.
 * Every next time comes from next_run, so these texts look no further than its week.
 */
#include "tobrin/schedule_text.h"

#include <cstdio>

namespace tobrin {

std::string day_and_time(const common::DateTime& time)
{
    static const char* const days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    char text[96];
    // weekday counts Sunday as 1, so subtracting one indexes the days array from zero; the buffer
    // is far larger than the fixed-width result.
    std::snprintf(text, sizeof text, "%s %02d/%02d/%04d at %02d:%02d", days[common::weekday(time) - 1],
        time.day, time.month, time.year, time.hour, time.minute);
    return text;
}

std::string next_run_text(const Job& job, const std::optional<common::DateTime>& next)
{
    if (next)
        return "Next run: " + day_and_time(*next)
            + (job.command.empty() ? ", with no program, so it will fail." : ".");
    // With no next run, the reasons are tried in the order next_run rules a row out; the last text
    // is reached only when the time matches some minute but no day passes.
    if (!may_run(job))
        return "Never runs: its run flag is N.";
    if (job.time.empty())
        return "Never runs: it has no time.";
    if (!check_time(job.time.bytes()).ok())
        return "Never runs: its time never matches.";
    return "Never runs: its days hold no day from 1 (Sunday) to 7 (Saturday).";
}

std::string last_start_text(const std::optional<StartRecord>& start)
{
    if (!start)
        return "Not started since tobrin started.";
    return "Last start: " + day_and_time(start->due)
        + (start->started ? ", started." : ", failed: the program could not be started (see tobrin.log).");
}

std::string row_text(const Job& job, const common::DateTime& from, const std::optional<StartRecord>& start)
{
    if (job.command.empty() && job.time.empty())
        return "A free row: a program and a time make it a job.";
    return next_run_text(job, next_run(job, from)) + "\n" + last_start_text(start);
}

std::optional<NextJob> next_job(const JobTable& jobs, const common::DateTime& from)
{
    std::optional<NextJob> first;
    for (int row = 0; row < job_count; ++row) {
        if (jobs[row].command.empty())
            continue;
        const std::optional<common::DateTime> next = next_run(jobs[row], from);
        if (!next)
            continue;
        // An equal minute adds to the count of the row already held, so the lowest row stays
        // first; only a strictly earlier minute replaces it and resets the count to zero.
        if (first && wall_minute(*next) == wall_minute(first->when))
            ++first->together;
        else if (!first || wall_minute(*next) < wall_minute(first->when))
            first = NextJob { row, *next, 0 };
    }
    return first;
}

std::string next_job_text(const JobTable& jobs, const common::DateTime& from)
{
    const std::optional<NextJob> next = next_job(jobs, from);
    if (!next)
        return "No job is due in the coming week.";
    // Rows are shown counted from one, so row index 0 reads "row 1".
    std::string text = "Next job: row " + std::to_string(next->row + 1) + ", " + day_and_time(next->when);
    if (next->together > 0)
        text += " (and " + std::to_string(next->together) + " more then)";
    return text + ": " + jobs[next->row].command.shown();
}

} // namespace tobrin
