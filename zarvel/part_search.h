// Find Parts: the capacitor and the three resistors, each from a preferred
// series within a range, that come closest to the frequency, gain and Q
// asked for, ranked by the worst of the three relative errors with an ideal
// op-amp. Searches every buildable set, pruned by bounds that never drop one
// that could rank. Numbers only; the window lists the sets and writes one.
#pragma once

#include "common/preferred_values.h"

#include <vector>

namespace zarvel {

struct PartTargets {
    double f0 { 0 }; // Hz
    double gain { 0 };
    double q { 0 };
};

// The capacitance in nF and the resistances in kilo-ohms, the fields' units.
struct PartRanges {
    common::ESeries capacitor_series { common::ESeries::E12 };
    double capacitor_low { 1 };
    double capacitor_high { 1000 };
    common::ESeries resistor_series { common::ESeries::E24 };
    double resistor_low { 1 };
    double resistor_high { 1000 };
};

// One set of parts (nF and kilo-ohms), what it gives and its relative errors
// (value / asked - 1).
struct PartSet {
    double capacitance { 0 };
    double r1 { 0 };
    double r2 { 0 };
    double r3 { 0 };
    double f0 { 0 };
    double gain { 0 };
    double q { 0 };
    double f0_error { 0 };
    double gain_error { 0 };
    double q_error { 0 };
    double worst { 0 }; // the largest of the three errors' sizes
};

// The figures and errors of one set; the search and any check of it use this.
PartSet evaluate_parts(const PartTargets& targets, double capacitance, double r1, double r2, double r3);

// Ranked best first: by worst error, then by capacitance, R1, R2 and R3, so
// that equal errors come in one order.
bool ranks_before(const PartSet& a, const PartSet& b);

inline constexpr size_t part_sets_shown = 10;

// The best count sets, or fewer when the ranges hold fewer; none when a
// target is not positive and finite.
std::vector<PartSet> find_parts(
    const PartTargets& targets, const PartRanges& ranges, size_t count = part_sets_shown);

} // namespace zarvel
