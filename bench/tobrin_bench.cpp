// The scheduler tick over a full job table: once a minute it scans all ten
// rows, every other second it only forms the clock text; after a sleep it
// catches up on every minute missed. The keeper_ cases run the same ticks
// through the run keeper, as the window does, with every row's history full
// and the look at the running runs that follows each tick; the work the
// window leaves until after the tick (removing old output files, saving
// tobrin.state) is measured on its own (keeper_remove_dropped,
// save_full_state). keeper_tick_ten_starts reports the plain tick beside it.
#include "tobrin/job_runner.h"
#include "tobrin/run_keeper.h"
#include "tobrin/scheduler.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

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

// Every tick the clock is set three hours on, to a minute every row is due
// at: ten starts each tick.
void tick_ten_starts(benchmark::State& state)
{
    tobrin::WallMinute minute = tobrin::wall_minute({ 2001, 12, 24, 14, 30, 0 });
    common::FixedClock clock(tobrin::date_time_of(minute));
    CountingStarter starter;
    tobrin::Scheduler scheduler(clock, starter);
    const tobrin::JobTable jobs = full_table("xx:30");
    for (auto _ : state) {
        minute += tobrin::clock_set_minutes;
        clock.set(tobrin::date_time_of(minute));
        benchmark::DoNotOptimize(scheduler.scheduler_tick(jobs, true));
    }
    state.counters["starts_per_tick"] = double(starter.started()) / double(state.iterations());
}
BENCHMARK(tick_ten_starts);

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

// Starts nothing and says every run started; each has ended by the first
// look at it, as a short job has by the next second.
class CountingRunner final : public tobrin::JobRunner {
public:
    tobrin::Launch launch(const std::string& command_line, int style, const tobrin::RunName& run) override
    {
        benchmark::DoNotOptimize(command_line.data());
        benchmark::DoNotOptimize(style);
        benchmark::DoNotOptimize(run.id);
        return { true, 1, {} };
    }
    std::optional<tobrin::RunEnd> ended(int, const tobrin::RunName&) override
    {
        return tobrin::RunEnd { tobrin::RunStatus::Exited, 0, 1200, 512, {} };
    }
};

// The processor time this thread has used: on a loaded machine the time
// on the wall says more about the other programs than about the tick.
std::chrono::nanoseconds thread_cpu_now()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Ten rows of a hundred ended runs each, a year back.
tobrin::StateTable full_histories()
{
    tobrin::StateTable state;
    for (int row = 0; row < tobrin::job_count; ++row) {
        for (size_t run = 0; run < tobrin::runs_kept; ++run) {
            state.rows[row].runs.push_back(
                { state.next_id++, tobrin::wall_minute({ 2000, 12, 24, 9, 0, 0 }), { 2000, 12, 24, 9, 0, 1 },
                    tobrin::RunTrigger::Schedule, tobrin::RunStatus::Exited, 0, 1200, 512, 0, {} });
        }
        state.rows[row].examined = tobrin::wall_minute({ 2001, 12, 24, 14, 29, 0 });
    }
    return state;
}

// The keeper and scheduler of a window, with full histories; the output
// folder already made, so that no start looks for it.
struct KeptTick {
    explicit KeptTick(common::DateTime now)
        : clock(now)
    {
        keeper.adopt(full_histories());
    }
    tobrin::TickReport tick(const tobrin::JobTable& jobs, bool display_on)
    {
        tobrin::TickReport report = scheduler.scheduler_tick(jobs, display_on);
        keeper.poll();
        return report;
    }
    common::FixedClock clock;
    CountingRunner runner;
    tobrin::RunKeeper keeper { clock, runner, "/nonexistent/output" };
    tobrin::Scheduler scheduler { clock, keeper };
};

void keeper_tick_new_minute_all_due(benchmark::State& state)
{
    KeptTick kept({ 2001, 12, 24, 14, 30, 0 });
    const tobrin::JobTable jobs = full_table("xx:30");
    int hour = 14;
    for (auto _ : state) {
        hour = hour == 14 ? 15 : 14;
        kept.clock.set({ 2001, 12, 24, hour, 30, 0 });
        benchmark::DoNotOptimize(kept.tick(jobs, true));
    }
}
BENCHMARK(keeper_tick_new_minute_all_due);

// The tick with ten starts through the keeper, beside the same tick of the
// plain scheduler (tick_ten_starts): same fake clock, same table, a do-nothing
// starter underneath. Both loops are timed here again, by the processor time
// of this thread, so that the counters show, per tick, the plain tick
// (plain_ns), the keeper's tick (keeper_ns) and keeper_ns / plain_ns
// (times_plain): what the run records, the full histories and the look at
// the runs add to a tick. It should stay at 2 or below. On a loaded machine
// the times wander; counting instructions is steadier:
//   valgrind --tool=callgrind bench/tobrin_bench --benchmark_filter=ten_starts
//   callgrind_annotate --inclusive=yes --tree=caller callgrind.out.PID
// and compare, per call, Scheduler::scheduler_tick under tick_ten_starts
// with Scheduler::scheduler_tick plus RunKeeper::poll_running under
// keeper_tick_ten_starts (whose own plain loop calls scheduler_tick as
// often again). Removing the files of the runs that left the histories is
// not part of the tick: the window does it after the tick (see
// keeper_remove_dropped), as it saves tobrin.state (save_full_state).
void keeper_tick_ten_starts(benchmark::State& state)
{
    tobrin::WallMinute minute = tobrin::wall_minute({ 2001, 12, 24, 14, 30, 0 });
    KeptTick kept(tobrin::date_time_of(minute));
    const tobrin::JobTable jobs = full_table("xx:30");
    std::uint64_t first_id = kept.keeper.state().next_id;
    const auto keeper_from = thread_cpu_now();
    for (auto _ : state) {
        minute += tobrin::clock_set_minutes;
        kept.clock.set(tobrin::date_time_of(minute));
        benchmark::DoNotOptimize(kept.tick(jobs, true));
    }
    const auto keeper_to = thread_cpu_now();
    state.counters["starts_per_tick"]
        = double(kept.keeper.state().next_id - first_id) / double(state.iterations());

    common::FixedClock clock(tobrin::date_time_of(minute));
    CountingStarter starter;
    tobrin::Scheduler scheduler(clock, starter);
    const auto plain_from = thread_cpu_now();
    for (benchmark::IterationCount tick = 0; tick < state.iterations(); ++tick) {
        minute += tobrin::clock_set_minutes;
        clock.set(tobrin::date_time_of(minute));
        benchmark::DoNotOptimize(scheduler.scheduler_tick(jobs, true));
    }
    const auto plain_to = thread_cpu_now();
    const double ticks = double(state.iterations());
    const double keeper_ns
        = std::chrono::duration<double, std::nano>(keeper_to - keeper_from).count() / ticks;
    const double plain_ns = std::chrono::duration<double, std::nano>(plain_to - plain_from).count() / ticks;
    state.counters["keeper_ns"] = keeper_ns;
    state.counters["plain_ns"] = plain_ns;
    state.counters["times_plain"] = plain_ns > 0 ? keeper_ns / plain_ns : 0;
}
BENCHMARK(keeper_tick_ten_starts);

void keeper_tick_new_minute_none_due(benchmark::State& state)
{
    KeptTick kept({ 2001, 12, 24, 14, 30, 0 });
    const tobrin::JobTable jobs = full_table("09:15");
    int minute = 30;
    for (auto _ : state) {
        minute = minute == 30 ? 31 : 30;
        kept.clock.set({ 2001, 12, 24, 14, minute, 0 });
        benchmark::DoNotOptimize(kept.tick(jobs, true));
    }
}
BENCHMARK(keeper_tick_new_minute_none_due);

void keeper_tick_same_minute(benchmark::State& state)
{
    const bool display_on = state.range(0) != 0;
    KeptTick kept({ 2001, 12, 24, 14, 30, 0 });
    const tobrin::JobTable jobs = full_table("14:30");
    kept.tick(jobs, display_on);
    for (auto _ : state)
        benchmark::DoNotOptimize(kept.tick(jobs, display_on));
}
BENCHMARK(keeper_tick_same_minute)->Arg(1)->Arg(0)->ArgName("display_on");

// What the window does after a tick that pushed ten runs out of the
// histories: removing their files (here none are there, so only the calls).
void keeper_remove_dropped(benchmark::State& state)
{
    tobrin::WallMinute minute = tobrin::wall_minute({ 2001, 12, 24, 14, 30, 0 });
    KeptTick kept(tobrin::date_time_of(minute));
    const tobrin::JobTable jobs = full_table("xx:30");
    for (auto _ : state) {
        state.PauseTiming();
        minute += tobrin::clock_set_minutes;
        kept.clock.set(tobrin::date_time_of(minute));
        kept.tick(jobs, true);
        state.ResumeTiming();
        kept.keeper.remove_dropped_files();
    }
}
BENCHMARK(keeper_remove_dropped);

// What one start costs the real runner: the watcher and the program
// started (/bin/true), until the watcher has made its end file.
void real_start(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tobrin_bench_runs";
    std::filesystem::create_directories(folder);
    tobrin::WatchedRunner runner("/nonexistent");
    const std::string stem = (folder / "").string();
    const tobrin::RunName run { stem, 1 };
    const tobrin::RunFiles files = run.files();
    for (auto _ : state) {
        const tobrin::Launch launch = runner.launch("true", common::style_minimized, run);
        if (!launch.started) {
            state.SkipWithError("true could not be started");
            break;
        }
        while (!runner.ended(launch.pid, run))
            std::this_thread::yield();
        std::filesystem::remove(files.end);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(real_start)->Unit(benchmark::kMicrosecond)->Iterations(200);

// What the window adds after a tick that started or ended a run: saving
// tobrin.state with every history full (an atomic save, synced to disk).
void save_full_state(benchmark::State& state)
{
    const tobrin::StateTable full = full_histories();
    const std::string path = std::filesystem::temp_directory_path() / "tobrin_bench.state";
    for (auto _ : state)
        benchmark::DoNotOptimize(tobrin::save_state(full, path));
    std::filesystem::remove(path);
}
BENCHMARK(save_full_state)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
