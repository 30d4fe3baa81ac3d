/*
 * Tests Scheduler against a RecordingStarter that records each start request and fails the command
 * lines passed to refuse. The cases cover which rows are due at a minute by their time, days and
 * run flag, along with check_time, next_run and wall_minute. They also cover how ticks walk the
 * wall-clock minutes not yet examined: small jumps are caught up minute by minute, a jump of three
 * hours or more is taken as the new time, and no minute is run twice, including across summer-time
 * changes in real zones set through TZ. Each test runs in a TemporaryCurrentFolder, so tobrin.log,
 * its size limit and its rotation are checked there.
 */
#include "tobrin/scheduler.h"

#include "common/testing/files.h"
#include "common/testing/recording_starter.h"
#include "tobrin/tests/current_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tobrin;
using common::DateTime;
using common::FixedClock;
using common::test_support::bytes_of;
using common::test_support::put_bytes;
using common::test_support::RecordingStarter;
using common::test_support::StartRequest;
using tobrin::test_support::TemporaryCurrentFolder;

namespace {

// Declared early so the WallMinute test can print failing times with it.
std::string day_and_minute(const DateTime& time);

// 24/12/2001 is a Monday (day 2), 29/12/2001 a Saturday, 23/12/2001 a Sunday.
DateTime monday(int hour, int minute, int second = 0) { return { 2001, 12, 24, hour, minute, second }; }
DateTime saturday(int hour, int minute) { return { 2001, 12, 29, hour, minute, 0 }; }
DateTime sunday(int hour, int minute) { return { 2001, 12, 23, hour, minute, 0 }; }

// The clock starts at 14:30:40, so the first tick examines the minute 14:30.
class SchedulerTest : public ::testing::Test {
protected:
    // The display is on by default, so report.clock carries the clock text.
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
    // A time must be "hh:mm" with two digits each, or "xx" with the minute in its last two
    // characters, matched exactly. So "xx45" runs at any :45, while "9:30", "09:30 " and "XX:45"
    // never match. Days are digits from 1 (Sunday) to 7 (Saturday) and other characters are
    // ignored: "1,2" runs on a Monday, but "0", "8" and "Mon" never run, and empty days means
    // every day. Only the run flag "N" stops a row.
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
    // Each case gets a fresh scheduler, one job in row 6 and a single tick. Only the minute c.now
    // is examined, and that first tick always examines it.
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
        EXPECT_EQ(starter.requests().size(), c.due ? 1u : 0u) << c.name;
    }
}

// Each bad time is named by one TimeFailure, and its message is empty exactly when the time is
// fine. "xx" alone fails as an hourly minute, and a blank at either end as BlankAround. "0930",
// "09:30:00" and "x9:30" fail as a wrong form.
TEST(CheckTime, NamesWhyATimeCanNeverMatch)
{
    struct Case {
        const char* time;
        TimeFailure expected;
    };
    const Case cases[] = {
        { "09:30", TimeFailure::None },
        { "00:00", TimeFailure::None },
        { "23:59", TimeFailure::None },
        { "xx:45", TimeFailure::None },
        { "xx45", TimeFailure::None },
        { "xx:00", TimeFailure::None },
        { "9:30", TimeFailure::OneDigitHour },
        { "09:5", TimeFailure::OneDigitMinute },
        { "25:00", TimeFailure::HourRange },
        { "24:00", TimeFailure::HourRange },
        { "14:60", TimeFailure::MinuteRange },
        { "XX:45", TimeFailure::UpperCaseHourly },
        { "Xx:45", TimeFailure::UpperCaseHourly },
        { "xx:5", TimeFailure::HourlyMinute },
        { "xx:60", TimeFailure::HourlyMinute },
        { "xx", TimeFailure::HourlyMinute },
        { " 09:30", TimeFailure::BlankAround },
        { "09:30 ", TimeFailure::BlankAround },
        { "0930", TimeFailure::Form },
        { "09.30", TimeFailure::Form },
        { "ab:cd", TimeFailure::Form },
        { "09:30:00", TimeFailure::Form },
        { "x9:30", TimeFailure::Form },
    };
    for (const auto& c : cases) {
        const auto checked = check_time(c.time);
        EXPECT_EQ(checked.failure, c.expected) << c.time;
        EXPECT_EQ(checked.message.empty(), checked.ok()) << c.time;
        // A time without a problem is due at some minute of the coming day, and only then.
        const Job job { "p", c.time, "Y", "", "" };
        // With run flag Y and no days, next_run from Monday 14:30 finds a minute exactly for the
        // times that check_time accepts.
        EXPECT_EQ(next_run(job, monday(14, 30)).has_value(), c.expected == TimeFailure::None) << c.time;
    }
}

// The seconds of from are dropped. From 14:30:40, "14:30" is due this very minute; from 14:30:00,
// "14:29" is due tomorrow. "14:00" on Mondays only, already past today, is due next Monday, 31/12.
// The search crosses the ends of days, months and years, and finds nothing for rows that never
// run.
TEST(NextRun, TheFirstDueMinuteFromNowWithinAWeek)
{
    struct Case {
        const char* name;
        Job job;
        DateTime from;
        std::optional<DateTime> expected;
    };
    const Case cases[] = {
        { "later today", { "p", "14:45", "Y", "", "" }, monday(14, 30, 40), monday(14, 45) },
        { "this very minute", { "p", "14:30", "Y", "", "" }, monday(14, 30, 40), monday(14, 30) },
        { "a minute ago: tomorrow", { "p", "14:29", "", "", "" }, monday(14, 30),
            DateTime { 2001, 12, 25, 14, 29 } },
        { "hourly, this hour", { "p", "xx:45", "Y", "", "" }, monday(14, 30), monday(14, 45) },
        { "hourly, next hour", { "p", "xx:10", "Y", "", "" }, monday(14, 30), monday(15, 10) },
        { "hourly past midnight", { "p", "xx:10", "Y", "", "" }, monday(23, 30),
            DateTime { 2001, 12, 25, 0, 10 } },
        { "Saturdays only", { "p", "09:00", "Y", "", "7" }, monday(14, 30), saturday(9, 0) },
        { "Mondays, a week on", { "p", "14:00", "Y", "", "2" }, monday(14, 30),
            DateTime { 2001, 12, 31, 14, 0 } },
        { "into the new year", { "p", "00:00", "Y", "", "" }, DateTime { 2001, 12, 31, 23, 59 },
            DateTime { 2002, 1, 1, 0, 0 } },
        { "days without a day 1 to 7", { "p", "14:45", "Y", "", "8" }, monday(14, 30), std::nullopt },
        { "run flag N", { "p", "14:45", "N", "", "" }, monday(14, 30), std::nullopt },
        { "no time", { "p", "", "Y", "", "" }, monday(14, 30), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(next_run(c.job, c.from), c.expected) << c.name;
}

// wall_minute counts calendar minutes from 1970-01-01 00:00. From 28/2/2000 to 1/3/2000 spans the
// leap day, two days or 2880 minutes. date_time_of turns each count back into the same time.
TEST(WallMinute, CountsMinutesAcrossDaysMonthsAndYears)
{
    const DateTime times[] = { { 1970, 1, 1, 0, 0 }, { 2000, 2, 29, 23, 59 }, { 2001, 12, 31, 23, 59 },
        { 2002, 1, 1, 0, 0 }, { 2026, 3, 29, 1, 30 } };
    for (const DateTime& time : times)
        EXPECT_EQ(date_time_of(wall_minute(time)), time) << day_and_minute(time) << " " << time.year;
    EXPECT_EQ(wall_minute({ 1970, 1, 1, 0, 0 }), 0);
    EXPECT_EQ(wall_minute({ 2002, 1, 1, 0, 0 }) - wall_minute({ 2001, 12, 31, 23, 59 }), 1);
    EXPECT_EQ(wall_minute({ 2000, 3, 1, 0, 0 }) - wall_minute({ 2000, 2, 28, 0, 0 }), 2 * 24 * 60);
}

// The first tick, at 14:30:40, examines 14:30 and starts row 0. A tick at 14:30:59 finds that
// minute already examined and starts nothing, though the clock text still updates.
TEST_F(SchedulerTest, TheFirstTickExaminesTheCurrentMinuteOnce)
{
    m_jobs[0] = { "first", "14:30", "Y", "Min", "" };
    TickReport report = tick();
    // The clock text is "hh:mm:ss", four spaces, then "dd/mm/yyyy".
    EXPECT_EQ(report.clock, "14:30:40    24/12/2001");
    EXPECT_TRUE(report.examined);
    EXPECT_EQ(report.started, std::vector<int> { 0 });
    EXPECT_EQ(m_scheduler.last_minute(), "14:30");

    m_clock.set(monday(14, 30, 59));
    report = tick();
    EXPECT_EQ(report.clock, "14:30:59    24/12/2001");
    EXPECT_FALSE(report.examined);
    EXPECT_EQ(m_starter.requests().size(), 1u);
}

// Rows due at one minute start in row order, not in the order they were set. Only the exact style
// "Min" gives a minimized start; "min", "Norm" and an empty style all give a normal one. Row 8,
// due at 14:31, does not start.
TEST_F(SchedulerTest, RowsDueTogetherStartInTableOrderWithTheirStyles)
{
    m_jobs[7] = { "seventh", "14:30", "Y", "Norm", "" };
    m_jobs[2] = { "second", "14:30", "Y", "Min", "" };
    m_jobs[4] = { "fourth", "14:30", "", "", "" };
    m_jobs[5] = { "fifth", "14:30", "Y", "min", "" };
    m_jobs[8] = { "eighth", "14:31", "Y", "Min", "" };
    TickReport report = tick();
    EXPECT_EQ(report.started, (std::vector<int> { 2, 4, 5, 7 }));
    EXPECT_EQ(m_starter.requests(),
        (std::vector<StartRequest> { { "second", common::style_minimized },
            { "fourth", common::style_normal }, { "fifth", common::style_normal },
            { "seventh", common::style_normal } }));
}

// A job named after its time, due every day.
Job at(const std::string& time, const std::string& days = "")
{
    // The command names its time, so the recorded command lines show which due time started each.
    return { "at " + time, time, "Y", "Min", days };
}

struct ClockCase {
    const char* name;
    std::vector<DateTime> ticks;
    std::vector<Job> rows;
    std::vector<std::string> expected; // commands started, in order
};

// The first tick examines its own minute. Each later tick examines every minute after the latest
// one examined, up to the clock's minute, in time order and each against its own day. A clock
// under three hours behind that latest minute examines nothing until it passes it. A move of three
// hours or more in either direction examines only the new minute.
TEST(SchedulerClock, EachWallClockMinuteIsExaminedOnceWhateverTheClockDoes)
{
    // In the midnight case, the catch-up tests 23:59 as a Monday (day 2) and 00:00 and 00:01 as a
    // Tuesday (day 3), so the Monday-only 00:01 row stays idle.
    const DateTime tuesday_0001 { 2001, 12, 25, 0, 1, 10 };
    // After a tick at 14:30:55, a tick at 14:34:05 examines 14:31 to 14:34, so the six rows start
    // by minute, not by row. From 14:30, a tick at 17:29 is under three hours on and examines
    // 14:31 to 17:29; one at 17:30 is exactly three hours on and examines only 17:30. From 18:00,
    // ticks at 15:01 and 15:02 are under three hours back and examine nothing, while 15:00 is
    // three hours back and is examined as it is.
    const ClockCase cases[] = {
        { "a small correction back does not start a job again",
            { monday(14, 30, 6), monday(14, 29, 58), monday(14, 30, 2), monday(14, 31, 0) },
            { at("14:29"), at("14:30"), at("14:31") }, { "at 14:30", "at 14:31" } },
        { "a short sleep catches up on each minute, in order",
            { monday(14, 30, 55), monday(14, 34, 5), monday(14, 35, 0) },
            { at("14:34"), at("14:32"), at("14:31"), at("14:33"), at("14:35"), at("14:30") },
            { "at 14:30", "at 14:31", "at 14:32", "at 14:33", "at 14:34", "at 14:35" } },
        { "a tick delayed past a whole minute still runs that minute",
            { monday(14, 30, 59), monday(14, 32, 1) }, { at("14:31") }, { "at 14:31" } },
        { "a clock set back waits until it passes the latest minute examined",
            { monday(14, 40, 0), monday(14, 0, 0), monday(14, 10, 0), monday(14, 40, 30), monday(14, 41, 0) },
            { at("14:00"), at("14:10"), at("14:40"), at("14:41") }, { "at 14:40", "at 14:41" } },
        { "just under three hours forward catches up", { monday(14, 30, 0), monday(17, 29, 0) },
            { at("14:31"), at("16:00"), at("17:29"), at("17:30") }, { "at 14:31", "at 16:00", "at 17:29" } },
        { "three hours forward is the clock set: the new time as it is",
            { monday(14, 30, 0), monday(17, 30, 0) }, { at("14:31"), at("16:00"), at("17:30") },
            { "at 17:30" } },
        { "just under three hours back examines nothing again",
            { monday(18, 0, 0), monday(15, 1, 0), monday(15, 2, 0) }, { at("15:01"), at("15:02") }, {} },
        { "three hours back is the clock set: the new time as it is",
            { monday(18, 0, 0), monday(15, 0, 0), monday(15, 1, 0) },
            { at("18:00"), at("15:00"), at("15:01") }, { "at 18:00", "at 15:00", "at 15:01" } },
        { "a catch-up past midnight tests each minute against its own day",
            { monday(23, 58, 30), tuesday_0001 }, { at("23:59", "2"), at("00:00", "3"), at("00:01", "2") },
            { "at 23:59", "at 00:00" } },
        { "an hourly row caught up over two hours runs once in each",
            { monday(14, 20, 0), monday(16, 40, 0) }, { at("xx:30"), at("xx:50") },
            { "at xx:30", "at xx:50", "at xx:30", "at xx:50", "at xx:30" } },
        { "the same minute on another day is a new minute",
            { monday(14, 30, 0), { 2001, 12, 25, 14, 30, 0 } }, { at("14:30") }, { "at 14:30", "at 14:30" } },
    };
    // In the hourly case, going from 14:20 to 16:40 meets xx:30 at 14:30, 15:30 and 16:30, and
    // xx:50 at 14:50 and 15:50. The clock set back to 14:00 and 14:10 is under three hours behind
    // 14:40, so those rows never start. A day later, 14:30 is a new minute and runs again.
    for (const auto& c : cases) {
        TemporaryCurrentFolder folder;
        FixedClock clock(c.ticks.front());
        RecordingStarter starter;
        Scheduler scheduler(clock, starter);
        JobTable jobs;
        std::copy(c.rows.begin(), c.rows.end(), jobs.begin());
        // Every tick, the first included, goes through scheduler_tick at its own time.
        for (const DateTime& time : c.ticks) {
            clock.set(time);
            scheduler.scheduler_tick(jobs, true);
        }
        std::vector<std::string> started;
        for (const StartRequest& request : starter.requests())
            started.push_back(request.command_line);
        EXPECT_EQ(started, c.expected) << c.name;
    }
}

// The tick at 14:34:05 catches up 14:32 and 14:33. The log line and last_start carry the due
// minute 14:32, not the clock's 14:34, and last_start marks the failed start as false. A row that
// never started has no last_start.
TEST_F(SchedulerTest, AFailureCaughtUpLateIsLoggedWithTheMinuteItWasDue)
{
    m_starter.refuse("broken");
    m_jobs[0] = { "broken", "14:32", "Y", "Min", "" };
    m_jobs[1] = { "fine", "14:33", "Y", "Min", "" };
    m_clock.set(monday(14, 30, 55));
    tick();
    m_clock.set(monday(14, 34, 5));
    TickReport report = tick();
    EXPECT_EQ(report.failed, std::vector<int> { 0 });
    EXPECT_EQ(report.started, std::vector<int> { 1 });
    EXPECT_EQ(bytes_of("tobrin.log"), "Error: 14:32  :  broken\r\n");
    EXPECT_EQ(m_scheduler.last_minute(), "14:34");
    EXPECT_EQ(m_scheduler.last_start(0), (StartRecord { monday(14, 32), false }));
    EXPECT_EQ(m_scheduler.last_start(1), (StartRecord { monday(14, 33), true }));
    EXPECT_FALSE(m_scheduler.last_start(2).has_value());
}

// The machine's clock at a given instant, read in the zone TZ names.
class InstantClock final : public common::Clock {
public:
    // Converts the instant with local_time on each call, so it follows TZ as TimeZone sets it.
    DateTime now() const override { return common::local_time(m_instant); }
    void set(std::time_t instant) { m_instant = instant; }

private:
    std::time_t m_instant { 0 };
};

// Sets TZ for as long as it lives.
class TimeZone {
public:
    // Keeps any earlier TZ so it can be put back. tzset makes the C library read the new TZ before
    // the next local-time conversion.
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_previous = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts the earlier TZ back, or removes TZ if there was none, and has the C library read it
    // again.
    ~TimeZone()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Not copyable, so only one object restores the TZ it saved.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

// timegm reads the fields as UTC whatever TZ says, with seconds left at 0. So utc(2026, 10, 25, 1,
// 0) is 01:00:00 UTC that day.
std::time_t utc(int year, int month, int day, int hour, int minute)
{
    std::tm time {};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    return timegm(&time);
}

// Formats a time as day/month and hour:minute, for example 25/10 01:30.
std::string day_and_minute(const DateTime& time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", time.day, time.month, time.hour, time.minute);
    return text;
}

struct SummerTimeCase {
    const char* name;
    const char* zone;
    std::time_t from; // UTC
    std::time_t to;
    std::string time;
    std::vector<std::string> expected; // local due minutes, "dd/mm hh:mm"
};

// In the London October case, ticks run from 23:00 UTC (00:00 local) to 03:00 UTC, and local 01:00
// to 01:59 comes twice. On the second pass the clock is an hour behind the latest minute examined,
// which is under three hours, so nothing is examined again and 01:15 and 01:30 run once. Where an
// hour is skipped, the one-hour jump forward is caught up minute by minute, so 01:30 still runs
// with its own due minute.
TEST(SchedulerClock, SummerTimeChangesRunEachJobOnce)
{
    const SummerTimeCase cases[] = {
        { "London, October: 01:30 comes twice", "Europe/London", utc(2026, 10, 24, 23, 0),
            utc(2026, 10, 25, 3, 0), "01:30", { "25/10 01:30" } },
        { "London, October: an hourly job once in the repeated hour", "Europe/London",
            utc(2026, 10, 24, 23, 0), utc(2026, 10, 25, 3, 0), "xx:15",
            { "25/10 00:15", "25/10 01:15", "25/10 02:15" } },
        { "London, March: 01:30 never shows", "Europe/London", utc(2026, 3, 28, 23, 30),
            utc(2026, 3, 29, 3, 0), "01:30", { "29/03 01:30" } },
        { "London, March: an hourly job in the skipped hour", "Europe/London", utc(2026, 3, 28, 23, 30),
            utc(2026, 3, 29, 3, 0), "xx:15", { "29/03 00:15", "29/03 01:15", "29/03 02:15", "29/03 03:15" } },
        { "New York, March: 02:30 never shows", "America/New_York", utc(2026, 3, 8, 5, 0),
            utc(2026, 3, 8, 9, 0), "02:30", { "08/03 02:30" } },
        { "New York, November: 01:30 comes twice", "America/New_York", utc(2026, 11, 1, 4, 0),
            utc(2026, 11, 1, 8, 0), "01:30", { "01/11 01:30" } },
        { "Lord Howe, April: half an hour comes twice", "Australia/Lord_Howe", utc(2026, 4, 4, 13, 0),
            utc(2026, 4, 4, 17, 0), "01:45", { "05/04 01:45" } },
        { "Lord Howe, October: half an hour never shows", "Australia/Lord_Howe", utc(2026, 10, 3, 13, 30),
            utc(2026, 10, 3, 17, 30), "02:15", { "04/10 02:15" } },
    };
    for (const auto& c : cases) {
        TimeZone zone(c.zone);
        TemporaryCurrentFolder folder;
        InstantClock clock;
        RecordingStarter starter;
        Scheduler scheduler(clock, starter);
        JobTable jobs;
        jobs[3] = at(c.time);
        std::vector<std::string> due;
        // Steps of 20 seconds give every minute three ticks, so no minute passes without one.
        for (std::time_t instant = c.from; instant <= c.to; instant += 20) {
            clock.set(instant);
            // The due minute comes from last_start rather than the clock, so a caught-up minute is
            // shown as the minute it was due.
            for (int row : scheduler.scheduler_tick(jobs, false).started)
                due.push_back(day_and_minute(scheduler.last_start(row)->due));
        }
        EXPECT_EQ(due, c.expected) << c.name;
    }
}

// Before any tick, the current minute is the first unexamined one. Once 14:30 is examined it is
// 14:31, and a tick at 14:10, twenty minutes back, leaves it there.
TEST_F(SchedulerTest, TheFirstUnexaminedMinuteFollowsTheClockRules)
{
    EXPECT_EQ(m_scheduler.first_unexamined(monday(14, 30, 40)), monday(14, 30));
    tick(); // 14:30:40
    EXPECT_EQ(m_scheduler.first_unexamined(monday(14, 30, 50)), monday(14, 31));
    m_clock.set(monday(14, 10, 0));
    tick();
    EXPECT_EQ(m_scheduler.first_unexamined(monday(14, 10, 30)), monday(14, 31));
    // A move of three hours or more is taken as it is.
    EXPECT_EQ(m_scheduler.first_unexamined(monday(10, 0, 0)), monday(10, 0));
    EXPECT_EQ(m_scheduler.first_unexamined(monday(18, 0, 0)), monday(18, 0));
}

// With the display off, report.clock is empty, yet the due row still starts.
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
    m_starter.refuse("C:\\TOOLS\\SYNC.EXE /Q");
    m_starter.refuse("missing two");
    m_jobs[1] = { "fine before", "08:00", "Y", "Min", "" };
    m_jobs[2] = { "C:\\TOOLS\\SYNC.EXE /Q", "08:00", "Y", "Min", "" };
    m_jobs[3] = { "fine after", "08:00", "Y", "Norm", "" };
    m_jobs[5] = { "missing two", "xx:00", "Y", "Min", "" };
    m_jobs[6] = { "", "08:00", "", "", "" }; // a free row with a time is tried and fails
    m_jobs[9] = { "last", "08:00", "Y", "Min", "" };
    // Rows 2, 5 and 6 fail, and each is logged after the line already in the log. The rows after
    // them still start.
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
    // A second tick within 08:00 tries nothing. The six requests, for rows 1, 2, 3, 5, 6 and 9,
    // all come from the first tick, the free row's included.
    EXPECT_TRUE(tick().failed.empty());
    EXPECT_EQ(m_starter.requests().size(), 6u);
}

TEST_F(SchedulerTest, ALogThatCannotBeWrittenDoesNotStopTheTick)
{
    // A directory in the log's place makes every write to the log fail.
    std::filesystem::create_directory("tobrin.log");
    m_starter.refuse("broken");
    m_jobs[0] = { "broken", "14:30", "Y", "Min", "" };
    m_jobs[1] = { "fine", "14:30", "Y", "Min", "" };
    TickReport report = tick();
    EXPECT_EQ(report.failed, std::vector<int> { 0 });
    EXPECT_EQ(report.started, std::vector<int> { 1 });
    // log_failure reports the failed write by returning false.
    EXPECT_FALSE(log_failure("14:30", "broken"));
}

// The log stays within log_limit: the line that would take it past moves
// the full log to tobrin.log.1, replacing an older one, and starts a new log.
TEST_F(SchedulerTest, ALogThatWouldPassItsLimitStartsAfresh)
{
    // The line is a 17-byte prefix, the command and CR LF; its size sets the boundary that each
    // row is built around.
    const std::string line = "Error: 14:30  :  broken --with long options\r\n";
    struct Row {
        const char* what;
        std::uint64_t old_size;
        bool rotated;
    };
    // A log of log_limit minus the line's size, plus the line, comes to exactly log_limit and
    // stays as it is. One byte more, and the old log moves to tobrin.log.1 over "an older log",
    // while the new log holds only the line.
    const Row rows[] = {
        { "the line just fits", tobrin::log_limit - line.size(), false },
        { "one byte too many", tobrin::log_limit - line.size() + 1, true },
        { "an empty log", 0, false },
    };
    for (const Row& row : rows) {
        const std::string old(row.old_size, 'o');
        put_bytes("tobrin.log", old);
        put_bytes("tobrin.log.1", "an older log");
        ASSERT_TRUE(log_failure("14:30", "broken --with long options")) << row.what;
        EXPECT_EQ(bytes_of("tobrin.log"), row.rotated ? line : old + line) << row.what;
        EXPECT_EQ(bytes_of("tobrin.log.1"), row.rotated ? old : "an older log") << row.what;
        EXPECT_LE(std::filesystem::file_size("tobrin.log"), tobrin::log_limit) << row.what;
    }

    // Failing hourly for long enough, the two files together stay within twice the limit.
    std::filesystem::remove("tobrin.log");
    std::filesystem::remove("tobrin.log.1");
    // Each line is 17 + 2000 + 2 = 2019 bytes. A rotation comes only when the next line would pass
    // the limit, so the log moved to tobrin.log.1 holds more than log_limit − 2019 bytes, which
    // the check against log_limit − 2100 allows for.
    const std::string command(2000, 'c');
    for (int hour = 0; hour < 1200; ++hour)
        ASSERT_TRUE(log_failure("14:30", command));
    EXPECT_LE(std::filesystem::file_size("tobrin.log"), tobrin::log_limit);
    EXPECT_LE(std::filesystem::file_size("tobrin.log.1"), tobrin::log_limit);
    EXPECT_GT(std::filesystem::file_size("tobrin.log.1"), tobrin::log_limit - 2100);
    // The current log begins with a whole line.
    EXPECT_EQ(bytes_of("tobrin.log").substr(0, 20), "Error: 14:30  :  ccc");
}

// A log replaced by a FIFO, whether something holds it open without reading
// or nothing does, neither blocks the tick nor receives a line.
TEST_F(SchedulerTest, ALogThatIsAFifoNeverBlocksTheTick)
{
    // A FIFO in the log's place, with no reader on it during the first tick.
    ASSERT_EQ(mkfifo("tobrin.log", 0600), 0);
    m_starter.refuse("broken");
    m_jobs[0] = { "broken", "14:30", "Y", "Min", "" };
    m_jobs[1] = { "fine", "14:30", "Y", "Min", "" };
    TickReport report = tick();
    EXPECT_EQ(report.failed, std::vector<int> { 0 });
    EXPECT_EQ(report.started, std::vector<int> { 1 });

    // O_NONBLOCK lets this read-only open return without waiting for a writer. The holder keeps
    // the FIFO open without reading from it.
    int holder = ::open("tobrin.log", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    m_clock.set(monday(14, 31));
    // The clock and row 0's time both move to 14:31, a new minute, so row 0 is tried and fails
    // again.
    m_jobs[0].time = "14:31";
    EXPECT_EQ(tick().failed, std::vector<int> { 0 });
    // Called directly, log_failure also returns false while the FIFO is in place.
    EXPECT_FALSE(log_failure("14:31", "broken"));
    char byte;
    // read returns 0 only when the FIFO is empty and no writer holds it open.
    EXPECT_EQ(::read(holder, &byte, 1), 0) << "nothing went into the FIFO";
    ::close(holder);
}

} // namespace
