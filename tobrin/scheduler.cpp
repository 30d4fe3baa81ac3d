/*
 * Implements the once-a-minute tick. It checks row times, converts between calendar dates and a
 * plain minute count, and decides which minutes each clock reading examines.
 * Scheduler::scheduler_tick calls the starter's examining once, folds its catch-up starts into the
 * report and the last starts, then calls examine for each minute from first to the current one, in
 * order. examine tests every row against the minute's "hh:mm" text and hands due rows to the
 * RowStarter. Failures go through record_failure to the report and to log_failure's rotating log;
 * next_run and check_time serve the texts shown elsewhere.
 */
#include "tobrin/scheduler.h"

#include "common/text_file.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>

namespace tobrin {

namespace {

constexpr int minutes_per_day = 24 * 60;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of two digits, or -1 when they are not both digits.
int two_digit_number(char tens, char units)
{
    return is_digit(tens) && is_digit(units) ? (tens - '0') * 10 + (units - '0') : -1;
}

// A move of exactly clock_set_minutes, either way, also counts as setting the clock.
bool is_clock_set(WallMinute moved) { return moved <= -clock_set_minutes || moved >= clock_set_minutes; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Checks go from the most specific mistake to the general Form: "9:30" has size 4, a digit, ':'
// and two digits, so it reports OneDigitHour before Form is reached.
TimeFailure time_failure(const std::string& time)
{
    if (time.empty())
        return TimeFailure::None;
    if (is_blank(time.front()) || is_blank(time.back()))
        return TimeFailure::BlankAround;
    const size_t size = time.size();
    // Only the last two characters of an xx time are read, so "xx05" passes as well as "xx:05",
    // while "xx" alone reads "xx" as its minute and fails.
    if (time.starts_with("xx")) {
        const int minute = two_digit_number(time[size - 2], time[size - 1]);
        return minute >= 0 && minute < 60 ? TimeFailure::None : TimeFailure::HourlyMinute;
    }
    // Reached only when the time does not start with lower-case xx, so any other mix of x and X
    // lands here.
    if (size >= 2 && (time[0] == 'x' || time[0] == 'X') && (time[1] == 'x' || time[1] == 'X'))
        return TimeFailure::UpperCaseHourly;
    if (size == 4 && is_digit(time[0]) && time[1] == ':' && two_digit_number(time[2], time[3]) >= 0)
        return TimeFailure::OneDigitHour;
    if (size == 4 && two_digit_number(time[0], time[1]) >= 0 && time[2] == ':' && is_digit(time[3]))
        return TimeFailure::OneDigitMinute;
    if (size != 5 || time[2] != ':')
        return TimeFailure::Form;
    const int hour = two_digit_number(time[0], time[1]);
    const int minute = two_digit_number(time[3], time[4]);
    if (hour < 0 || minute < 0)
        return TimeFailure::Form;
    if (hour > 23)
        return TimeFailure::HourRange;
    if (minute > 59)
        return TimeFailure::MinuteRange;
    return TimeFailure::None;
}

std::string time_message(TimeFailure failure)
{
    // None leaves the switch and gets an empty message.
    switch (failure) {
    case TimeFailure::None:
        break;
    case TimeFailure::BlankAround:
        return "This time never matches: it has a blank before or after it.";
    case TimeFailure::UpperCaseHourly:
        return "This time never matches: every hour is written with a lower-case xx, as in xx:45.";
    case TimeFailure::HourlyMinute:
        return "This time never matches: an hourly time ends in a minute from 00 to 59, as in xx:05.";
    case TimeFailure::OneDigitHour:
        return "This time never matches: the hour needs two digits, as in 09:30.";
    case TimeFailure::OneDigitMinute:
        return "This time never matches: the minute needs two digits, as in 09:05.";
    case TimeFailure::HourRange:
        return "This time never matches: hours run from 00 to 23.";
    case TimeFailure::MinuteRange:
        return "This time never matches: minutes run from 00 to 59.";
    case TimeFailure::Form:
        return "This time never matches: write it as hh:mm in 24-hour form (09:30), or as xx:mm to run every hour.";
    }
    return {};
}

// A time that matches some minute, read as hour and minute; hour is -1 for
// an "xx" time, which matches every hour.
struct TimePattern {
    int hour { -1 };
    int minute { 0 };
};

std::optional<TimePattern> pattern_of(const std::string& time)
{
    // time_failure counts an empty time as None, so emptiness is tested on its own: an empty time
    // has no pattern.
    if (time_failure(time) != TimeFailure::None || time.empty())
        return std::nullopt;
    const size_t size = time.size();
    if (time.starts_with("xx"))
        return TimePattern { -1, two_digit_number(time[size - 2], time[size - 1]) };
    return TimePattern { two_digit_number(time[0], time[1]), two_digit_number(time[3], time[4]) };
}

} // namespace

WallMinute wall_minute(const common::DateTime& time)
{
    using namespace std::chrono;
    // sys_days counts days from 1 January 1970, so the minute is days times minutes_per_day plus
    // the minutes of the day; 2 January 1970 at 10:30 gives 1440 + 630 = 2070, and seconds are
    // dropped.
    const sys_days date { year { time.year } / month { static_cast<unsigned>(time.month) }
        / day { static_cast<unsigned>(time.day) } };
    return WallMinute { date.time_since_epoch().count() } * minutes_per_day + time.hour * 60 + time.minute;
}

common::DateTime date_time_of(WallMinute minute)
{
    using namespace std::chrono;
    // Division truncates toward zero, so a minute before 1970 leaves a negative remainder that
    // moves into the previous day: -1 gives days 0 and within -1, then within 1439 and days -1,
    // 23:59 the day before.
    WallMinute days = minute / minutes_per_day;
    WallMinute within = minute % minutes_per_day;
    if (within < 0) {
        within += minutes_per_day;
        --days;
    }
    const year_month_day date { sys_days { std::chrono::days { days } } };
    return { int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), int(within / 60),
        int(within % 60), 0 };
}

common::Outcome<TimeFailure> check_time(const std::string& time)
{
    const TimeFailure failure = time_failure(time);
    return { failure, time_message(failure) };
}

bool passes_day(const std::string& days, int day)
{
    // Only the presence of the digit counts, so "135" passes days 1, 3 and 5 and other characters
    // in days are ignored.
    return days.empty() || days.find(static_cast<char>('0' + day)) != std::string::npos;
}

bool is_due(const std::string& time, std::string_view hour, std::string_view minute)
{
    // A fixed time is compared whole with the "hh:mm" text, so only an exact text such as "09:30"
    // is ever due here.
    if (!time.starts_with("xx"))
        return time == minute;
    // Example: time "xx:45" with hour "14" and minute "14:45": the size 5 is 2 + 3, the prefix is
    // "14", then ':', and the last two characters "45" match.
    return minute.size() == hour.size() + 3 && minute.starts_with(hour) && minute[hour.size()] == ':'
        && minute.ends_with(std::string_view(time).substr(time.size() - 2));
}

int window_style(const std::string& style)
{
    return style == "Min" ? common::style_minimized : common::style_normal;
}

bool may_run(const Job& job) { return job.run.bytes() != "N"; }

std::optional<common::DateTime> next_run(const Job& job, const common::DateTime& from)
{
    const std::optional<TimePattern> pattern = pattern_of(job.time.bytes());
    if (!may_run(job) || !pattern)
        return std::nullopt;
    const WallMinute start = wall_minute({ from.year, from.month, from.day, from.hour, from.minute, 0 });
    // first_day is the midnight of from's day, so the first pass of the loop covers the rest of
    // today.
    const WallMinute first_day = start - start % minutes_per_day;
    // Eight days: today's remaining minutes and a whole week after them.
    for (int offset = 0; offset <= 7; ++offset) {
        const WallMinute midnight = first_day + WallMinute { offset } * minutes_per_day;
        if (!passes_day(job.days.bytes(), common::weekday(date_time_of(midnight))))
            continue;
        for (int hour = 0; hour < 24; ++hour) {
            if (pattern->hour >= 0 && hour != pattern->hour)
                continue;
            // Candidates rise within a day, so the first one not before start is the answer: xx:15
            // from 14:20 passes over 00:15 to 14:15 and returns 15:15.
            const WallMinute candidate = midnight + hour * 60 + pattern->minute;
            if (candidate >= start)
                return date_time_of(candidate);
        }
    }
    return std::nullopt;
}

bool log_failure(const std::string& minute, const std::string& command, const std::string& path)
{
    const std::string line = "Error: " + minute + "  :  " + command + common::line_break;
    // Only the name moves: a log kept elsewhere through a link is never
    // appended to again, and no file is truncated or removed. A FIFO or a
    // folder under the name is left for the writer to refuse.
    struct stat info { };
    // An empty file is never renamed, so a single line longer than log_limit is still written to
    // the current log.
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
        && static_cast<std::uint64_t>(info.st_size) + line.size() > log_limit)
        std::rename(path.c_str(), (path + log_rotated_suffix).c_str());
    common::TextWriter log(path, common::WriteMode::Append);
    log.write(line);
    return log.close();
}

TickReport Scheduler::scheduler_tick(const JobTable& jobs, bool display_on)
{
    TickReport report;
    const common::DateTime now = m_clock.now();
    if (display_on)
        report.clock = common::clock_text(now);

    const WallMinute minute = wall_minute(now);
    // Many ticks fall in one minute; only the first goes on, and the rest return with just the
    // clock text.
    if (m_last_tick == minute)
        return report;

    // first stays the current minute on the first tick and after a clock set; with 10:00 examined
    // last and the clock at 10:03, first becomes 10:01, so 10:01 to 10:03 are examined.
    WallMinute first = minute;
    if (m_last_tick) {
        // A small move back leaves the minutes up to the latest one examined
        // examined; a small move forward catches up on the minutes between.
        if (!is_clock_set(minute - *m_last_tick))
            first = m_latest_examined + 1;
    }
    // m_last_tick follows the clock even when nothing is examined, so each later tick measures its
    // move from the new reading, while m_latest_examined keeps minutes already done from running
    // again.
    m_last_tick = minute;
    if (first > minute)
        return report;
    m_latest_examined = minute;
    report.examined = true;
    std::vector<CatchUpStart> caught_up;
    // Catch-up starts are recorded before the minute scan, so a start from the scan in the same
    // tick overwrites the catch-up record of its row.
    m_starter.examining(jobs, first, minute, caught_up);
    for (const CatchUpStart& start : caught_up) {
        if (start.result == StartResult::Started)
            report.started.push_back(start.row);
        else if (start.result == StartResult::Failed)
            record_failure(start.row, jobs[start.row], start.due, report);
        // A skipped catch-up leaves the row's last start as it was, and unlike a skip in examine
        // it is not listed in report.skipped.
        if (start.result != StartResult::Skipped)
            m_last_starts[start.row]
                = StartRecord { date_time_of(start.due), start.result == StartResult::Started };
    }
    for (WallMinute examined = first; examined <= minute; ++examined)
        examine(jobs, examined, report);
    return report;
}

common::DateTime Scheduler::first_unexamined(const common::DateTime& now) const
{
    const WallMinute minute = wall_minute(now);
    // Mirrors the tick's choice of first, so the caller sees the minute a tick reading now would
    // begin with.
    if (!m_last_tick || is_clock_set(minute - *m_last_tick))
        return date_time_of(minute);
    return date_time_of(m_latest_examined + 1);
}

void Scheduler::examine(const JobTable& jobs, WallMinute minute, TickReport& report)
{
    // Built by hand rather than through the clock texts: a catch-up examines
    // up to three hours of minutes in one tick.
    const WallMinute days = minute >= 0 ? minute / minutes_per_day : (minute + 1) / minutes_per_day - 1;
    const int within = int(minute - days * minutes_per_day);
    const char text[] = { char('0' + within / 600), char('0' + within / 60 % 10), ':',
        char('0' + within % 60 / 10), char('0' + within % 10) };
    // The minute counts as examined before any row starts, and the log
    // names the minute the row was due, also when it is examined late.
    m_last_minute.assign(text, sizeof text);
    const std::string_view hour(text, 2);
    // 1 January 1970 was a Thursday, day 5.
    const int day = int((days % 7 + 7 + 4) % 7) + 1;
    for (int row = 0; row < job_count; ++row) {
        const Job& job = jobs[row];
        // is_due compares the row's time with m_last_minute, the text just built, with its first
        // two characters as the hour.
        if (!may_run(job) || !passes_day(job.days.bytes(), day)
            || !is_due(job.time.bytes(), hour, m_last_minute))
            continue;
        // A row that cannot start is logged and the scan goes on, so one
        // broken job never keeps the later jobs of the minute from running.
        const StartResult result = m_starter.start_row(row, job, minute);
        // A skipped row gets no new last start, so its earlier record stays as it was.
        if (result == StartResult::Skipped) {
            report.skipped.push_back(row);
            continue;
        }
        m_last_starts[row] = StartRecord { date_time_of(minute), result == StartResult::Started };
        if (result == StartResult::Started)
            report.started.push_back(row);
        else
            record_failure(row, job, minute, report);
    }
}

void Scheduler::record_failure(int row, const Job& job, WallMinute due, TickReport& report)
{
    report.failed.push_back(row);
    // The result of log_failure is not checked, so a log that cannot be written changes nothing in
    // the report.
    log_failure(common::hh_mm(date_time_of(due)), job.command.bytes(), m_log_path);
}

StartResult PlainRowStarter::start_row(int, const Job& job, WallMinute)
{
    // Only the command and the style reach the program starter; the row and the due minute are not
    // used here.
    return m_starter.start_program(job.command.bytes(), window_style(job.style.bytes()))
        ? StartResult::Started
        : StartResult::Failed;
}

} // namespace tobrin
