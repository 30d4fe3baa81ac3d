/*
 * Builds intervals around nominal values, visits every corner of a set of intervals or a number of
 * uniform draws within them, and sums up the resulting figures as percentiles, a histogram, a
 * yield or a Spread. Each visit gets a span over one buffer that the next corner or draw
 * overwrites, so a caller that keeps values must copy them during the call.
 */
#include "common/tolerance.h"

#include <algorithm>
#include <cmath>

namespace common {

Interval within_tolerance(double nominal, double fraction)
{
    // min and max put the ends in order when nominal is negative: nominal -10 with 0.1 gives a =
    // -9 and b = -11, so the interval runs from -11 to -9.
    const double a = nominal * (1 - fraction), b = nominal * (1 + fraction);
    return { std::min(a, b), std::max(a, b) };
}

void for_each_corner(std::span<const Interval> intervals, const std::function<void(Values)>& visit)
{
    // Past the limit nothing is visited at all; 20 intervals already give 1,048,576 corners.
    if (intervals.size() > max_corner_intervals)
        return;
    std::vector<double> corner(intervals.size());
    const std::uint64_t count = std::uint64_t { 1 } << intervals.size();
    for (std::uint64_t k = 0; k < count; ++k) {
        for (size_t i = 0; i < intervals.size(); ++i)
            corner[i] = (k >> i) & 1 ? intervals[i].high : intervals[i].low;
        visit(corner);
    }
}

void for_each_draw(std::span<const Interval> intervals, int draws, RandomSource& random,
    const std::function<void(Values)>& visit)
{
    std::vector<double> draw(intervals.size());
    for (int n = 0; n < draws; ++n) {
        for (size_t i = 0; i < intervals.size(); ++i) {
            const Interval& range = intervals[i];
            // Never past the high end, whatever the rounding of the product.
            draw[i] = std::min(range.high, range.low + (range.high - range.low) * random.next());
        }
        visit(draw);
    }
}

Random seeded_random(std::uint64_t seed)
{
    Random random;
    // Whole seeds below 2^53 are exact doubles, and distinct ones give
    // distinct starting states.
    random.seed(double(seed));
    return random;
}

double percentile(Values sorted, double p)
{
    if (sorted.empty())
        return 0;
    // With 5 sorted values and p = 99, rank is 3.96, so the result is sorted[3] plus 0.96 of the
    // step up to sorted[4].
    const double rank = std::clamp(p, 0.0, 100.0) / 100 * double(sorted.size() - 1);
    const size_t below = size_t(std::floor(rank));
    if (below + 1 >= sorted.size())
        return sorted.back();
    return sorted[below] + (rank - double(below)) * (sorted[below + 1] - sorted[below]);
}

Histogram histogram(Values values, int bins)
{
    Histogram result;
    if (values.empty() || bins < 1)
        return result;
    auto [least, greatest] = std::minmax_element(values.begin(), values.end());
    result.low = *least;
    result.high = *greatest;
    result.counts.assign(size_t(bins), 0);
    const double width = result.high - result.low;
    for (double value : values) {
        // From 0 to 10 in 5 bins, 3 lands in bin 1 and 10 would land in bin 5, which the clamp
        // below moves into the last bin; when all values are equal, every one goes to bin 0.
        size_t bin = width > 0 ? size_t((value - result.low) / width * bins) : 0;
        ++result.counts[std::min(bin, size_t(bins - 1))];
    }
    return result;
}

double yield(Values values, Interval limits)
{
    if (values.empty())
        return 0;
    const auto inside
        = std::count_if(values.begin(), values.end(), [&](double v) { return limits.contains(v); });
    return double(inside) / double(values.size());
}

Spread spread_of(std::vector<double> values)
{
    Spread spread;
    std::sort(values.begin(), values.end());
    spread.sorted = std::move(values);
    if (spread.sorted.empty())
        return spread;
    spread.least = spread.sorted.front();
    spread.greatest = spread.sorted.back();
    spread.p1 = percentile(spread.sorted, 1);
    spread.p50 = percentile(spread.sorted, 50);
    spread.p99 = percentile(spread.sorted, 99);
    return spread;
}

} // namespace common
