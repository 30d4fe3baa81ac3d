#include "scheduler.h"

#include "text_file.h"

namespace tobrin {

bool passes_day(const std::string& days, int day)
{
    return days.empty() || days.find(static_cast<char>('0' + day)) != std::string::npos;
}

std::string due_time(const std::string& time, const std::string& hour)
{
    if (time.starts_with("xx"))
        return hour + ":" + time.substr(time.size() - 2);
    return time;
}

int window_style(const std::string& style)
{
    return style == "Min" ? common::style_minimized : common::style_normal;
}

bool log_failure(const std::string& minute, const std::string& command, const std::string& path)
{
    common::TextWriter log(path, common::WriteMode::Append);
    log.write_line("Error: " + minute + "  :  " + command);
    return log.close();
}

TickReport Scheduler::scheduler_tick(const JobTable& jobs, bool display_on)
{
    TickReport report;
    const common::DateTime now = m_clock.now();
    if (display_on)
        report.clock = common::clock_text(now);

    std::string minute = common::hh_mm(now);
    if (minute == m_last_minute)
        return report;
    // The minute counts as examined before any row starts.
    m_last_minute = minute;
    report.examined = true;

    const std::string hour = common::hh(now);
    const int day = common::weekday(now);
    for (int row = 0; row < job_count; ++row) {
        const Job& job = jobs[row];
        if (job.run == "N" || !passes_day(job.days, day) || due_time(job.time, hour) != minute)
            continue;
        // A row that cannot start is logged and the scan goes on, so one
        // broken job never keeps the later jobs of the minute from running.
        if (m_starter.start_program(job.command, window_style(job.style))) {
            report.started.push_back(row);
        } else {
            report.failed.push_back(row);
            log_failure(m_last_minute, job.command, m_log_path);
        }
    }
    return report;
}

} // namespace tobrin
