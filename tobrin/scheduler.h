// The once-a-second tick of the job scheduler: it forms the clock text and
// examines each local wall-clock minute once, starting every row of the job
// table that is due today at that minute and logging each row that cannot be
// started to "tobrin.log". A clock that jumps (sleep, a correction, summer
// time) neither runs a job twice nor loses one. The clock and the program
// starter come in from outside, so the tick runs at any time in a test;
// showing the clock is left to the window. No Qt.
#pragma once

#include "tobrin/job_table.h"

#include "common/clock.h"
#include "common/program_starter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tobrin {

inline constexpr const char* log_file = "tobrin.log";
inline constexpr std::uint64_t log_limit = 1u << 20;
inline constexpr const char* log_rotated_suffix = ".1";

// A move of the wall clock this large, either way, is the user setting the
// clock: the new time is taken as it is.
inline constexpr int clock_set_minutes = 3 * 60;

// A local wall-clock minute with its date, counted from 1 January 1970.
using WallMinute = std::int64_t;
WallMinute wall_minute(const common::DateTime& time);
common::DateTime date_time_of(WallMinute minute);

struct TickReport {
    std::string clock; // clock display text; "" when the display is off
    bool examined { false }; // whether this tick examined any minute
    std::vector<int> started; // rows started, in the order they started
    std::vector<int> failed; // rows that could not be started, each logged
    std::vector<int> skipped; // rows due while their last run still ran
};

enum class StartResult { Started, Failed, Skipped };

// A start made to catch up on a due time the tick never examined.
struct CatchUpStart {
    int row { 0 };
    WallMinute due { 0 };
    StartResult result { StartResult::Started };
};

// What starts the rows the tick finds due. The plain one hands the command
// line to a program starter; the run keeper also records each run and
// catches up on minutes the tick never examined.
class RowStarter {
public:
    virtual ~RowStarter() = default;
    // Told once per tick that examines minutes, before it examines first to
    // last; the starts it makes to catch up go into caught_up.
    virtual void examining(
        const JobTable& jobs, WallMinute first, WallMinute last, std::vector<CatchUpStart>& caught_up)
        = 0;
    virtual StartResult start_row(int row, const Job& job, WallMinute due) = 0;
};

// How a row's last start went.
struct StartRecord {
    common::DateTime due; // the minute the row was due
    bool started { false }; // false: the start failed and was logged
    bool operator==(const StartRecord&) const = default;
};

// Why a time can never match a minute.
enum class TimeFailure {
    None,
    BlankAround, // a blank before or after the time
    UpperCaseHourly, // "XX:45": only lower-case "xx" means every hour
    HourlyMinute, // the last two characters of an "xx" time are no minute 00 to 59
    OneDigitHour, // "9:30"
    OneDigitMinute, // "09:5"
    HourRange, // "25:00"
    MinuteRange, // "14:60"
    Form, // anything else that is not "hh:mm"
};

// The problem of a non-empty time, with a message that says how to write it;
// ok() for a time that matches some minute, and for an empty one.
common::Outcome<TimeFailure> check_time(const std::string& time);

// Passes when days is "" or holds the one-digit text of day (1 = Sunday).
bool passes_day(const std::string& days, int day);
// Whether a row's time is due at minute ("hh:mm", in the hour "hh"): a time
// starting "xx" is due when minute is hour + ":" + its last two characters,
// any other time when it is minute itself.
bool is_due(const std::string& time, std::string_view hour, std::string_view minute);
// The window style a row is started with: "Min" minimised, anything else normal.
int window_style(const std::string& style);
// Whether the tick starts the row at all: a run flag of "N" stops it.
bool may_run(const Job& job);
// The first minute from `from` on at which the row is due, looking a week
// ahead; none when it is never due (a run flag of "N", a time that never
// matches, days without a day 1 to 7).
std::optional<common::DateTime> next_run(const Job& job, const common::DateTime& from);
// Appends "Error: " + minute + "  :  " + command and CR LF to the log; false
// when the log could not be written. A log the line would take past
// log_limit bytes is first renamed to the same name with log_rotated_suffix
// (replacing an older one), and a new log begins, so that hourly failures
// cannot fill the disk.
bool log_failure(const std::string& minute, const std::string& command, const std::string& path = log_file);

// Starts each due row through a program starter, and catches up nothing.
class PlainRowStarter final : public RowStarter {
public:
    explicit PlainRowStarter(common::ProgramStarter& starter)
        : m_starter(starter)
    {
    }
    void examining(const JobTable&, WallMinute, WallMinute, std::vector<CatchUpStart>&) override { }
    StartResult start_row(int row, const Job& job, WallMinute due) override;

private:
    common::ProgramStarter& m_starter;
};

class Scheduler {
public:
    Scheduler(const common::Clock& clock, common::ProgramStarter& starter, std::string log_path = log_file)
        : m_clock(clock)
        , m_plain(std::in_place, starter)
        , m_starter(*m_plain)
        , m_log_path(std::move(log_path))
    {
    }
    Scheduler(const common::Clock& clock, RowStarter& starter, std::string log_path = log_file)
        : m_clock(clock)
        , m_starter(starter)
        , m_log_path(std::move(log_path))
    {
    }

    // One timer tick. The clock is read once. The first tick examines the
    // current minute. After that, a clock that moved forward by less than
    // clock_set_minutes has every minute since the latest one examined
    // examined now, in order; a clock that moved back by less than that
    // examines nothing until it passes the latest minute examined; a larger
    // move either way is taken as it is, and its minute examined.
    TickReport scheduler_tick(const JobTable& jobs, bool display_on);

    // The "hh:mm" of the minute examined last; "" before the first tick.
    const std::string& last_minute() const { return m_last_minute; }
    // The first minute the tick has not examined yet, seen from now.
    common::DateTime first_unexamined(const common::DateTime& now) const;
    // How the row's last start in this run of the program went.
    const std::optional<StartRecord>& last_start(int row) const { return m_last_starts.at(row); }

private:
    void examine(const JobTable& jobs, WallMinute minute, TickReport& report);

    void record_failure(int row, const Job& job, WallMinute due, TickReport& report);

    const common::Clock& m_clock;
    std::optional<PlainRowStarter> m_plain;
    RowStarter& m_starter;
    std::string m_log_path;
    std::optional<WallMinute> m_last_tick; // the minute the clock showed at the last tick
    WallMinute m_latest_examined { 0 }; // valid once m_last_tick is set
    std::string m_last_minute;
    std::array<std::optional<StartRecord>, job_count> m_last_starts;
};

} // namespace tobrin
