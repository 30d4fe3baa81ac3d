// Find Pairs: the R1 and R2, both from a preferred series within a range,
// whose reference voltage and LED current come closest to those asked for,
// ranked by the sum of the two relative errors. Every pair of the range is
// considered; for each R1 only the R2 values near the best one are tried,
// as the error only grows away from it. Numbers only; the window lists them.
#pragma once

#include "common/preferred_values.h"

#include <vector>

namespace barvion {

struct PairTargets {
    double vref { 0 }; // V
    double current { 0 }; // mA
};

struct PairRange {
    common::ESeries series { common::ESeries::E24 };
    double low { 0.1 }; // kilo-ohms
    double high { 1000 };
};

// A pair in kilo-ohms, what it gives (the formulas of calc_actual, without
// rounding) and its relative errors (value / asked - 1).
struct PairSet {
    double r1 { 0 };
    double r2 { 0 };
    double vref { 0 };
    double current { 0 };
    double vref_error { 0 };
    double current_error { 0 };
    double combined { 0 }; // |vref_error| + |current_error|
};

PairSet evaluate_pair(const PairTargets& targets, double r1, double r2);

// Best first: by combined error, then by R1, then by R2.
bool pair_ranks_before(const PairSet& a, const PairSet& b);

inline constexpr size_t pairs_shown = 5;

// The best count pairs, fewer when the range holds fewer; none when a target
// is not positive and finite.
std::vector<PairSet> find_pairs(
    const PairTargets& targets, const PairRange& range, size_t count = pairs_shown);

} // namespace barvion
