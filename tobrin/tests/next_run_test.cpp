// The next runs of a row, as the row's tooltip and the line under the grid
// give them, against systemd's own calendar arithmetic for the same schedule
// written as an OnCalendar expression.
#include "tobrin/scheduler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace tobrin;
using common::DateTime;

namespace {

std::string text_of(const DateTime& t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
        t.minute, t.second);
    return buffer;
}

// The row's time and days as an OnCalendar expression.
std::string on_calendar(const Job& job)
{
    static const char* const names[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    std::string days;
    for (int day = 1; day <= 7; ++day) {
        if (!job.days.empty() && passes_day(job.days.bytes(), day))
            days += (days.empty() ? "" : ",") + std::string(names[day - 1]);
    }
    const std::string& time = job.time.bytes();
    // Days are numbered 1 to 7 against the names Sun to Sat, and when the row has no days there is
    // no weekday prefix, so every day matches; for example, "xx:45" with no days gives "*-*-*
    // *:45:00".
    return (days.empty() ? "" : days + " ") + "*-*-* " + (time.starts_with("xx") ? "*" : time.substr(0, 2))
        + ":" + time.substr(time.size() - 2) + ":00";
}

// What systemd-analyze gives as the next three elapses after base.
std::vector<std::string> systemd_next(const std::string& expression, const DateTime& base)
{
    // TZ=UTC keeps systemd's arithmetic in UTC, and 2>&1 folds its error text into the output so
    // that the failure message below shows it.
    const std::string command = "TZ=UTC systemd-analyze calendar --iterations=3 --base-time='" + text_of(base)
        + "' '" + expression + "' 2>&1";
    // pclose is the deleter; if popen fails the pipe is null, the loop reads nothing and the count
    // check below fails.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 512> buffer {};
    while (pipe && fgets(buffer.data(), int(buffer.size()), pipe.get()) != nullptr)
        output += buffer.data();
    std::vector<std::string> elapses;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // systemd puts the first elapse on the "Next elapse:" line and later ones on "Iter. #N:"
        // lines; the first colon ends either label, and the trailing timezone word is dropped.
        if (line.find("Next elapse:") == std::string::npos && line.find("Iter. #") == std::string::npos)
            continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        std::string weekday, date, time;
        words >> weekday >> date >> time;
        elapses.push_back(date + " " + time);
    }
    // EXPECT rather than ASSERT still returns whatever was parsed, so the comparison in the test
    // reports the mismatch too.
    EXPECT_EQ(elapses.size(), 3u) << command << "\n" << output;
    return elapses;
}

DateTime minute_after(const DateTime& time) { return date_time_of(wall_minute(time) + 1); }

struct NextRunCase {
    Job job;
    DateTime base; // systemd counts from just after it, tobrin from the next minute
};

TEST(NextRun, TheNextThreeRunsAreThoseSystemdCalculates)
{
    // The bases cross year ends and the ends of February in 2004 and 2024, and include hour
    // wildcards and a base one minute before a run.
    const NextRunCase cases[] = {
        { { "p", "09:00", "Y", "", "" }, { 2001, 12, 24, 14, 30, 0 } },
        { { "p", "xx:45", "Y", "", "" }, { 2001, 12, 31, 23, 30, 0 } },
        { { "p", "07:15", "Y", "", "23456" }, { 2001, 12, 28, 8, 0, 0 } },
        { { "p", "23:59", "Y", "", "7" }, { 2004, 2, 27, 0, 0, 0 } },
        { { "p", "00:00", "Y", "", "1" }, { 2001, 12, 23, 0, 0, 0 } },
        { { "p", "xx:00", "Y", "", "17" }, { 2001, 12, 28, 22, 10, 0 } },
        { { "p", "14:30", "Y", "", "5,3" }, { 2001, 12, 24, 14, 29, 0 } },
        { { "p", "xx:05", "Y", "", "2" }, { 2001, 12, 30, 23, 59, 0 } },
        { { "p", "12:00", "", "", "" }, { 2001, 2, 28, 12, 0, 0 } },
        { { "p", "xx59", "Y", "", "x4y" }, { 2024, 2, 28, 23, 58, 0 } },
    };
    for (const NextRunCase& test : cases) {
        const std::string expression = on_calendar(test.job);
        SCOPED_TRACE(expression + " after " + text_of(test.base));
        std::vector<std::string> ours;
        // systemd counts strictly after base, so the search starts at the following minute; a base
        // of 14:29:00 with a 14:30 run finds 14:30 on both sides.
        DateTime from = minute_after(test.base);
        for (int iteration = 0; iteration < 3; ++iteration) {
            const std::optional<DateTime> next = next_run(test.job, from);
            ASSERT_TRUE(next.has_value());
            ours.push_back(text_of(*next));
            // Searching on from the minute after each run keeps the three runs distinct.
            from = minute_after(*next);
        }
        EXPECT_EQ(ours, systemd_next(expression, test.base));
    }
}

} // namespace
