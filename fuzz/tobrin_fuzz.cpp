// Fuzz target for the scheduler: the input is the whole settings file. The
// table loaded from it survives a save and a load unchanged, and a first tick
// at each row's own minute (on each day of the week in turn) starts exactly
// the rows whose next run is that minute, with their styles, in table order,
// and logs exactly those that fail.
#include "fuzz/fuzz_support.h"

#include "tobrin/job_table.h"
#include "tobrin/scheduler.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Refuses a command whose first byte is odd, and the empty one.
class RecordingStarter final : public common::ProgramStarter {
public:
    bool start_program(const std::string& command_line, int style) override
    {
        m_calls.emplace_back(command_line, style);
        return !command_line.empty() && (command_line.front() & 1) == 0;
    }
    const std::vector<std::pair<std::string, int>>& calls() const { return m_calls; }

private:
    std::vector<std::pair<std::string, int>> m_calls;
};

int two_digits(const std::string& text, size_t at, int otherwise)
{
    if (text.size() < at + 2 || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9')
        return otherwise;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tobrin::JobTable jobs;
    if (!tobrin::load_jobs(jobs, fuzz::put_file("tobrin.ini", bytes)).ok())
        return 0;

    const std::string saved = fuzz::scratch_folder() + "/saved.ini";
    check(tobrin::save_jobs(jobs, saved).ok());
    tobrin::JobTable again;
    check(tobrin::load_jobs(again, saved).ok() && again == jobs);

    const std::string log = fuzz::scratch_folder() + "/tobrin.log";
    std::remove(log.c_str());
    std::string expected_log;
    for (int i = 0; i < tobrin::job_count; ++i) {
        const std::string& time = jobs[i].time.bytes();
        // 24/12/2001 is a Monday; each row's tick falls on the next day.
        const common::DateTime now { 2001, 12, 24 + i % 7, two_digits(time, 0, 2 * i) % 24,
            two_digits(time, time.size() < 2 ? 0 : time.size() - 2, 5 * i) % 60, 30 };
        const common::DateTime minute_start { now.year, now.month, now.day, now.hour, now.minute, 0 };
        const std::string minute = common::hh_mm(now);
        // A scheduler of its own examines just the minute of its first tick.
        common::FixedClock clock(now);
        RecordingStarter starter;
        tobrin::Scheduler scheduler(clock, starter, log);
        tobrin::TickReport report = scheduler.scheduler_tick(jobs, true);
        check(
            report.examined && report.clock == common::clock_text(now) && scheduler.last_minute() == minute);

        // Due rows are those whose next run, seen from this minute, is now.
        std::vector<int> due;
        for (int row = 0; row < tobrin::job_count; ++row) {
            std::optional<common::DateTime> next = tobrin::next_run(jobs[row], now);
            if (next && *next == minute_start)
                due.push_back(row);
        }
        check(starter.calls().size() == due.size());
        size_t started = 0;
        size_t failed = 0;
        for (size_t k = 0; k < due.size(); ++k) {
            const tobrin::Job& job = jobs[due[k]];
            check(starter.calls()[k]
                == std::make_pair(job.command.bytes(), tobrin::window_style(job.style.bytes())));
            if (!job.command.bytes().empty() && (job.command.bytes().front() & 1) == 0) {
                check(started < report.started.size() && report.started[started++] == due[k]);
            } else {
                check(failed < report.failed.size() && report.failed[failed++] == due[k]);
                expected_log += "Error: " + minute + "  :  " + job.command.bytes() + "\r\n";
            }
        }
        check(started == report.started.size() && failed == report.failed.size());
    }
    check(bytes_of(log) == expected_log);
    return 0;
}
