// The once-a-second tick of the job scheduler: it forms the clock text and,
// once per calendar minute, starts every row of the job table that is due
// today at that minute, logging each row that cannot be started to
// "tobrin.log". The clock and the program starter come in from outside, so
// the tick runs at any time of day in a test; showing the clock is left to
// the window. No Qt.
#pragma once

#include "job_table.h"

#include "clock.h"
#include "program_starter.h"

#include <string>
#include <vector>

namespace tobrin {

inline constexpr const char* log_file = "tobrin.log";

struct TickReport {
    std::string clock; // clock display text; "" when the display is off
    bool examined { false }; // whether this tick scanned the table
    std::vector<int> started; // rows started, in table order
    std::vector<int> failed; // rows that could not be started, each logged
};

// Passes when days is "" or holds the one-digit text of day (1 = Sunday).
bool passes_day(const std::string& days, int day);
// The minute a row's time stands for in the given hour: "xx:mm" (any text
// starting "xx") gives hour + ":" + its last two characters; any other time
// is compared as it is.
std::string due_time(const std::string& time, const std::string& hour);
// The window style a row is started with: "Min" minimised, anything else normal.
int window_style(const std::string& style);
// Appends "Error: " + minute + "  :  " + command and CR LF to the log; false
// when the log could not be written.
bool log_failure(const std::string& minute, const std::string& command, const std::string& path = log_file);

class Scheduler {
public:
    Scheduler(const common::Clock& clock, common::ProgramStarter& starter, std::string log_path = log_file)
        : m_clock(clock)
        , m_starter(starter)
        , m_log_path(std::move(log_path))
    {
    }

    // One timer tick. The clock is read once; the table is scanned only when
    // the minute differs from the one examined last, so a clock set back
    // re-runs a minute and a jump forward skips the minutes in between.
    TickReport scheduler_tick(const JobTable& jobs, bool display_on);

    const std::string& last_minute() const { return m_last_minute; }

private:
    const common::Clock& m_clock;
    common::ProgramStarter& m_starter;
    std::string m_log_path;
    std::string m_last_minute;
};

} // namespace tobrin
