#include "zarvel/part_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zarvel;
using common::ESeries;

namespace {

// Every set of the ranges, ranked: what the search must give.
std::vector<PartSet> every_set(const PartTargets& targets, const PartRanges& ranges, size_t count)
{
    const auto capacitors
        = common::series_in_range(ranges.capacitor_series, ranges.capacitor_low, ranges.capacitor_high);
    const auto resistors
        = common::series_in_range(ranges.resistor_series, ranges.resistor_low, ranges.resistor_high);
    std::vector<PartSet> best;
    for (double c : capacitors)
        for (double r1 : resistors)
            for (double r2 : resistors)
                for (double r3 : resistors) {
                    const PartSet set = evaluate_parts(targets, c, r1, r2, r3);
                    if (best.size() == count && !ranks_before(set, best.back()))
                        continue;
                    best.insert(std::upper_bound(best.begin(), best.end(), set, ranks_before), set);
                    if (best.size() > count)
                        best.pop_back();
                }
    return best;
}

std::string describe(const PartSet& set)
{
    return std::to_string(set.capacitance) + " nF " + std::to_string(set.r1) + "/" + std::to_string(set.r2)
        + "/" + std::to_string(set.r3) + " k worst " + std::to_string(set.worst);
}

} // namespace

TEST(PartSearch, EvaluatesASetAsCalculateFDoes)
{
    // 10 nF with 79.577 k, 1.624 k, 159.154 k: 1000.01 Hz, gain 1, Q 5.
    const PartSet set = evaluate_parts({ 1000, 1, 5 }, 10, 79.577, 1.624, 159.154);
    EXPECT_NEAR(set.f0, 1000.0129, 1e-3);
    EXPECT_NEAR(set.gain, 1, 1e-6);
    EXPECT_NEAR(set.q, 5.0000, 1e-4);
    EXPECT_NEAR(set.f0_error, 1.29e-5, 1e-6);
    EXPECT_DOUBLE_EQ(
        set.worst, std::max({ std::abs(set.f0_error), std::abs(set.gain_error), std::abs(set.q_error) }));
}

// The pruned search gives exactly the sets, in the order, of trying every
// one, for every pair of series and targets across the ranges' corners.
TEST(PartSearch, EqualsAnExhaustiveSearch)
{
    struct Case {
        const char* what;
        PartTargets targets;
        PartRanges ranges;
    };
    // Ranges of a decade or two: every set of three decades is too many to
    // try one by one here (the search itself takes them in its stride).
    const PartRanges e6_e12 { ESeries::E6, 1, 1000, ESeries::E12, 1, 1000 };
    const PartRanges e6_e24 { ESeries::E6, 1, 1000, ESeries::E24, 10, 1000 };
    const PartRanges e12_e12 { ESeries::E12, 1, 1000, ESeries::E12, 1, 1000 };
    const PartRanges e12_e24 { ESeries::E12, 1, 100, ESeries::E24, 1, 100 };
    const PartRanges e6_e96 { ESeries::E6, 1, 100, ESeries::E96, 10, 50 };
    const PartRanges e12_e96 { ESeries::E12, 5, 50, ESeries::E96, 5, 30 };
    const Case cases[] = {
        { "1 kHz, G 1, Q 5", { 1000, 1, 5 }, e12_e24 },
        { "1 kHz, G 1, Q 5, E6 and E12", { 1000, 1, 5 }, e6_e12 },
        { "10 kHz, G 2, Q 10", { 10000, 2, 10 }, e12_e12 },
        { "100 Hz, G 0.5, Q 0.7", { 100, 0.5, 0.7 }, e6_e24 },
        { "gain above 2 Q^2: no set comes close", { 1000, 10, 1 }, e12_e12 },
        { "far outside the ranges", { 5, 1, 30 }, e6_e12 },
        { "5 kHz, G 1, Q 10, E96", { 5000, 1, 10 }, e6_e96 },
        { "1.5 kHz, G 1, Q 3, E96", { 1500, 1, 3 }, e12_e96 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = find_parts(c.targets, c.ranges);
        const auto expected = every_set(c.targets, c.ranges, part_sets_shown);
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(describe(found[i]), describe(expected[i])) << "rank " << i;
        for (size_t i = 1; i < found.size(); ++i)
            EXPECT_LE(found[i - 1].worst, found[i].worst);
    }
}

TEST(PartSearch, GivesFewerSetsOrNoneWhereTheRangesOrTargetsAllowNoMore)
{
    // One capacitor and two resistors: eight sets in all.
    const PartRanges tiny { ESeries::E12, 10, 10, ESeries::E12, 4.7, 5.6 };
    EXPECT_EQ(find_parts({ 1000, 1, 5 }, tiny).size(), 8u);
    EXPECT_TRUE(find_parts({ 1000, 1, 5 }, { ESeries::E12, 4.8, 5.5, ESeries::E12, 1, 1000 }).empty());
    EXPECT_TRUE(find_parts({ 0, 1, 5 }, {}).empty());
    EXPECT_TRUE(find_parts({ 1000, 1, -5 }, {}).empty());
    EXPECT_TRUE(find_parts({ 1000, std::nan(""), 5 }, {}).empty());
}

// The best of the full ranges with E96 and E12 comes within half a percent
// of every figure, and every set is made of the ranges' values.
TEST(PartSearch, FullE96RangeFindsCloseSetsOfBuyableParts)
{
    const PartRanges ranges { ESeries::E12, 1, 1000, ESeries::E96, 1, 1000 };
    const auto found = find_parts({ 1000, 1, 5 }, ranges);
    ASSERT_EQ(found.size(), part_sets_shown);
    EXPECT_LT(found.front().worst, 0.005);
    const auto capacitors = common::series_in_range(ESeries::E12, 1, 1000);
    const auto resistors = common::series_in_range(ESeries::E96, 1, 1000);
    auto in = [](const std::vector<double>& values, double v) {
        return std::find(values.begin(), values.end(), v) != values.end();
    };
    for (const PartSet& set : found) {
        EXPECT_TRUE(in(capacitors, set.capacitance));
        EXPECT_TRUE(in(resistors, set.r1) && in(resistors, set.r2) && in(resistors, set.r3)) << describe(set);
    }
}
