// The SPICE netlist of the built filter, as ngspice runs it: two copies of the
// circuit fed by one AC source, one with a high-gain controlled source as its
// op-amp and one with a single-pole gain-bandwidth-limited op-amp, an AC sweep
// around f0 and a control block that prints f0, peak gain and Q of both.
// Comments give the design. Lines only; saving them is left to the window.
#pragma once

#include "common/outcome.h"
#include "zarvel/filter_response.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zarvel {

// The gain of the controlled source that stands for the ideal op-amp.
inline constexpr double ideal_source_gain = 1e8;

struct NetlistDesign {
    MfbCircuit circuit;
    double gbw { 1e6 }; // Hz, for the limited op-amp
    // The seven field texts as the window shows them (frequency, gain, Q,
    // capacitance, R1, R2, R3), quoted in the comments.
    std::array<std::string, 7> field_texts;
};

enum class NetlistFailure { None, NotANumber };

// The lines, or why there are none: a part, a frequency or a figure of the
// design that is not a finite number, or a part of 0.
struct NetlistOutcome : common::Outcome<NetlistFailure> {
    std::vector<std::string> lines;
};

NetlistOutcome spice_netlist(const NetlistDesign& design);

// A number as SPICE reads it: ten significant digits, an exponent where
// needed, never a scale letter (SPICE reads "1M" as milli). Nothing for a
// number that is not finite, nor for 0 or a number so near it that only a
// subnormal double holds it: every number the netlist writes is a part, a
// gain or a frequency, and none of them may be 0.
std::optional<std::string> spice_number(double value);

} // namespace zarvel
