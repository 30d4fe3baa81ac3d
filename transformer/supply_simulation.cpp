/*
 * Runs the supply transients through a SpiceRunner and turns them into a SupplySimulation.
 * SettleListener receives each accepted time point, stores it in a SupplyWaveform, feeds the
 * output voltage to CycleMeans, and asks the runner to stop once settled_cycles gives a count.
 * run_supply then maps the runner's outcome and the listener's state to a failure, or measures the
 * last two cycles before the settling point. simulate_supply checks the settings, builds the
 * nominal and low-mains circuits, and runs them in turn with the same runner, progress function
 * and cancel flag.
 */
#include "transformer/supply_simulation.h"

#include <cmath>

namespace transformer {

namespace {

// Collects the vectors the figures read and stops the run once the mean
// output has settled.
class SettleListener final : public SpiceListener {
public:
    // progress is held by reference, so the function passed in must outlive the listener.
    // run_supply keeps both within one call.
    SettleListener(const SupplyCircuit& circuit, int limit_cycles, const SupplyProgressFunction& progress,
        bool low_mains)
        : m_means(circuit.period())
        , m_limit_cycles(limit_cycles)
        , m_progress(progress)
        , m_low_mains(low_mains)
    {
    }

    void vectors(const std::vector<std::string>& names) override
    {
        using namespace supply_nodes;
        const auto find = [&](const std::string& name) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == name)
                    return static_cast<int>(i);
            // -1 marks a name the simulator did not give.
            return -1;
        };
        // This order fixes what the indexes in point mean: time, the two winding nodes, the
        // output, then the branch currents of the three sense sources.
        m_index = { find("time"), find(secondary_a), find(secondary_b), find(output),
            find(std::string(secondary_sense) + "#branch"), find(std::string(diode_sense) + "#branch"),
            find(std::string(capacitor_sense) + "#branch") };
        m_complete = true;
        for (int i : m_index)
            m_complete = m_complete && i >= 0;
    }

    bool point(const std::vector<double>& v) override
    {
        // Without all seven vectors the run is stopped at its first point, and run_supply reports
        // the missing vectors.
        if (!m_complete)
            return false;
        const auto at = [&](int k) { return v[static_cast<std::size_t>(m_index[k])]; };
        const double t = at(0);
        // The secondary voltage is the difference between the two winding nodes.
        wave.add(t, at(1) - at(2), at(3), at(4), at(5), at(6));
        const std::size_t before = m_means.means().size();
        m_means.add(t, at(3));
        const auto& means = m_means.means();
        // Progress and settling are looked at only when this point closed at least one cycle.
        if (means.size() == before)
            return true;
        SupplyProgress p;
        p.low_mains = m_low_mains;
        p.cycles = static_cast<int>(means.size());
        p.limit_cycles = m_limit_cycles;
        // With one mean there is no change yet, and change_pct stays 0. Example: means 10.00 then
        // 10.02 give 0.2 %.
        if (means.size() >= 2)
            p.change_pct = 100 * std::abs(means.back() - means[means.size() - 2]) / std::abs(means.back());
        last_change_pct = p.change_pct;
        if (m_progress)
            m_progress(p);
        settled = settled_cycles(means);
        // Returning false asks the runner to stop, here once the output has settled.
        return !settled;
    }

    bool complete() const { return m_complete; }

    SupplyWaveform wave;
    std::optional<int> settled;
    double last_change_pct { 0 };

private:
    CycleMeans m_means;
    int m_limit_cycles;
    const SupplyProgressFunction& m_progress;
    bool m_low_mains;
    std::vector<int> m_index;
    bool m_complete { false };
};

SupplyRun fail(SupplyFailure failure, std::string message)
{
    SupplyRun run;
    run.failure = failure;
    run.message = std::move(message);
    return run;
}

} // namespace

SupplyRun run_supply(const SupplyCircuit& circuit, int limit_cycles, SpiceRunner& runner,
    const SupplyProgressFunction& progress, const std::atomic<bool>& cancel, bool low_mains)
{
    const double period = circuit.period();
    const double limit_seconds = limit_cycles * period;
    SettleListener listener(circuit, limit_cycles, progress, low_mains);
    // The netlist runs to the full limit; the listener normally stops it earlier.
    const SpiceRun spice = runner.run_transient(supply_netlist(circuit, limit_seconds), listener, cancel);
    if (spice.failure == SpiceFailure::Cancelled)
        return fail(SupplyFailure::Cancelled, "The simulation was cancelled.");
    if (spice.failure == SpiceFailure::Refused)
        return fail(SupplyFailure::Simulator, "ngspice did not accept the circuit:\n" + spice.message);
    // The time of the last stored point, or 0 when none came.
    const double reached = listener.wave.size() ? listener.wave.time.back() : 0;
    const auto no_convergence = [&] {
        return fail(SupplyFailure::NoConvergence,
            "ngspice could not find a solution for the circuit (no convergence) at "
                + fixed_text(reached * 1000, 3) + " ms of simulated time."
                + (spice.message.empty() ? "" : "\n" + spice.message));
    };
    if (spice.failure == SpiceFailure::Failed)
        return no_convergence();
    if (!listener.complete())
        return fail(SupplyFailure::Simulator, "ngspice did not give the vectors the figures need.");
    // A run that neither settled nor reached the limit ended on its own, which is reported as no
    // convergence. The relative margin of 1e-9 allows for rounding in the last time point.
    if (!listener.settled && reached < limit_seconds * (1 - 1e-9))
        return no_convergence();
    if (!listener.settled)
        return fail(SupplyFailure::NotSettled,
            "The DC output had not settled after " + std::to_string(limit_cycles)
                + " mains cycles, the limit of simulated time: its mean still changed by "
                + fixed_text(listener.last_change_pct, 3)
                + " % from one cycle to the next (settled is below 0.1 %).");

    SupplyRun run;
    run.circuit = circuit;
    run.cycles = *listener.settled;
    // Example with a 20 ms period that settles after 12 cycles: the stop is at 0.24 s, and the
    // figures and plot start at 0.20 s.
    run.stop_seconds = run.cycles * period;
    const double from = run.stop_seconds - 2 * period;
    run.figures = measure_supply(listener.wave, circuit, from, run.stop_seconds);
    run.last_cycles = listener.wave.tail(from);
    // The plot ends where the figures do: drop the points the run took
    // between settling and stopping.
    while (run.last_cycles.size() > 2 && run.last_cycles.time.back() > run.stop_seconds) {
        for (auto* v : { &run.last_cycles.time, &run.last_cycles.secondary_volts,
                 &run.last_cycles.output_volts, &run.last_cycles.secondary_amps, &run.last_cycles.diode_amps,
                 &run.last_cycles.capacitor_amps })
            v->pop_back();
    }
    // The exported netlist runs only to the settling point, not to the limit.
    run.netlist = supply_netlist(circuit, run.stop_seconds);
    return run;
}

SupplySimulation simulate_supply(const Model& model, const SupplySettings& settings, SpiceRunner& runner,
    const SupplyProgressFunction& progress, const std::atomic<bool>& cancel)
{
    SupplySimulation sim;
    // Records the failure in sim and returns a copy, so results gathered before it stay in the
    // copy.
    const auto stop = [&sim](SupplyFailure failure, std::string message) {
        sim.failure = failure;
        sim.message = std::move(message);
        return sim;
    };
    // A tolerance below 100 keeps the low mains share above zero.
    if (!std::isfinite(settings.tolerance_pct) || settings.tolerance_pct < 0 || settings.tolerance_pct >= 100)
        return stop(
            SupplyFailure::BadSetting, "The mains tolerance must be a number of % from 0 to below 100.");
    if (!std::isfinite(settings.needed_volts))
        return stop(SupplyFailure::BadSetting, "The least input voltage must be a number of volts.");
    // Both circuits are built before any run, so a setting that either circuit rejects fails
    // before simulator time is spent.
    SupplyCircuitOutcome nominal = supply_circuit(model, settings.options);
    if (!nominal.ok())
        return stop(nominal.failure, nominal.message);
    SupplyOptions low_options = settings.options;
    // Example: a 10 % tolerance gives a mains share of 0.9.
    low_options.mains_share = 1 - settings.tolerance_pct / 100;
    SupplyCircuitOutcome low = supply_circuit(model, low_options);
    if (!low.ok())
        return stop(low.failure, low.message);

    sim.diode_text = describe_diode(nominal.circuit.diode) + " "
        + describe_snubber(nominal.circuit.snubber_farads, nominal.circuit.snubber_ohms);
    sim.nominal = run_supply(nominal.circuit, settings.limit_cycles, runner, progress, cancel);
    if (!sim.nominal.ok())
        return stop(sim.nominal.failure, sim.nominal.message);
    // The table compares the model with the nominal run only.
    sim.rows = compare_figures(model, sim.nominal.figures);
    // The true flag labels the progress reports of this second run.
    sim.low_mains = run_supply(low.circuit, settings.limit_cycles, runner, progress, cancel, true);
    if (!sim.low_mains.ok())
        return stop(sim.low_mains.failure, "At the low end of the mains: " + sim.low_mains.message);
    // Headroom uses the trough of the low-mains run.
    sim.headroom
        = check_headroom(sim.low_mains.figures.trough, settings.needed_volts, settings.tolerance_pct);
    return sim;
}

} // namespace transformer
