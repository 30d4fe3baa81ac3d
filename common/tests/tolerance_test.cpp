/*
 * Tests the tolerance helpers. They make an interval around a nominal value and list every corner,
 * meaning each mix of interval ends. They draw uniform values inside the intervals from a fixed or
 * seeded source. They sum up results by percentile, spread, histogram and yield. FixedRandom gives
 * a known sequence of fractions, so each draw can be checked exactly.
 */
#include "common/tolerance.h"

#include <gtest/gtest.h>

#include <set>

using namespace common;

namespace {

// Gives the fractions it was made with, in turn.
class FixedRandom final : public RandomSource {
public:
    explicit FixedRandom(std::vector<double> sequence)
        : m_sequence(std::move(sequence))
    {
    }
    // Wraps to the first fraction after the last, so any number of calls gets an answer.
    double next() override { return m_sequence[m_at++ % m_sequence.size()]; }

private:
    std::vector<double> m_sequence;
    size_t m_at { 0 };
};

} // namespace

TEST(Tolerance, WithinToleranceKeepsTheLowEndFirst)
{
    // With a negative nominal the ends are ordered by value, so -100 at 5% gives low -105 and high
    // -95.
    const Interval plus = within_tolerance(100, 0.05), minus = within_tolerance(-100, 0.05);
    EXPECT_DOUBLE_EQ(plus.low, 95);
    EXPECT_DOUBLE_EQ(plus.high, 105);
    EXPECT_DOUBLE_EQ(minus.low, -105);
    EXPECT_DOUBLE_EQ(minus.high, -95);
    // Both ends count as inside, and just past the high end does not.
    EXPECT_TRUE(plus.contains(95) && plus.contains(105) && !plus.contains(105.0001));
}

TEST(Tolerance, EveryCornerComesOnceWithEachValueAtAnEnd)
{
    const Interval intervals[] = { { 1, 2 }, { 10, 20 }, { 100, 200 } };
    std::multiset<std::vector<double>> seen;
    for_each_corner(intervals, [&](Values corner) { seen.insert({ corner.begin(), corner.end() }); });
    // Three intervals with two ends each give 2^3 = 8 corners.
    ASSERT_EQ(seen.size(), 8u);
    for (const auto& corner : seen) {
        EXPECT_EQ(seen.count(corner), 1u);
        for (size_t i = 0; i < corner.size(); ++i)
            EXPECT_TRUE(corner[i] == intervals[i].low || corner[i] == intervals[i].high);
    }
    // Corner 5 (binary 101): the first and third at their high ends.
    std::vector<std::vector<double>> in_order;
    for_each_corner(intervals, [&](Values corner) { in_order.push_back({ corner.begin(), corner.end() }); });
    // Bit i of the corner's index picks the high end of interval i, with bit 0 for the first
    // interval.
    EXPECT_EQ(in_order[5], (std::vector<double> { 2, 10, 200 }));

    int none = 0;
    // With no intervals the callback still runs once, on an empty corner, so none becomes 0 + 1.
    for_each_corner({}, [&](Values corner) { none += int(corner.size()) + 1; });
    EXPECT_EQ(none, 1) << "no intervals: the one corner of the nominal values";
}

TEST(Tolerance, DrawsAreUniformWithinTheIntervalsInOrder)
{
    const Interval intervals[] = { { 10, 20 }, { -1, 1 } };
    FixedRandom fixed({ 0.0, 0.5, 0.25, 0.999999 });
    std::vector<std::vector<double>> draws;
    for_each_draw(intervals, 2, fixed, [&](Values draw) { draws.push_back({ draw.begin(), draw.end() }); });
    ASSERT_EQ(draws.size(), 2u);
    // Each draw takes one fraction per interval, in order. So 0.0 gives 10 + 0·10 = 10 and 0.5
    // gives -1 + 0.5·2 = 0.
    EXPECT_EQ(draws[0], (std::vector<double> { 10, 0 }));
    EXPECT_DOUBLE_EQ(draws[1][0], 12.5);
    // 0.999999 gives -1 + 1.999998, just short of the high end.
    EXPECT_NEAR(draws[1][1], 1, 1e-5);
}

TEST(Tolerance, ASeedRepeatsItsDrawsAndAnotherSeedDoesNot)
{
    const Interval intervals[] = { within_tolerance(1000, 0.01), within_tolerance(1e-8, 0.05) };
    auto run = [&](std::uint64_t seed) {
        Random random = seeded_random(seed);
        std::vector<double> all;
        for_each_draw(intervals, 500, random, [&](Values draw) {
            for (size_t i = 0; i < draw.size(); ++i) {
                EXPECT_TRUE(intervals[i].contains(draw[i])) << draw[i];
                all.push_back(draw[i]);
            }
        });
        return all;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
    // Uniform: about half the draws of the first part lie below its nominal.
    const auto draws = run(7);
    int below = 0;
    // Each draw adds two values to the flat list, so a step of 2 visits only the first part.
    for (size_t i = 0; i < draws.size(); i += 2)
        below += draws[i] < 1000;
    // Half of 500 draws is 250, and 50 either way allows for chance.
    EXPECT_NEAR(below, 250, 50);
}

TEST(Tolerance, PercentilesLieBetweenTheNearestRanks)
{
    struct Case {
        std::vector<double> sorted;
        double p;
        double expected;
    };
    const Case cases[] = {
        { { 1, 2, 3, 4, 5 }, 50, 3 },
        { { 1, 2, 3, 4 }, 50, 2.5 },
        { { 0, 10 }, 1, 0.1 },
        { { 0, 10 }, 99, 9.9 },
        { { 7 }, 99, 7 },
        { { 1, 2, 3 }, 0, 1 },
        { { 1, 2, 3 }, 100, 3 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(percentile(c.sorted, c.p), c.expected) << c.p;
    // An empty input gives 0 rather than failing.
    EXPECT_EQ(percentile({}, 50), 0);

    std::vector<double> hundred_and_one;
    // The values go in descending order, so spread_of must sort them itself. With 101 values rank
    // p holds p.
    for (int i = 100; i >= 0; --i)
        hundred_and_one.push_back(i);
    const Spread spread = spread_of(hundred_and_one);
    EXPECT_EQ(spread.least, 0);
    EXPECT_EQ(spread.greatest, 100);
    EXPECT_DOUBLE_EQ(spread.p1, 1);
    EXPECT_DOUBLE_EQ(spread.p50, 50);
    EXPECT_DOUBLE_EQ(spread.p99, 99);
}

TEST(Tolerance, HistogramCountsEveryValueOnceAndYieldCountsTheEnds)
{
    const std::vector<double> values { 0, 0.5, 1, 1, 2.5, 3.9, 4 };
    const Histogram bars = histogram(values, 4);
    EXPECT_EQ(bars.low, 0);
    EXPECT_EQ(bars.high, 4);
    // Bins of width 1 over [0, 4] hold {0, 0.5}, {1, 1}, {2.5}, {3.9, 4}, so the top end falls in
    // the last bin.
    EXPECT_EQ(bars.counts, (std::vector<int> { 2, 2, 1, 2 }));
    EXPECT_DOUBLE_EQ(bars.bin_width(), 1);
    // Equal values give a range of zero, and all of them land in the first bin.
    EXPECT_EQ(histogram(std::vector<double>(3, 5.0), 4).counts, (std::vector<int> { 3, 0, 0, 0 }));

    // Both ends count: 1, 1, 2.5, 3.9 and 4 lie in [1, 4], which is 5 of the 7 values.
    EXPECT_DOUBLE_EQ(yield(values, { 1, 4 }), 5.0 / 7);
    EXPECT_DOUBLE_EQ(yield(values, { 4.5, 5 }), 0);
    EXPECT_EQ(yield({}, { 0, 1 }), 0);
}
