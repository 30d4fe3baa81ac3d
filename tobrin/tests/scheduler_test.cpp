#include "scheduler.h"

#include "current_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace tobrin;
using common::DateTime;
using common::FixedClock;
using tobrin::test_support::bytes_of;
using tobrin::test_support::put_bytes;
using tobrin::test_support::TemporaryCurrentFolder;

namespace {

// Records what it is asked to start; commands in the broken set, and empty
// ones, cannot be started.
class RecordingStarter final : public common::ProgramStarter {
public:
    bool start_program(const std::string& command_line, int style) override
    {
        calls.emplace_back(command_line, style);
        return !command_line.empty() && !broken.contains(command_line);
    }
    std::vector<std::pair<std::string, int>> calls;
    std::set<std::string> broken;
};

// 24/12/2001 is a Monday (day 2), 29/12/2001 a Saturday, 23/12/2001 a Sunday.
DateTime monday(int hour, int minute, int second = 0) { return { 2001, 12, 24, hour, minute, second }; }
DateTime saturday(int hour, int minute) { return { 2001, 12, 29, hour, minute, 0 }; }
DateTime sunday(int hour, int minute) { return { 2001, 12, 23, hour, minute, 0 }; }

class SchedulerTest : public ::testing::Test {
protected:
    TickReport tick(bool display_on = true) { return m_scheduler.scheduler_tick(m_jobs, display_on); }

    TemporaryCurrentFolder m_folder;
    FixedClock m_clock { monday(14, 30, 40) };
    RecordingStarter m_starter;
    Scheduler m_scheduler { m_clock, m_starter };
    JobTable m_jobs;
};

struct DueCase {
    const char* name;
    DateTime now;
    Job job;
    bool due;
};

TEST(SchedulerDue, TimeDaysAndRunDecideWhetherARowStarts)
{
    const DueCase cases[] = {
        { "exact time", monday(14, 45), { "p", "14:45", "Y", "Min", "" }, true },
        { "other minute", monday(14, 45), { "p", "14:46", "Y", "Min", "" }, false },
        { "xx:45 every hour", monday(3, 45), { "p", "xx:45", "Y", "", "" }, true },
        { "xx:45 not at another minute", monday(3, 44), { "p", "xx:45", "Y", "", "" }, false },
        { "xx45 uses the last two characters", monday(23, 45), { "p", "xx45", "Y", "", "" }, true },
        { "xx:5 never", monday(14, 5), { "p", "xx:5", "Y", "", "" }, false },
        { "XX:45 is not an hourly time", monday(14, 45), { "p", "XX:45", "Y", "", "" }, false },
        { "9:30 lacks the leading zero", monday(9, 30), { "p", "9:30", "Y", "", "" }, false },
        { "09:30 due", monday(9, 30), { "p", "09:30", "Y", "", "" }, true },
        { "09:30 with a trailing space", monday(9, 30), { "p", "09:30 ", "Y", "", "" }, false },
        { "midnight", monday(0, 0), { "p", "00:00", "Y", "", "" }, true },
        { "23456 on Monday", monday(9, 30), { "p", "09:30", "Y", "", "23456" }, true },
        { "23456 not on Saturday", saturday(9, 30), { "p", "09:30", "Y", "", "23456" }, false },
        { "7 on Saturday", saturday(9, 30), { "p", "09:30", "Y", "", "7" }, true },
        { "7 not on Monday", monday(9, 30), { "p", "09:30", "Y", "", "7" }, false },
        { "1 on Sunday", sunday(9, 30), { "p", "09:30", "Y", "", "1" }, true },
        { "8 never", monday(9, 30), { "p", "09:30", "Y", "", "8" }, false },
        { "0 never", sunday(9, 30), { "p", "09:30", "Y", "", "0" }, false },
        { "Mon never", monday(9, 30), { "p", "09:30", "Y", "", "Mon" }, false },
        { "separators ignored", monday(9, 30), { "p", "09:30", "Y", "", "1,2" }, true },
        { "empty days every day", saturday(9, 30), { "p", "09:30", "Y", "", "" }, true },
        { "run N skipped", monday(9, 30), { "p", "09:30", "N", "", "" }, false },
        { "run empty runs", monday(9, 30), { "p", "09:30", "", "", "" }, true },
        { "run n (lower case) runs", monday(9, 30), { "p", "09:30", "n", "", "" }, true },
    };
    for (const auto& c : cases) {
        TemporaryCurrentFolder folder;
        FixedClock clock(c.now);
        RecordingStarter starter;
        Scheduler scheduler(clock, starter);
        JobTable jobs;
        jobs[6] = c.job;
        TickReport report = scheduler.scheduler_tick(jobs, true);
        EXPECT_TRUE(report.examined) << c.name;
        EXPECT_EQ(report.started, c.due ? std::vector<int> { 6 } : std::vector<int> {}) << c.name;
        EXPECT_EQ(starter.calls.size(), c.due ? 1u : 0u) << c.name;
    }
}

TEST_F(SchedulerTest, TheFirstTickExaminesTheCurrentMinuteOnce)
{
    m_jobs[0] = { "first", "14:30", "Y", "Min", "" };
    TickReport report = tick();
    EXPECT_EQ(report.clock, "14:30:40    24/12/2001");
    EXPECT_TRUE(report.examined);
    EXPECT_EQ(report.started, std::vector<int> { 0 });
    EXPECT_EQ(m_scheduler.last_minute(), "14:30");

    m_clock.set(monday(14, 30, 59));
    report = tick();
    EXPECT_EQ(report.clock, "14:30:59    24/12/2001");
    EXPECT_FALSE(report.examined);
    EXPECT_EQ(m_starter.calls.size(), 1u);
}

TEST_F(SchedulerTest, RowsDueTogetherStartInTableOrderWithTheirStyles)
{
    m_jobs[7] = { "seventh", "14:30", "Y", "Norm", "" };
    m_jobs[2] = { "second", "14:30", "Y", "Min", "" };
    m_jobs[4] = { "fourth", "14:30", "", "", "" };
    m_jobs[5] = { "fifth", "14:30", "Y", "min", "" };
    m_jobs[8] = { "eighth", "14:31", "Y", "Min", "" };
    TickReport report = tick();
    EXPECT_EQ(report.started, (std::vector<int> { 2, 4, 5, 7 }));
    using Call = std::pair<std::string, int>;
    EXPECT_EQ(m_starter.calls,
        (std::vector<Call> { { "second", common::style_minimized }, { "fourth", common::style_normal },
            { "fifth", common::style_normal }, { "seventh", common::style_normal } }));
}

TEST_F(SchedulerTest, OnlyTheLastMinuteIsRemembered)
{
    m_jobs[0] = { "at 14:30", "14:30", "Y", "Min", "" };
    m_jobs[1] = { "at 14:32", "14:32", "Y", "Min", "" };
    tick();
    m_clock.set(monday(14, 31, 0));
    tick();
    // The clock is set back: 14:30 runs again.
    m_clock.set(monday(14, 30, 5));
    EXPECT_EQ(tick().started, std::vector<int> { 0 });
    // The clock jumps past 14:32: that minute is never examined.
    m_clock.set(monday(14, 33, 0));
    EXPECT_TRUE(tick().started.empty());
    using Call = std::pair<std::string, int>;
    EXPECT_EQ(m_starter.calls,
        (std::vector<Call> {
            { "at 14:30", common::style_minimized }, { "at 14:30", common::style_minimized } }));
}

TEST_F(SchedulerTest, WithTheDisplayOffNoClockTextButJobsStillStart)
{
    m_jobs[9] = { "job", "14:30", "Y", "Min", "" };
    TickReport report = tick(false);
    EXPECT_EQ(report.clock, "");
    EXPECT_EQ(report.started, std::vector<int> { 9 });
}

TEST_F(SchedulerTest, AFailedStartIsLoggedAndTheLaterRowsStillStart)
{
    m_clock.set(monday(8, 0, 12));
    put_bytes("tobrin.log", "Error: 07:00  :  earlier\r\n");
    m_starter.broken = { "C:\\TOOLS\\SYNC.EXE /Q", "missing two" };
    m_jobs[1] = { "fine before", "08:00", "Y", "Min", "" };
    m_jobs[2] = { "C:\\TOOLS\\SYNC.EXE /Q", "08:00", "Y", "Min", "" };
    m_jobs[3] = { "fine after", "08:00", "Y", "Norm", "" };
    m_jobs[5] = { "missing two", "xx:00", "Y", "Min", "" };
    m_jobs[6] = { "", "08:00", "", "", "" }; // a free row with a time is tried and fails
    m_jobs[9] = { "last", "08:00", "Y", "Min", "" };
    TickReport report = tick();
    EXPECT_EQ(report.started, (std::vector<int> { 1, 3, 9 }));
    EXPECT_EQ(report.failed, (std::vector<int> { 2, 5, 6 }));
    EXPECT_EQ(bytes_of("tobrin.log"),
        "Error: 07:00  :  earlier\r\n"
        "Error: 08:00  :  C:\\TOOLS\\SYNC.EXE /Q\r\n"
        "Error: 08:00  :  missing two\r\n"
        "Error: 08:00  :  \r\n");

    // The same minute is not tried again.
    m_clock.set(monday(8, 0, 13));
    EXPECT_TRUE(tick().failed.empty());
    EXPECT_EQ(m_starter.calls.size(), 6u);
}

TEST_F(SchedulerTest, ALogThatCannotBeWrittenDoesNotStopTheTick)
{
    std::filesystem::create_directory("tobrin.log");
    m_starter.broken = { "broken" };
    m_jobs[0] = { "broken", "14:30", "Y", "Min", "" };
    m_jobs[1] = { "fine", "14:30", "Y", "Min", "" };
    TickReport report = tick();
    EXPECT_EQ(report.failed, std::vector<int> { 0 });
    EXPECT_EQ(report.started, std::vector<int> { 1 });
    EXPECT_FALSE(log_failure("14:30", "broken"));
}

} // namespace
