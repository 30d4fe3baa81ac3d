// transformer's supply simulation: one transient of the first worked example
// in ngspice's shared library against `ngspice -b` on the same netlist (the
// library run should take no more than 1.2 times as long), and the first
// worked example from the model's record to its first full result (both
// mains runs, figures and headroom).
#include "transformer/ngspice_runner.h"
#include "transformer/supply_simulation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace transformer;

Model first_example()
{
    Model model;
    FieldTexts fields { { "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "240V 50Hz" };
    run_calculation_cycle(model, fields);
    return model;
}

// The netlist the window exports for the first example: run to the time the
// output settled.
const std::string& settled_netlist()
{
    static const std::string netlist = [] {
        NgspiceRunner runner;
        std::atomic<bool> cancel { false };
        const SupplySimulation sim = simulate_supply(first_example(), {}, runner, {}, cancel);
        if (!sim.ok())
            throw std::runtime_error(sim.message);
        return sim.nominal.netlist;
    }();
    return netlist;
}

class Counter final : public SpiceListener {
public:
    void vectors(const std::vector<std::string>&) override { }
    bool point(const std::vector<double>&) override
    {
        ++points;
        return true;
    }
    long points { 0 };
};

void EmbeddedRunOfTheExportedNetlist(benchmark::State& state)
{
    const std::string& netlist = settled_netlist();
    NgspiceRunner runner;
    std::atomic<bool> cancel { false };
    for (auto _ : state) {
        Counter counter;
        const SpiceRun run = runner.run_transient(netlist, counter, cancel);
        if (!run.ok())
            state.SkipWithError(run.message.c_str());
        benchmark::DoNotOptimize(counter.points);
    }
}
BENCHMARK(EmbeddedRunOfTheExportedNetlist)->Unit(benchmark::kMillisecond)->UseRealTime();

void NgspiceBatchOfTheExportedNetlist(benchmark::State& state)
{
    char path[] = "/tmp/supply-bench-XXXXXX.cir";
    const int fd = mkstemps(path, 4);
    const std::string& netlist = settled_netlist();
    if (fd < 0 || write(fd, netlist.data(), netlist.size()) != static_cast<ssize_t>(netlist.size())) {
        state.SkipWithError("cannot write the netlist");
        return;
    }
    close(fd);
    std::string program = "ngspice", batch = "-b";
    char* argv[] = { program.data(), batch.data(), path, nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "ngspice", &actions, nullptr, argv, environ) != 0
            || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("ngspice -b failed");
    }
    posix_spawn_file_actions_destroy(&actions);
    std::remove(path);
}
BENCHMARK(NgspiceBatchOfTheExportedNetlist)->Unit(benchmark::kMillisecond)->UseRealTime();

void FirstExampleToItsFirstFullResult(benchmark::State& state)
{
    const Model model = first_example();
    NgspiceRunner runner;
    std::atomic<bool> cancel { false };
    for (auto _ : state) {
        const SupplySimulation sim = simulate_supply(model, {}, runner, {}, cancel);
        if (!sim.ok())
            state.SkipWithError(sim.message.c_str());
        benchmark::DoNotOptimize(sim.rows.size());
    }
}
BENCHMARK(FirstExampleToItsFirstFullResult)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
