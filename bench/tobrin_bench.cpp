// The scheduler tick over a full job table: once a minute it scans all ten
// rows, every other second it only forms the clock text; after a sleep it
// catches up on every minute missed.
#include "tobrin/scheduler.h"

#include <benchmark/benchmark.h>

namespace {

class CountingStarter final : public common::ProgramStarter {
public:
    bool start_program(const std::string& command_line, int style) override
    {
        benchmark::DoNotOptimize(command_line.data());
        benchmark::DoNotOptimize(style);
        ++m_started;
        return true;
    }
    long started() const { return m_started; }

private:
    long m_started { 0 };
};

tobrin::JobTable full_table(const std::string& time)
{
    tobrin::JobTable jobs;
    for (int row = 0; row < tobrin::job_count; ++row) {
        jobs[row] = { "/usr/local/bin/job" + std::to_string(row) + " --option value", time, "Y",
            row % 2 ? "Min" : "Norm", "1234567" };
    }
    return jobs;
}

// Every tick a new minute, and every row due: the scan and ten starts.
void tick_new_minute_all_due(benchmark::State& state)
{
    common::FixedClock clock({ 2001, 12, 24, 14, 30, 0 });
    CountingStarter starter;
    tobrin::Scheduler scheduler(clock, starter);
    const tobrin::JobTable jobs = full_table("xx:30");
    int hour = 14;
    for (auto _ : state) {
        hour = hour == 14 ? 15 : 14;
        clock.set({ 2001, 12, 24, hour, 30, 0 });
        benchmark::DoNotOptimize(scheduler.scheduler_tick(jobs, true));
    }
    state.counters["starts"] = benchmark::Counter(double(starter.started()), benchmark::Counter::kIsRate);
}
BENCHMARK(tick_new_minute_all_due);

// Every tick a new minute, no row due: the scan alone.
void tick_new_minute_none_due(benchmark::State& state)
{
    common::FixedClock clock({ 2001, 12, 24, 14, 30, 0 });
    CountingStarter starter;
    tobrin::Scheduler scheduler(clock, starter);
    const tobrin::JobTable jobs = full_table("09:15");
    int minute = 30;
    for (auto _ : state) {
        minute = minute == 30 ? 31 : 30;
        clock.set({ 2001, 12, 24, 14, minute, 0 });
        benchmark::DoNotOptimize(scheduler.scheduler_tick(jobs, true));
    }
}
BENCHMARK(tick_new_minute_none_due);

// A tick after a sleep of just under the clock-set limit: every minute since
// the latest one examined is examined at once.
void tick_catch_up(benchmark::State& state)
{
    tobrin::WallMinute minute = tobrin::wall_minute({ 2001, 12, 24, 9, 0, 0 });
    common::FixedClock clock(tobrin::date_time_of(minute));
    CountingStarter starter;
    tobrin::Scheduler scheduler(clock, starter);
    const tobrin::JobTable jobs = full_table("xx:30");
    scheduler.scheduler_tick(jobs, true);
    for (auto _ : state) {
        minute += tobrin::clock_set_minutes - 1;
        clock.set(tobrin::date_time_of(minute));
        benchmark::DoNotOptimize(scheduler.scheduler_tick(jobs, true));
    }
}
BENCHMARK(tick_catch_up);

// The other 59 ticks of a minute: the clock text, or nothing with the display off.
void tick_same_minute(benchmark::State& state)
{
    const bool display_on = state.range(0) != 0;
    common::FixedClock clock({ 2001, 12, 24, 14, 30, 0 });
    CountingStarter starter;
    tobrin::Scheduler scheduler(clock, starter);
    const tobrin::JobTable jobs = full_table("14:30");
    scheduler.scheduler_tick(jobs, display_on);
    for (auto _ : state)
        benchmark::DoNotOptimize(scheduler.scheduler_tick(jobs, display_on));
}
BENCHMARK(tick_same_minute)->Arg(1)->Arg(0)->ArgName("display_on");

} // namespace

BENCHMARK_MAIN();
