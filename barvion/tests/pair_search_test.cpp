#include "barvion/pair_search.h"
#include "barvion/preferred_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace barvion;
using common::ESeries;

namespace {

// Every pair of the range, ranked: what the search must give.
std::vector<PairSet> every_pair(const PairTargets& targets, const PairRange& range, size_t count)
{
    const auto values = common::series_in_range(range.series, range.low, range.high);
    std::vector<PairSet> all;
    for (double r1 : values)
        for (double r2 : values)
            all.push_back(evaluate_pair(targets, r1, r2));
    std::sort(all.begin(), all.end(), pair_ranks_before);
    all.resize(std::min(all.size(), count));
    return all;
}

} // namespace

TEST(PairSearch, EvaluatesAPairAsCalculateActualDoes)
{
    const PairSet pair = evaluate_pair({ 5, 10 }, 1.62, 4.4);
    EXPECT_DOUBLE_EQ(pair.vref, pair_vref(1.62, 4.4));
    EXPECT_DOUBLE_EQ(pair.current, pair_current(1.62, pair.vref));
    EXPECT_NEAR(pair.vref, 5.0, 0.01);
    EXPECT_NEAR(pair.current, 9.99, 0.01);
    EXPECT_DOUBLE_EQ(pair.combined, std::abs(pair.vref / 5 - 1) + std::abs(pair.current / 10 - 1));
}

// The search gives exactly the pairs, in the order, of trying every pair,
// for every series, on targets in and out of reach.
TEST(PairSearch, EqualsAnExhaustiveSearchForEverySeries)
{
    const PairTargets targets[] = {
        { 5, 10 }, // the worked example
        { 1.25, 10 }, // R2 of 0: the smallest R2 of the range
        { 2, 5 }, { 12, 30 }, { 3.3, 1.6 }, // current below Vref / 2.2: R1 would be negative
        { 1, 10 }, // Vref below the internal reference
        { 4, 2.2 * 4 / 2.2 + 0.5 }, // Vref / 2.2 close to the current
    };
    const PairRange ranges[] = {
        { ESeries::E12, 0.1, 1000 },
        { ESeries::E24, 0.1, 1000 },
        { ESeries::E96, 0.1, 1000 },
        { ESeries::E24, 1, 4.7 },
        { ESeries::E96, 10, 12 },
    };
    for (const PairRange& range : ranges)
        for (const PairTargets& t : targets) {
            SCOPED_TRACE(std::string(common::series_name(range.series)) + " from " + std::to_string(range.low)
                + " to " + std::to_string(range.high) + ", Vref " + std::to_string(t.vref) + ", I "
                + std::to_string(t.current));
            const auto found = find_pairs(t, range);
            const auto expected = every_pair(t, range, pairs_shown);
            ASSERT_EQ(found.size(), expected.size());
            for (size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].r1, expected[i].r1) << "rank " << i;
                EXPECT_EQ(found[i].r2, expected[i].r2) << "rank " << i;
                EXPECT_EQ(found[i].combined, expected[i].combined) << "rank " << i;
            }
        }
}

TEST(PairSearch, FewerPairsOrNoneWhereTheRangeOrTargetsAllowNoMore)
{
    EXPECT_EQ(find_pairs({ 5, 10 }, { ESeries::E12, 4.7, 5.6 }).size(), 4u);
    EXPECT_TRUE(find_pairs({ 5, 10 }, { ESeries::E12, 4.8, 5.5 }).empty());
    EXPECT_TRUE(find_pairs({ 0, 10 }, {}).empty());
    EXPECT_TRUE(find_pairs({ 5, -1 }, {}).empty());
    EXPECT_TRUE(find_pairs({ 5, HUGE_VAL }, {}).empty());
    // E96 comes closer than the nearest E24 pair of the window.
    const auto e96 = find_pairs({ 5, 10 }, { ESeries::E96, 0.1, 1000 });
    const auto e24 = nearest_e24_pair(5, 10);
    ASSERT_FALSE(e96.empty());
    ASSERT_TRUE(e24.has_value());
    EXPECT_LE(e96.front().combined, evaluate_pair({ 5, 10 }, e24->r1, e24->r2).combined);
}
