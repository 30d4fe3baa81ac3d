// Tolerance statistics the designers share: parts whose values lie anywhere
// within an interval, every corner of those intervals, Monte Carlo draws
// uniform within them from a RandomSource, and the percentiles, histogram
// and yield of a figure over the draws. Numbers only; what a circuit does
// with the values is the caller's function.
#pragma once

#include "common/random.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace common {

struct Interval {
    double low { 0 };
    double high { 0 };

    bool contains(double value) const { return value >= low && value <= high; }
};

// nominal less and more the fraction of it (0.01 for 1%), low end first.
Interval within_tolerance(double nominal, double fraction);

using Values = std::span<const double>;

// Calls visit with every corner of the intervals, each value at its low or
// its high end: 2^n corners, corner k taking interval i at its high end when
// bit i of k is set. At most max_corner_intervals intervals.
inline constexpr size_t max_corner_intervals = 20;
void for_each_corner(std::span<const Interval> intervals, const std::function<void(Values)>& visit);

// Calls visit draws times with one value drawn uniformly within each
// interval, low + (high - low) u, taking u from random interval by interval.
void for_each_draw(std::span<const Interval> intervals, int draws, RandomSource& random,
    const std::function<void(Values)>& visit);

// A seeded generator: the same seed gives the same draws on any machine.
Random seeded_random(std::uint64_t seed);

// The p-th percentile (0 to 100) of values sorted smallest first, between
// the two nearest ranks: rank p / 100 (n - 1) counted from 0.
double percentile(Values sorted, double p);

// values in bins equal bins from the least to the greatest value; the
// greatest falls in the last bin.
struct Histogram {
    double low { 0 };
    double high { 0 };
    std::vector<int> counts;

    double bin_width() const { return counts.empty() ? 0 : (high - low) / double(counts.size()); }
};
Histogram histogram(Values values, int bins);

// The share of values (0 to 1) within limits, both ends included.
double yield(Values values, Interval limits);

// One figure over the draws: sorted, its extremes and the percentiles the
// windows show.
struct Spread {
    std::vector<double> sorted;
    double least { 0 };
    double greatest { 0 };
    double p1 { 0 };
    double p50 { 0 };
    double p99 { 0 };
};
Spread spread_of(std::vector<double> values);

} // namespace common
