/*
 * Tests RunKeeper driven by Scheduler ticks on a FixedClock, with a FakeRunner that records
 * launches, refuses chosen commands and ends the running runs on end_all. The cases cover due
 * times missed while tobrin was closed and caught up later, with state saved and reloaded between
 * sessions in a temporary current folder. They also cover a row still running being skipped or
 * started again, and failures handed out once through take_failures. Finally they cover per-row
 * histories capped at runs_kept, whose dropped runs lose their files only after they end, and the
 * output folder named under the state home.
 */
#include "tobrin/run_keeper.h"

#include "common/testing/files.h"
#include "tobrin/tests/current_folder.h"
#include "tobrin/tests/environment_variable.h"
#include "tobrin/tests/fake_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

using namespace tobrin;
using common::DateTime;
using common::FixedClock;
using common::test_support::put_bytes;
using tobrin::test_support::EnvironmentVariable;
using tobrin::test_support::FakeRunner;
using tobrin::test_support::TemporaryCurrentFolder;

namespace {

// 24/12/2001 is a Monday.
DateTime day(int day, int hour, int minute) { return { 2001, 12, 23 + day, hour, minute, 0 }; }

// Row 0 runs "backup --all" at 09:00; its empty days field means every day.
JobTable daily_at_nine()
{
    JobTable jobs;
    jobs[0] = { "backup --all", "09:00", "Y", "Min", "" };
    return jobs;
}

struct Session {
    DateTime start;
    DateTime quit;
};

// One run of tobrin from start to quit, on the state the last one saved:
// the tick at start, and one at quit (each within three hours of the last).
// The command lines launched.
std::vector<std::string> run_session(const JobTable& jobs, const Session& session, const RowOptions* options)
{
    // Each session builds a new keeper, scheduler and runner. Only the state file in the current
    // folder carries over what earlier sessions did, and the launches returned belong to this
    // session alone.
    FixedClock clock(session.start);
    FakeRunner runner;
    RunKeeper keeper(clock, runner, "output");
    Scheduler scheduler(clock, keeper);
    StateTable state;
    const StateOutcome loaded = load_state(state);
    // Any outcome but Unreadable is accepted, since the first session of a case finds no saved
    // state.
    EXPECT_NE(loaded.failure, StateFailure::Unreadable) << loaded.message;
    keeper.adopt(state);
    // Options are set only in the first session; later sessions must get them back from the saved
    // state, which the test checks afterwards.
    if (options != nullptr)
        keeper.set_options(0, *options);
    // One tick at start and one at quit. Because they are under three hours apart, the minutes
    // between are examined: a session from 08:50 to 08:55 examines 08:50 to 08:55 and never 09:00.
    scheduler.scheduler_tick(jobs, false);
    clock.set(session.quit);
    scheduler.scheduler_tick(jobs, false);
    EXPECT_TRUE(save_state(keeper.state()).ok());
    return runner.launched();
}

struct CatchUpCase {
    const char* name;
    bool catch_up;
    std::vector<Session> sessions;
    size_t started_last; // starts in the last session
};

// In the first case, 09:00 of day 1 passes while tobrin is closed. The new scheduler's first tick
// examines only 10:00, and the keeper catches up the missed 09:00 once; a start at 10:05 does not
// repeat it. After a three-day gap, only the latest missed due time runs, 09:00 on day 4. A
// session that only goes back in time, or comes after the due time has already run, starts
// nothing.
TEST(CatchUp, AMissedDueTimeRunsOnceWhenTobrinStartsAgain)
{
    const CatchUpCase cases[] = {
        { "quit 08:55, start 10:00", true,
            { { day(1, 8, 50), day(1, 8, 55) }, { day(1, 10, 0), day(1, 10, 0) } }, 1 },
        { "start again 10:05", true,
            { { day(1, 8, 50), day(1, 8, 55) }, { day(1, 10, 0), day(1, 10, 0) },
                { day(1, 10, 5), day(1, 10, 5) } },
            0 },
        { "a three-day gap", true, { { day(1, 8, 50), day(1, 8, 55) }, { day(4, 10, 0), day(4, 10, 0) } },
            1 },
        { "catch-up off", false, { { day(1, 8, 50), day(1, 8, 55) }, { day(1, 10, 0), day(1, 10, 0) } }, 0 },
        { "back before the due time", true,
            { { day(1, 8, 50), day(1, 8, 55) }, { day(1, 8, 58), day(1, 8, 58) } }, 0 },
        { "the clock went back while closed", true,
            { { day(1, 8, 50), day(1, 8, 55) }, { day(1, 10, 0), day(1, 10, 0) },
                { day(1, 8, 30), day(1, 8, 50) }, { day(1, 10, 10), day(1, 10, 10) } },
            0 },
        { "back, then past a due time never run", true,
            { { day(1, 8, 50), day(1, 8, 55) }, { day(1, 7, 0), day(1, 7, 10) },
                { day(1, 10, 0), day(1, 10, 0) } },
            1 },
        { "back a day later at the due time", true,
            { { day(1, 8, 50), day(1, 8, 55) }, { day(2, 9, 0), day(2, 9, 0) } }, 1 },
        { "a due time that ran while open", true,
            { { day(1, 8, 50), day(1, 9, 30) }, { day(1, 10, 0), day(1, 10, 0) } }, 0 },
    };
    // Each case gets its own temporary folder, so its first session finds no state.
    for (const CatchUpCase& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryCurrentFolder folder;
        const RowOptions options { test.catch_up, false, false };
        std::vector<std::string> started;
        for (size_t index = 0; index < test.sessions.size(); ++index)
            started = run_session(daily_at_nine(), test.sessions[index], index == 0 ? &options : nullptr);
        EXPECT_EQ(started.size(), test.started_last);
        StateTable state;
        ASSERT_TRUE(load_state(state).ok());
        EXPECT_EQ(state.rows[0].options.catch_up, test.catch_up);
        if (test.started_last > 0) {
            const RunRecord& last = state.rows[0].runs.back();
            // At the due time itself the tick starts the row, and nothing is caught up.
            const bool at_due_time = test.sessions.back().start.hour == 9;
            EXPECT_EQ(last.trigger, at_due_time ? RunTrigger::Schedule : RunTrigger::CatchUp);
            // The due minute is the missed one on the day of the return: after the three-day gap
            // that is day 4 at 09:00, not day 1.
            EXPECT_EQ(date_time_of(last.due).hour, 9);
            EXPECT_EQ(date_time_of(last.due).day, test.sessions.back().start.day);
        }
    }
}

// The ticks come at 08:00 and 13:00. Five hours is three or more, so the minutes between are not
// examined one by one, and row 1's 10:00 passes without a run. Rows 0 and 2 have catch_up on, so
// each runs once; the hourly row runs for its latest missed minute, 12:30.
TEST(CatchUp, ASleepOfThreeHoursOrMoreCatchesUpOnlyTheRowsThatAskForIt)
{
    TemporaryCurrentFolder folder;
    FixedClock clock(day(1, 8, 0));
    FakeRunner runner;
    RunKeeper keeper(clock, runner, "output");
    Scheduler scheduler(clock, keeper);
    JobTable jobs = daily_at_nine();
    jobs[1] = { "report", "10:00", "Y", "Min", "" };
    jobs[2] = { "hourly", "xx:30", "Y", "Min", "" };
    // The first field of RowOptions is catch_up, as the catch-up cases set and read back.
    keeper.set_options(0, { true, false, false });
    keeper.set_options(2, { true, false, false });
    scheduler.scheduler_tick(jobs, false);
    clock.set(day(1, 13, 0));
    const TickReport report = scheduler.scheduler_tick(jobs, false);
    EXPECT_EQ(runner.launched(), (std::vector<std::string> { "backup --all", "hourly" }));
    EXPECT_EQ(report.started, (std::vector<int> { 0, 2 }));
    EXPECT_EQ(keeper.state().rows[2].runs.back().due, wall_minute(day(1, 12, 30)));
}

// previous_run gives the latest due minute strictly before the one given, looking back at most a
// week. A bad time, run flag N, or days with no digit from 1 to 7 give none.
TEST(CatchUp, PreviousRunLooksBackAtMostAWeek)
{
    const WallMinute monday_noon = wall_minute(day(1, 12, 0));
    EXPECT_EQ(previous_run({ "p", "09:00", "Y", "", "" }, monday_noon), wall_minute(day(1, 9, 0)));
    // The minute given does not count: 12:00 asked from Monday noon is Sunday's.
    EXPECT_EQ(previous_run({ "p", "12:00", "Y", "", "" }, monday_noon), wall_minute(day(0, 12, 0)));
    EXPECT_EQ(previous_run({ "p", "xx:15", "Y", "", "" }, monday_noon), wall_minute(day(1, 11, 15)));
    // Tuesday only: the Tuesday before.
    EXPECT_EQ(previous_run({ "p", "09:00", "Y", "", "3" }, monday_noon), wall_minute(day(-5, 9, 0)));
    // Monday 12:00 only, from Monday 12:00: a week back.
    EXPECT_EQ(previous_run({ "p", "12:00", "Y", "", "2" }, monday_noon), wall_minute(day(-6, 12, 0)));
    EXPECT_EQ(previous_run({ "p", "09:00", "N", "", "" }, monday_noon), std::nullopt);
    EXPECT_EQ(previous_run({ "p", "9:00", "Y", "", "" }, monday_noon), std::nullopt);
    EXPECT_EQ(previous_run({ "p", "09:00", "Y", "", "8" }, monday_noon), std::nullopt);
}

// Members are built in the order declared: the temporary folder, the clock at Monday 10:00, the
// runner, and then the keeper and scheduler that refer to them.
class RunKeeperTest : public ::testing::Test {
protected:
    // Moves the clock to Monday at the given time and ticks with the display off.
    TickReport tick_at(int hour, int minute)
    {
        m_clock.set(day(1, hour, minute));
        return m_scheduler.scheduler_tick(m_jobs, false);
    }
    // One status per history record of the row, oldest first.
    std::vector<RunStatus> statuses(int row) const
    {
        std::vector<RunStatus> result;
        for (const RunRecord& run : m_keeper.state().rows[row].runs)
            result.push_back(run.status);
        return result;
    }

    TemporaryCurrentFolder m_folder;
    FixedClock m_clock { day(1, 10, 0) };
    FakeRunner m_runner;
    RunKeeper m_keeper { m_clock, m_runner, "output" };
    Scheduler m_scheduler { m_clock, m_keeper };
    JobTable m_jobs;
};

// With the second RowOptions field on, the ticks from 11:00 to 13:00 launch nothing. Each one
// reports row 3 skipped and adds a Skipped record behind the Running one. Once the run ends with
// status 0, the 14:00 tick starts the row again, the first record reads Exited, and no failure is
// queued.
TEST_F(RunKeeperTest, AnHourlyJobStillRunningIsSkippedUntilItEnds)
{
    m_jobs[3] = { "sleep 5400", "xx:00", "Y", "Min", "" };
    m_keeper.set_options(3, { false, true, false });
    EXPECT_EQ(tick_at(10, 0).started, std::vector<int> { 3 });
    for (int hour : { 11, 12, 13 }) {
        const TickReport report = tick_at(hour, 0);
        EXPECT_TRUE(report.started.empty());
        EXPECT_EQ(report.skipped, std::vector<int> { 3 });
    }
    EXPECT_EQ(m_runner.launched().size(), 1u);
    EXPECT_EQ(statuses(3),
        (std::vector<RunStatus> {
            RunStatus::Running, RunStatus::Skipped, RunStatus::Skipped, RunStatus::Skipped }));
    m_runner.end_all({ RunStatus::Exited, 0, 5400000, 0, "" });
    EXPECT_EQ(tick_at(14, 0).started, std::vector<int> { 3 });
    EXPECT_EQ(statuses(3).front(), RunStatus::Exited);
    EXPECT_TRUE(m_keeper.take_failures().empty());
}

// With skipping off, each hour launches another copy while the earlier ones still run, which
// leaves three Running records.
TEST_F(RunKeeperTest, WithoutSkipARunStartsOnTopOfTheOneBefore)
{
    m_jobs[3] = { "sleep 5400", "xx:00", "Y", "Min", "" };
    for (int hour : { 10, 11, 12 })
        EXPECT_EQ(tick_at(hour, 0).started, std::vector<int> { 3 });
    EXPECT_EQ(statuses(3), std::vector<RunStatus>(3, RunStatus::Running));
}

TEST_F(RunKeeperTest, FailuresAreTakenOnceEachAndRunNowIgnoresTheTime)
{
    m_jobs[0] = { "missing", "10:00", "Y", "Min", "" };
    m_jobs[1] = { "works", "10:00", "Y", "Min", "" };
    m_jobs[2] = { "fails", "22:00", "N", "Min", "" };
    m_runner.refuse("missing");
    // Row 0's command is refused, so it fails during the tick, is logged with its due minute
    // 10:00, and is queued as a NotStarted failure.
    const TickReport report = tick_at(10, 0);
    EXPECT_EQ(report.failed, std::vector<int> { 0 });
    EXPECT_EQ(report.started, std::vector<int> { 1 });
    EXPECT_EQ(common::test_support::bytes_of("tobrin.log"), "Error: 10:00  :  missing\r\n");
    // run_now starts row 2 even though its run flag is N and its time is hours away. It marks the
    // record RunNow and leaves last_start empty.
    EXPECT_EQ(m_keeper.run_now(2, m_jobs[2]), StartResult::Started);
    EXPECT_EQ(m_keeper.state().rows[2].runs.back().trigger, RunTrigger::RunNow);
    EXPECT_FALSE(m_keeper.state().rows[2].last_start.has_value());

    // The NotStarted failure is handed out here and not again.
    std::vector<RowRun> failures = m_keeper.take_failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].row, 0);
    EXPECT_EQ(failures[0].run.status, RunStatus::NotStarted);
    EXPECT_EQ(failures[0].run.reason, "No program was found.");

    // Ending both running runs by signal 9 turns rows 1 and 2 into failures, which are handed out
    // in row order once poll has seen them. A second poll finds nothing new, so each failure is
    // taken only once.
    m_runner.end_all({ RunStatus::Signalled, 9, 20, 0, "" });
    m_keeper.poll();
    failures = m_keeper.take_failures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].row, 1);
    EXPECT_EQ(failures[1].row, 2);
    EXPECT_EQ(failures[1].run.value, 9);
    m_keeper.poll();
    EXPECT_TRUE(m_keeper.take_failures().empty());
    EXPECT_FALSE(m_keeper.is_running(1));
}

// 105 runs of row 5, each ended and polled, get ids 1 to 105. The history keeps runs_kept of them,
// ids 6 to 105, and drops 1 to 5. The extra run on row 6 goes into row 6's own history and leaves
// row 5's untouched.
TEST_F(RunKeeperTest, EachRowKeepsItsLastHundredRunsAndTheirFilesOnly)
{
    m_jobs[5] = { "often", "xx:00", "Y", "Min", "" };
    std::filesystem::create_directory("output");
    for (int run = 0; run < 105; ++run) {
        ASSERT_EQ(m_keeper.run_now(5, m_jobs[5]), StartResult::Started);
        put_bytes(m_keeper.files_of(m_keeper.state().rows[5].runs.back().id).output, "x");
        m_runner.end_all({ RunStatus::Exited, 0, 10, 1, "" });
        m_keeper.poll();
    }
    m_keeper.run_now(6, m_jobs[5]);
    const auto& runs = m_keeper.state().rows[5].runs;
    ASSERT_EQ(runs.size(), runs_kept);
    EXPECT_EQ(runs.front().id, 6u);
    EXPECT_EQ(runs.back().id, 105u);
    EXPECT_EQ(m_keeper.state().rows[6].runs.size(), 1u);
    // The files of dropped runs stay on disk until remove_dropped_files is called.
    EXPECT_TRUE(std::filesystem::exists(m_keeper.files_of(1).output));
    m_keeper.remove_dropped_files();
    for (std::uint64_t id = 1; id <= 5; ++id)
        EXPECT_FALSE(std::filesystem::exists(m_keeper.files_of(id).output)) << id;
    EXPECT_TRUE(std::filesystem::exists(m_keeper.files_of(6).output));
    // output_tail reads the output of run 6, the oldest run kept.
    EXPECT_EQ(m_keeper.output_tail(6), "x");
}

// runs_kept plus one run_now calls, with none ended, push run 1 out of the history while it is
// still running. remove_dropped_files keeps its file at that point and deletes it only after the
// run has ended and poll has seen it.
TEST_F(RunKeeperTest, ARunThatLeavesTheHistoryStillRunningKeepsItsFilesUntilItEnds)
{
    m_jobs[5] = { "often", "xx:00", "Y", "Min", "" };
    std::filesystem::create_directory("output");
    for (size_t run = 0; run <= runs_kept; ++run) {
        ASSERT_EQ(m_keeper.run_now(5, m_jobs[5]), StartResult::Started);
        put_bytes(m_keeper.files_of(m_keeper.state().rows[5].runs.back().id).output, "x");
    }
    EXPECT_EQ(m_keeper.state().rows[5].runs.front().id, 2u);
    m_keeper.poll();
    m_keeper.remove_dropped_files();
    EXPECT_TRUE(std::filesystem::exists(m_keeper.files_of(1).output));
    m_runner.end_all({ RunStatus::Exited, 0, 10, 1, "" });
    m_keeper.poll();
    m_keeper.remove_dropped_files();
    EXPECT_FALSE(std::filesystem::exists(m_keeper.files_of(1).output));
    EXPECT_TRUE(std::filesystem::exists(m_keeper.files_of(2).output));
    EXPECT_FALSE(m_keeper.is_running(5));
    // After the end, run 2, the oldest record kept, reads Exited.
    EXPECT_EQ(m_keeper.state().rows[5].runs.front().status, RunStatus::Exited);
}

// The folder is the state home, then tobrin, then the last part of the path, a dash and a suffix.
// The suffix differs between paths and stays the same for the same path. The root gets "jobs" as
// its name, blanks and the characters * and ? become underscores, and a trailing slash is ignored.
// A relative XDG_STATE_HOME is not used; .local/state under HOME is taken instead.
TEST(OutputFolder, EachJobsFolderHasItsOwnUnderTheStateHome)
{
    EnvironmentVariable state_home("XDG_STATE_HOME", "/state/home");
    EnvironmentVariable home("HOME", "/home/ann");
    setenv("XDG_STATE_HOME", "/state/home", 1);
    const std::string jobs = output_folder_for("/home/ann/jobs");
    EXPECT_TRUE(jobs.starts_with("/state/home/tobrin/jobs-")) << jobs;
    EXPECT_NE(output_folder_for("/srv/jobs"), jobs);
    EXPECT_EQ(output_folder_for("/home/ann/jobs"), jobs);
    EXPECT_TRUE(output_folder_for("/").starts_with("/state/home/tobrin/jobs-"));
    EXPECT_TRUE(output_folder_for("/x/a b*?/").starts_with("/state/home/tobrin/a_b__-"));
    setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_TRUE(output_folder_for("/home/ann/jobs").starts_with("/home/ann/.local/state/tobrin/jobs-"));
}

} // namespace
