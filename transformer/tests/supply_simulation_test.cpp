// The supply simulation through ngspice's shared library, in this process:
// its figures against those `ngspice -b` prints for the netlist it exports,
// cancelling, and the messages of a run that fails.
#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"
#include "transformer/ngspice_runner.h"
#include "transformer/supply_simulation.h"
#include "transformer/tests/worked_examples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <map>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace transformer {
namespace {

using common::test_support::TemporaryFolder;

Model calculated(FieldTexts fields)
{
    Model model;
    const Cycle cycle = run_calculation_cycle(model, fields);
    EXPECT_TRUE(cycle.last().ok()) << cycle.last().message;
    return model;
}

// Runs `ngspice -b` on the file and gives the .meas figures it printed.
std::map<std::string, double> batch_figures(const TemporaryFolder& folder, const std::string& netlist)
{
    folder.write("supply.cir", netlist);
    const std::string cir = folder.file("supply.cir");
    const std::string out = folder.file("supply.out");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = NGSPICE_PROGRAM;
    std::string batch = "-b";
    std::string file = cir;
    char* argv[] = { program.data(), batch.data(), file.data(), nullptr };
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder.read("supply.out");

    std::map<std::string, double> figures;
    std::istringstream lines(folder.read("supply.out"));
    const std::regex figure(R"(^(\w+)\s+=\s+([-+0-9.eE]+))");
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, match, figure))
            figures[match[1]] = std::stod(match[2]);
    return figures;
}

struct ExampleCase {
    const char* name;
    FieldTexts fields;
    SupplyLoadKind load;
};

class SupplyAgainstBatch : public ::testing::TestWithParam<ExampleCase> { };

// The figures the window shows come from the library run; the netlist it
// exports, run by ngspice on its own, must print the same within 0.5%.
TEST_P(SupplyAgainstBatch, EmbeddedFiguresMatchNgspiceBatch)
{
    const Model model = calculated(GetParam().fields);
    SupplySettings settings;
    settings.options.load_kind = GetParam().load;
    NgspiceRunner runner;
    std::atomic<bool> cancel { false };
    int reports = 0;
    const SupplySimulation sim = simulate_supply(
        model, settings, runner, [&](const SupplyProgress&) { ++reports; }, cancel);
    ASSERT_TRUE(sim.ok()) << sim.message;
    EXPECT_GE(sim.nominal.cycles, settle_min_cycles);
    EXPECT_LT(sim.nominal.cycles, settings.limit_cycles);
    EXPECT_GE(reports, sim.nominal.cycles);

    TemporaryFolder folder;
    const auto batch = batch_figures(folder, sim.nominal.netlist);
    const SupplyFigures& f = sim.nominal.figures;
    const std::pair<const char*, double> pairs[] = {
        { "dc_peak", f.dc_peak },
        { "dc_mean", f.dc_mean },
        { "ripple_pp", f.ripple_pp },
        { "trough", f.trough },
        { "conduction_ms", f.conduction_ms },
        { "secondary_peak", f.secondary_peak },
        { "secondary_rms", f.secondary_rms },
        { "capacitor_rms", f.capacitor_rms },
        { "diode_peak", f.diode_peak },
        { "diode_mean", f.diode_mean },
        { "va_used", f.va_used },
    };
    for (const auto& [name, embedded] : pairs) {
        ASSERT_TRUE(batch.count(name)) << name << " missing from ngspice's output";
        EXPECT_NEAR(embedded, batch.at(name), 0.005 * std::abs(batch.at(name))) << name;
        EXPECT_GT(embedded, 0) << name;
    }
    // The quick model is pessimistic; the peak lies between it and the
    // open-circuit peak less two diode drops.
    EXPECT_GT(f.dc_peak, model.dc_volts);
    EXPECT_LT(f.dc_peak, model.no_load_volts * std::sqrt(2.0) - 1.6);
    // Each diode carries half the DC load.
    const double load = GetParam().load == SupplyLoadKind::ConstantCurrent
        ? model.load_amps
        : f.dc_mean / (model.dc_volts / model.load_amps);
    EXPECT_NEAR(f.diode_mean, load / 2, 0.005 * load);
    // The low end of the mains gives a lower trough.
    EXPECT_LT(sim.low_mains.figures.trough, f.trough);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, SupplyAgainstBatch,
    ::testing::Values(ExampleCase { "first", examples::first_example(), SupplyLoadKind::ConstantCurrent },
        ExampleCase { "second", examples::second_example(), SupplyLoadKind::ConstantCurrent },
        ExampleCase { "first_resistor", examples::first_example(), SupplyLoadKind::Resistor }),
    [](const auto& info) { return std::string(info.param.name); });

// A circuit whose capacitor starts far from its working voltage and charges
// slowly: many cycles before it settles.
SupplyCircuit slow_circuit()
{
    Model model = calculated(examples::first_example());
    model.filter_uf = 2'000'000;
    model.dc_volts = 5;
    SupplyCircuitOutcome outcome = supply_circuit(model, {});
    EXPECT_TRUE(outcome.ok());
    return outcome.circuit;
}

TEST(SupplyRun, CancelStopsTheRunAndTheNextRunWorks)
{
    NgspiceRunner runner;
    std::atomic<bool> cancel { false };
    // Cancelled before it starts, and again in the middle of a run.
    cancel = true;
    EXPECT_EQ(run_supply(slow_circuit(), 2000, runner, {}, cancel).failure, SupplyFailure::Cancelled);
    cancel = false;
    int last_cycle = 0;
    const SupplyRun halted = run_supply(
        slow_circuit(), 2000, runner,
        [&](const SupplyProgress& p) {
            last_cycle = p.cycles;
            if (p.cycles == 3)
                cancel = true;
        },
        cancel);
    EXPECT_EQ(halted.failure, SupplyFailure::Cancelled);
    EXPECT_EQ(halted.message, "The simulation was cancelled.");
    EXPECT_LT(last_cycle, 100);

    cancel = false;
    const SupplySimulation sim
        = simulate_supply(calculated(examples::first_example()), {}, runner, {}, cancel);
    EXPECT_TRUE(sim.ok()) << sim.message;
}

// ngspice is one simulator per process: runs started together from two
// threads take turns and each gets its own figures.
TEST(SupplyRun, RunsFromTwoThreadsTakeTurns)
{
    const Model first = calculated(examples::first_example());
    const Model second = calculated(examples::second_example());
    std::atomic<bool> cancel { false };
    SupplySimulation from_thread;
    std::thread other([&] {
        NgspiceRunner runner;
        from_thread = simulate_supply(second, {}, runner, {}, cancel);
    });
    NgspiceRunner runner;
    const SupplySimulation here = simulate_supply(first, {}, runner, {}, cancel);
    other.join();
    ASSERT_TRUE(here.ok()) << here.message;
    ASSERT_TRUE(from_thread.ok()) << from_thread.message;
    const SupplySimulation alone = simulate_supply(second, {}, runner, {}, cancel);
    EXPECT_DOUBLE_EQ(from_thread.nominal.figures.dc_peak, alone.nominal.figures.dc_peak);
    EXPECT_GT(here.nominal.figures.dc_peak, 60);
    EXPECT_LT(from_thread.nominal.figures.dc_peak, 25);
}

TEST(SupplyRun, FailuresSayWhy)
{
    NgspiceRunner runner;
    std::atomic<bool> cancel { false };

    const SupplyRun unsettled = run_supply(slow_circuit(), 6, runner, {}, cancel);
    EXPECT_EQ(unsettled.failure, SupplyFailure::NotSettled);
    EXPECT_NE(unsettled.message.find("had not settled after 6 mains cycles"), std::string::npos)
        << unsettled.message;

    // A diode with no series resistance and no capacitance that switches a
    // current source in a nanohenry: ngspice gives up on the time step.
    SupplyCircuit stiff = slow_circuit();
    stiff.diode.series_ohms = 0;
    stiff.diode.junction_farads = 0;
    stiff.series_ohms = 0;
    stiff.leakage_henries = 1e-9;
    const SupplyRun stuck = run_supply(stiff, 50, runner, {}, cancel);
    EXPECT_EQ(stuck.failure, SupplyFailure::NoConvergence) << stuck.message;
    EXPECT_NE(stuck.message.find("no convergence"), std::string::npos) << stuck.message;

    Model model = calculated(examples::first_example());
    const struct {
        const char* name;
        double Model::*field;
        SupplyFailure failure;
        const char* words;
    } rows[] = {
        { "no load", &Model::load_amps, SupplyFailure::NoLoad, "no load" },
        { "no capacitor", &Model::filter_uf, SupplyFailure::NoCapacitance, "no reservoir capacitor" },
        { "no result", &Model::dc_volts, SupplyFailure::NotCalculated, "no DC result" },
    };
    SupplySettings out_of_range;
    out_of_range.tolerance_pct = 100;
    EXPECT_EQ(simulate_supply(model, out_of_range, runner, {}, cancel).failure, SupplyFailure::BadSetting);
    for (const auto& row : rows) {
        Model broken = model;
        broken.*row.field = 0;
        const SupplySimulation sim = simulate_supply(broken, {}, runner, {}, cancel);
        EXPECT_EQ(sim.failure, row.failure) << row.name;
        EXPECT_NE(sim.message.find(row.words), std::string::npos) << row.name << ": " << sim.message;
    }
}

// A listener that records what the runner hands it.
class Recorder final : public SpiceListener {
public:
    void vectors(const std::vector<std::string>& n) override { names = n; }
    bool point(const std::vector<double>&) override { return ++points < 1'000'000; }
    std::vector<std::string> names;
    int points { 0 };
};

TEST(NgspiceRunner, RefusedNetlistGivesNgspicesReason)
{
    NgspiceRunner runner;
    std::atomic<bool> cancel { false };
    Recorder recorder;
    const SpiceRun run = runner.run_transient(
        "* broken\nV1 a 0 SIN(0 1 50)\nQ1 a b c nomodel\n.tran 1m 10m\n.end\n", recorder, cancel);
    EXPECT_EQ(run.failure, SpiceFailure::Refused);
    EXPECT_FALSE(run.message.empty());
    EXPECT_EQ(recorder.points, 0);

    // A plain run afterwards gives every vector, in lower case.
    Recorder good;
    const SpiceRun ok = runner.run_transient("* divider\nV1 a 0 SIN(0 1 50)\nR1 a b 1k\nR2 b 0 1k\n"
                                             ".tran 1m 20m 0 1m\n.end\n",
        good, cancel);
    EXPECT_TRUE(ok.ok()) << ok.message;
    EXPECT_FALSE(ok.stopped);
    EXPECT_GT(good.points, 10);
    EXPECT_NE(std::find(good.names.begin(), good.names.end(), "time"), good.names.end());
    EXPECT_NE(std::find(good.names.begin(), good.names.end(), "v1#branch"), good.names.end());
}

} // namespace
} // namespace transformer
