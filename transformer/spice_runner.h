// The seam between the supply simulation and a circuit simulator: run one
// transient of a netlist, hand each accepted time point to a listener that
// may ask to stop, and stop at once when cancelled. NgspiceRunner runs
// ngspice's shared library; the simulation's own rules live in
// supply_simulation. No Qt.
#pragma once

#include "common/outcome.h"

#include <atomic>
#include <string>
#include <vector>

namespace transformer {

class SpiceListener {
public:
    virtual ~SpiceListener() = default;
    // The names of the vectors, in the order point() gets their values;
    // called once before the first point. Names are in lower case: "time",
    // a node's name, or a voltage source's name followed by "#branch".
    virtual void vectors(const std::vector<std::string>& names) = 0;
    // One accepted time point; false asks the runner to stop the run.
    virtual bool point(const std::vector<double>& values) = 0;
};

enum class SpiceFailure {
    None,
    Cancelled,
    Refused, // the netlist did not load
    Failed, // the analysis stopped on an error, or the simulator is unusable
};

struct SpiceRun : common::Outcome<SpiceFailure> {
    bool stopped { false }; // the listener asked to stop before the end
};

class SpiceRunner {
public:
    virtual ~SpiceRunner() = default;
    // Runs on the calling thread until the transient ends, the listener asks
    // to stop or `cancel` becomes true. The message of a failure holds the
    // simulator's own error lines.
    virtual SpiceRun run_transient(
        const std::string& netlist, SpiceListener& listener, const std::atomic<bool>& cancel)
        = 0;
};

} // namespace transformer
