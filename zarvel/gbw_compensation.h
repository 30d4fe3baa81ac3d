// Compensate for GBW: the resistors for which the filter, built around an
// op-amp of the given gain-bandwidth product, peaks at the frequency, gain
// and Q asked for, as measured on its response. Starts from the ideal
// design and corrects the three resistors together; says when no positive
// resistors can do it. Numbers only; the window offers to write them.
#pragma once

#include "common/outcome.h"
#include "zarvel/filter_response.h"
#include "zarvel/part_search.h"

namespace zarvel {

enum class CompensationFailure { None, BadTarget, NoSolution };

struct CompensationOutcome : common::Outcome<CompensationFailure> {
    MfbCircuit circuit; // the capacitance given, R1 to R3 in ohms
    BandFigures achieved; // measured with the op-amp
};

// capacitance in farads, gbw in Hz.
CompensationOutcome compensate_for_gbw(const PartTargets& targets, double capacitance, double gbw);

} // namespace zarvel
