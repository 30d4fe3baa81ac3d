// One supply simulation as the Supply Simulation window asks for it: the
// circuit from the model, a transient that runs until the mean output
// changes by less than 0.1% from one mains cycle to the next (within a limit
// of simulated time), the figures of its last two cycles beside the model's,
// and the same at the low end of the mains tolerance for the headroom check.
// The simulator is a SpiceRunner; progress goes to a function that may be
// called from the simulator's thread. No Qt.
#pragma once

#include "transformer/spice_runner.h"
#include "transformer/supply_circuit.h"
#include "transformer/supply_figures.h"

#include <atomic>
#include <functional>

namespace transformer {

struct SupplySettings {
    SupplyOptions options;
    double tolerance_pct { 10 }; // the mains tolerance, ±
    double needed_volts { 0 }; // the least input the circuit after the capacitor needs
    int limit_cycles { 200 }; // the limit of simulated time, in mains cycles
};

struct SupplyProgress {
    bool low_mains { false }; // the second run, at the low end of the tolerance
    int cycles { 0 }; // whole cycles simulated so far
    int limit_cycles { 0 };
    double change_pct { 0 }; // the last cycle's mean against the one before
};
using SupplyProgressFunction = std::function<void(const SupplyProgress&)>;

// One transient of one circuit.
struct SupplyRun : common::Outcome<SupplyFailure> {
    SupplyCircuit circuit;
    int cycles { 0 }; // whole cycles run when the output had settled
    double stop_seconds { 0 };
    SupplyFigures figures; // over the last two cycles
    SupplyWaveform last_cycles; // the points of the last two cycles, for the plot
    std::string netlist; // the circuit run to stop_seconds, for ngspice -b
};

SupplyRun run_supply(const SupplyCircuit& circuit, int limit_cycles, SpiceRunner& runner,
    const SupplyProgressFunction& progress, const std::atomic<bool>& cancel, bool low_mains = false);

struct SupplySimulation : common::Outcome<SupplyFailure> {
    SupplyRun nominal;
    SupplyRun low_mains;
    std::vector<FigureRow> rows;
    Headroom headroom;
    std::string diode_text;
};

SupplySimulation simulate_supply(const Model& model, const SupplySettings& settings, SpiceRunner& runner,
    const SupplyProgressFunction& progress, const std::atomic<bool>& cancel);

} // namespace transformer
