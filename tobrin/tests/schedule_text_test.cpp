// What the main window says of the schedule: a row's tooltip (its next run
// or why it never runs, and its last start) and the line naming the next job.
#include "tobrin/schedule_text.h"

#include <gtest/gtest.h>

using namespace tobrin;
using common::DateTime;

namespace {

// 24/12/2001 is a Monday.
const DateTime monday_1430 { 2001, 12, 24, 14, 30, 0 };

// start is the row's last start record; it is empty when the row has not started since tobrin
// started.
struct RowCase {
    const char* name;
    Job job;
    std::optional<StartRecord> start;
    const char* text;
};

TEST(RowText, TellsTheNextRunOrWhyThereIsNoneAndTheLastStart)
{
    // A StartRecord holds the minute and whether the program was started.
    const StartRecord started { { 2001, 12, 24, 9, 5, 0 }, true };
    const StartRecord failed { { 2001, 12, 23, 23, 59, 0 }, false };
    // From Monday 14:30, the current minute still counts as due, and a time already passed today
    // moves to Tuesday. An hourly time on Saturdays only first falls at 00:07 that day. A failed
    // start points the reader to tobrin.log. A time with no program still gets a next run, with a
    // warning; only a row with neither is free. Only the run flag N stops a row, so an empty flag
    // runs.
    const RowCase cases[] = {
        { "a free row", { "", "", "Y", "Min", "" }, {}, "A free row: a program and a time make it a job." },
        { "due later today", { "p", "14:45", "Y", "", "" }, {},
            "Next run: Mon 24/12/2001 at 14:45.\nNot started since tobrin started." },
        { "the minute now is still due", { "p", "14:30", "Y", "", "" }, {},
            "Next run: Mon 24/12/2001 at 14:30.\nNot started since tobrin started." },
        { "past today runs tomorrow", { "p", "09:05", "", "", "" }, started,
            "Next run: Tue 25/12/2001 at 09:05.\nLast start: Mon 24/12/2001 at 09:05, started." },
        { "every hour, on a Saturday only", { "p", "xx:07", "Y", "", "7" }, failed,
            "Next run: Sat 29/12/2001 at 00:07.\nLast start: Sun 23/12/2001 at 23:59, failed: the program could not be started (see tobrin.log)." },
        { "a time with no program", { "", "15:00", "Y", "", "" }, {},
            "Next run: Mon 24/12/2001 at 15:00, with no program, so it will fail.\nNot started since tobrin started." },
        { "run flag N", { "p", "15:00", "N", "", "" }, {},
            "Never runs: its run flag is N.\nNot started since tobrin started." },
        { "no time", { "p", "", "Y", "", "" }, {},
            "Never runs: it has no time.\nNot started since tobrin started." },
        { "a time that never matches", { "p", "9:30", "Y", "", "" }, {},
            "Never runs: its time never matches.\nNot started since tobrin started." },
        { "days without a day", { "p", "09:30", "Y", "", "089" }, {},
            "Never runs: its days hold no day from 1 (Sunday) to 7 (Saturday).\nNot started since tobrin started." },
    };
    // The text must match exactly, line break included.
    for (const RowCase& c : cases)
        EXPECT_EQ(row_text(c.job, monday_1430, c.start), c.text) << c.name;
}

struct NextJobCase {
    const char* name;
    std::vector<Job> jobs; // rows from the first; the rest are free
    const char* text;
    int row; // -1 for none
};

// Row numbers in the text count from 1, while NextJob::row counts from 0.
TEST(NextJob, NamesTheEarliestRowWithAProgramAndHowManyRunWithIt)
{
    // In the "rows due together" case, x at 23:00 comes later, while a (xx:45), b and c (empty run
    // flag) are all due at 14:45, so row 2 is named with 2 more. A row with a time but no program
    // is passed over here, unlike in row_text. The Monday-only row, its 08:00 gone today, is next
    // due a week on. The command's byte is read as Latin-1 and shown in UTF-8.
    const NextJobCase cases[] = {
        { "no jobs", {}, "No job is due in the coming week.", -1 },
        { "only rows that never run",
            { { "p", "15:00", "N", "", "" }, { "q", "25:00", "Y", "", "" }, { "r", "", "Y", "", "" } },
            "No job is due in the coming week.", -1 },
        { "the earliest wins over the first row",
            { { "late", "16:00", "Y", "", "" }, { "soon", "14:31", "Y", "", "" } },
            "Next job: row 2, Mon 24/12/2001 at 14:31: soon", 1 },
        { "a time with no program is no job",
            { { "", "14:31", "Y", "", "" }, { "later", "14:40", "Y", "", "" } },
            "Next job: row 2, Mon 24/12/2001 at 14:40: later", 1 },
        { "rows due together: the first is named, the others counted",
            { { "x", "23:00", "Y", "", "" }, { "a", "xx:45", "Y", "", "" }, { "b", "14:45", "Y", "", "" },
                { "c", "14:45", "", "", "" } },
            "Next job: row 2, Mon 24/12/2001 at 14:45 (and 2 more then): a", 1 },
        { "a week ahead, across the new year",
            { { "weekly", "08:00", "Y", "", "2" }, { "", "", "", "", "" } },
            "Next job: row 1, Mon 31/12/2001 at 08:00: weekly", 0 },
        { "the command as the file gave it, in Latin-1",
            { { common::ByteText::from_bytes("caf\xE9"), "14:50", "Y", "", "" } },
            "Next job: row 1, Mon 24/12/2001 at 14:50: caf\xC3\xA9", 0 },
    };
    for (const NextJobCase& c : cases) {
        JobTable jobs;
        // Copies the case's rows to the front of the table; the remaining rows keep their default,
        // free state.
        std::copy(c.jobs.begin(), c.jobs.end(), jobs.begin());
        EXPECT_EQ(next_job_text(jobs, monday_1430), c.text) << c.name;
        // next_job must pick the same row that the text names, or none when the text says no job
        // is due.
        const std::optional<NextJob> next = next_job(jobs, monday_1430);
        EXPECT_EQ(next ? next->row : -1, c.row) << c.name;
    }
}

} // namespace
