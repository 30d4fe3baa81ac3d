// The real runner on real programs: what a run records and keeps.
#include "tobrin/job_runner.h"
#include "tobrin/run_keeper.h"

#include "common/testing/files.h"
#include "tobrin/tests/current_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace tobrin;
using common::DateTime;
using common::FixedClock;
using common::test_support::bytes_of;
using common::test_support::put_bytes;
using tobrin::test_support::TemporaryCurrentFolder;

namespace {

DateTime monday(int hour, int minute) { return { 2001, 12, 24, hour, minute, 0 }; }

class JobRunnerTest : public ::testing::Test {
protected:
    // Polls until the row's last run has ended, for at most 20 seconds.
    const RunRecord& wait_for_end(RunKeeper& keeper, int row)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (keeper.is_running(row) && std::chrono::steady_clock::now() < give_up) {
            keeper.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(keeper.is_running(row));
        return keeper.state().rows[row].runs.back();
    }
    StartResult run(int row, const std::string& command)
    {
        m_jobs[row].command = common::ByteText(command);
        m_jobs[row].time = common::ByteText("xx:00");
        return m_keeper.run_now(row, m_jobs[row]);
    }

    TemporaryCurrentFolder m_folder;
    FixedClock m_clock { monday(10, 0) };
    WatchedRunner m_runner { "/nonexistent" };
    RunKeeper m_keeper { m_clock, m_runner, m_folder.file("output/runs") };
    JobTable m_jobs;
};

TEST_F(JobRunnerTest, ARunRecordsItsStatusDurationAndOutput)
{
    ASSERT_EQ(run(0, "sh -c \"echo hi; echo oops >&2; sleep 0.2; exit 3\""), StartResult::Started);
    const RunRecord& ended = wait_for_end(m_keeper, 0);
    EXPECT_EQ(ended.status, RunStatus::Exited);
    EXPECT_EQ(ended.value, 3);
    EXPECT_GE(ended.duration_ms, 200);
    EXPECT_LT(ended.duration_ms, 20000);
    EXPECT_EQ(ended.output_bytes, 8u);
    EXPECT_EQ(m_keeper.output_tail(ended.id), "hi\noops\n");
    EXPECT_EQ(m_keeper.output_tail(ended.id, 5), "oops\n");
    EXPECT_TRUE(is_failure(ended));
    ASSERT_EQ(m_keeper.take_failures().size(), 1u);
    EXPECT_EQ(
        std::filesystem::status(m_folder.file("output/runs")).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);

    // What the state file keeps, and the output file, survive a restart.
    ASSERT_TRUE(save_state(m_keeper.state()).ok());
    StateTable loaded;
    ASSERT_TRUE(load_state(loaded).ok());
    RunKeeper again(m_clock, m_runner, m_folder.file("output/runs"));
    again.adopt(loaded);
    EXPECT_EQ(again.state().rows[0].runs.back(), ended);
    EXPECT_EQ(again.output_tail(ended.id), "hi\noops\n");
}

TEST_F(JobRunnerTest, AProgramThatCannotRunIsRecordedAsNotStarted)
{
    put_bytes("not-executable", "#!/bin/sh\n");
    struct Case {
        const char* command;
        const char* says;
    };
    const Case cases[] = {
        { "no-such-program-anywhere --x", "No program \"no-such-program-anywhere\" was found" },
        { "./not-executable", "No program \"./not-executable\"" },
        { "", "empty" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        EXPECT_EQ(run(1, test.command), StartResult::Failed);
        const RunRecord& run = m_keeper.state().rows[1].runs.back();
        EXPECT_EQ(run.status, RunStatus::NotStarted);
        EXPECT_NE(run.reason.find(test.says), std::string::npos) << run.reason;
        EXPECT_FALSE(m_keeper.is_running(1));
        EXPECT_FALSE(std::filesystem::exists(m_keeper.files_of(run.id).output));
    }
}

TEST_F(JobRunnerTest, ASignalEndsTheRunAndItsInputIsEmpty)
{
    ASSERT_EQ(run(2, "sh -c \"cat; kill -TERM $$\""), StartResult::Started);
    const RunRecord& ended = wait_for_end(m_keeper, 2);
    EXPECT_EQ(ended.status, RunStatus::Signalled);
    EXPECT_EQ(ended.value, 15);
    EXPECT_EQ(m_keeper.output_tail(ended.id), "");
}

TEST_F(JobRunnerTest, AProgramLeftInTheBackgroundDoesNotKeepTheRunGoing)
{
    ASSERT_EQ(run(3, "sh -c \"sleep 3 & echo started\""), StartResult::Started);
    const RunRecord& ended = wait_for_end(m_keeper, 3);
    EXPECT_EQ(ended.status, RunStatus::Exited);
    EXPECT_LT(ended.duration_ms, 20000);
    EXPECT_EQ(m_keeper.output_tail(ended.id), "started\n");
}

TEST_F(JobRunnerTest, OutputBeyondItsLimitKeepsTheStartAndTheEnd)
{
    // 3 MB of numbered lines, then a last line.
    ASSERT_EQ(run(4, "sh -c \"seq 1 400000; echo the-end\""), StartResult::Started);
    const RunRecord& ended = wait_for_end(m_keeper, 4);
    ASSERT_EQ(ended.status, RunStatus::Exited);
    EXPECT_GT(ended.output_bytes, 2u * output_kept);
    const std::string kept = bytes_of(m_keeper.files_of(ended.id).output);
    EXPECT_LE(kept.size(), output_kept);
    EXPECT_GT(kept.size(), output_kept - 200);
    EXPECT_TRUE(kept.starts_with("1\n2\n3\n"));
    EXPECT_TRUE(kept.ends_with("399999\n400000\nthe-end\n"));
    EXPECT_NE(kept.find(" bytes left out ...]\n"), std::string::npos);
    EXPECT_TRUE(m_keeper.output_tail(ended.id).ends_with("the-end\n"));
}

TEST_F(JobRunnerTest, AnHourlyJobLongerThanAnHourIsSkippedWhileItRuns)
{
    Scheduler scheduler(m_clock, m_keeper);
    m_jobs[5] = { "sh -c \"while [ ! -e stop ]; do sleep 0.05; done\"", "xx:00", "Y", "Min", "" };
    m_keeper.set_options(5, { false, true, false });
    for (int hour : { 10, 11, 12 }) {
        m_clock.set(monday(hour, 0));
        scheduler.scheduler_tick(m_jobs, false);
    }
    const auto& runs = m_keeper.state().rows[5].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].status, RunStatus::Running);
    EXPECT_EQ(runs[1].status, RunStatus::Skipped);
    EXPECT_EQ(runs[2].status, RunStatus::Skipped);
    put_bytes("stop", "");
    wait_for_end(m_keeper, 5);
    EXPECT_EQ(runs[0].status, RunStatus::Exited);
    EXPECT_EQ(runs[0].value, 0);
    m_clock.set(monday(13, 0));
    scheduler.scheduler_tick(m_jobs, false);
    EXPECT_EQ(runs.back().status, RunStatus::Running);
    wait_for_end(m_keeper, 5);
}

TEST_F(JobRunnerTest, TheWatcherAndTheJobKeepNoneOfTobrinsDescriptors)
{
    // As tobrin's folder lock is: open, and not closed on exec.
    const int held = open("tobrin.lock", O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(run(6, "sh -c \"ls -l /proc/self/fd/; while [ ! -e stop ]; do sleep 0.05; done\""),
        StartResult::Started);
    const int watcher = m_keeper.state().rows[6].runs.back().pid;
    std::vector<std::string> watcher_holds;
    for (const auto& entry :
        std::filesystem::directory_iterator("/proc/" + std::to_string(watcher) + "/fd")) {
        std::error_code error;
        watcher_holds.push_back(std::filesystem::read_symlink(entry.path(), error).string());
    }
    put_bytes("stop", "");
    const RunRecord& ended = wait_for_end(m_keeper, 6);
    close(held);
    EXPECT_EQ(std::count(watcher_holds.begin(), watcher_holds.end(),
                  std::filesystem::current_path() / "tobrin.lock"),
        0);
    // Its standard ones, its output, the job's output and the job itself.
    EXPECT_LE(watcher_holds.size(), 7u);
    const std::string listing = m_keeper.output_tail(ended.id);
    EXPECT_EQ(listing.find("tobrin.lock"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" 0 -> /dev/null"), std::string::npos) << listing;
}

TEST(EndLine, OnlyAWholeStatusLineIsRead)
{
    EXPECT_EQ(parse_end_line("exit 3 1250 17\n"), (RunEnd { RunStatus::Exited, 3, 1250, 17, "" }));
    EXPECT_EQ(parse_end_line("signal 9 5 0"), (RunEnd { RunStatus::Signalled, 9, 5, 0, "" }));
    for (const char* bad : { "", "exit", "exit 3 1250", "exit 3 1250 17 9", "exit -3 1 1", "exit 300 1 1",
             "quit 3 1 1", "exit 3  1 1" })
        EXPECT_EQ(parse_end_line(bad), std::nullopt) << bad;
}

} // namespace
