// The SpiceRunner over ngspice's shared library (libngspice), in this
// process: the netlist goes in through ngSpice_Circ, the transient runs on
// ngspice's background thread (bg_run) and is stopped with bg_halt, and the
// points arrive through its data callback. ngspice keeps one global
// simulator per process, so runs from any number of runners take turns.
// No Qt.
#pragma once

#include "transformer/spice_runner.h"

namespace transformer {

class NgspiceRunner final : public SpiceRunner {
public:
    SpiceRun run_transient(
        const std::string& netlist, SpiceListener& listener, const std::atomic<bool>& cancel) override;
};

} // namespace transformer
