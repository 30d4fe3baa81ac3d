#include "common/preferred_values.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace common;

TEST(PreferredValues, SeriesHoldTheirDecadeInOrder)
{
    struct Case {
        ESeries series;
        size_t count;
        int first;
        int last;
    };
    const Case cases[] = {
        { ESeries::E6, 6, 10, 68 },
        { ESeries::E12, 12, 10, 82 },
        { ESeries::E24, 24, 10, 91 },
        { ESeries::E96, 96, 100, 976 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(series_name(c.series));
        auto steps = series_steps(c.series);
        ASSERT_EQ(steps.size(), c.count);
        EXPECT_EQ(steps.front(), c.first);
        EXPECT_EQ(steps.back(), c.last);
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_LT(steps[i - 1], steps[i]) << "at " << i;
    }
}

TEST(PreferredValues, E6AndE12AreEveryOtherValueOfTheNext)
{
    auto e6 = series_steps(ESeries::E6);
    auto e12 = series_steps(ESeries::E12);
    auto e24 = series_steps(ESeries::E24);
    for (size_t i = 0; i < e12.size(); ++i)
        EXPECT_EQ(e12[i], e24[2 * i]) << "at " << i;
    for (size_t i = 0; i < e6.size(); ++i)
        EXPECT_EQ(e6[i], e12[2 * i]) << "at " << i;
}

TEST(PreferredValues, SeriesInRangeHoldsBothEndsAndNothingBeyond)
{
    struct Case {
        const char* what;
        ESeries series;
        double low, high;
        size_t count;
        double first, last;
    };
    const Case cases[] = {
        { "three decades of E6 with both ends", ESeries::E6, 1, 1000, 19, 1, 1000 },
        { "E12 between two values", ESeries::E12, 1.1, 5, 8, 1.2, 4.7 },
        { "ends that are values", ESeries::E24, 4.3, 5.1, 3, 4.3, 5.1 },
        { "E96 over three decades", ESeries::E96, 1000, 1e6, 289, 1000, 1e6 },
        { "small values", ESeries::E12, 1e-12, 1e-9, 37, 1e-12, 1e-9 },
        { "a range between two values", ESeries::E12, 4.8, 5.5, 0, 0, 0 },
        { "upside down", ESeries::E12, 10, 1, 0, 0, 0 },
        { "not positive", ESeries::E12, 0, 10, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto values = series_in_range(c.series, c.low, c.high);
        ASSERT_EQ(values.size(), c.count);
        if (values.empty())
            continue;
        EXPECT_DOUBLE_EQ(values.front(), c.first);
        EXPECT_DOUBLE_EQ(values.back(), c.last);
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_LT(values[i - 1], values[i]);
    }
    // Each value is the one the series names, not a product of roundings.
    EXPECT_EQ(series_in_range(ESeries::E12, 4000, 5000).front(), 4700.0);
}

TEST(PreferredValues, E96StepsAreTheRoundedGeometricSeries)
{
    // Every E96 value is 10^(i/96) to three significant digits; a mistyped
    // step breaks this, where E12 and E24 have historical exceptions.
    auto e96 = series_steps(ESeries::E96);
    for (size_t i = 0; i < e96.size(); ++i)
        EXPECT_EQ(e96[i], std::lround(100 * std::pow(10.0, double(i) / 96))) << "at " << i;
}

TEST(PreferredValues, NearestInRatioAcrossDecades)
{
    struct Case {
        double value;
        ESeries series;
        double expected;
    };
    const Case cases[] = {
        { 79577.47, ESeries::E24, 82000 }, // 79.6k: 82k is 3.0% away, 75k 6.1%
        { 79577.47, ESeries::E12, 82000 },
        { 79577.47, ESeries::E96, 78700 }, // 78.7k is 1.1% away, 80.6k 1.3%
        { 1624.03, ESeries::E24, 1600 },
        { 1624.03, ESeries::E96, 1620 },
        { 159154.94, ESeries::E24, 160000 },
        { 159154.94, ESeries::E12, 150000 }, // 6.1% down against 13.1% up
        { 4.7, ESeries::E12, 4.7 }, // a series value stays itself
        { 0.0047, ESeries::E12, 0.0047 },
        { 9.6, ESeries::E24, 10 }, // past the last step, to the next decade
        { 9.5, ESeries::E24, 9.1 }, // sqrt(91) = 9.539 is the midpoint
        { 9.8, ESeries::E96, 9.76 },
        { 9.9, ESeries::E96, 10 },
        { 0.95, ESeries::E12, 1.0 }, // sqrt(0.82) = 0.906 is the midpoint
        { 0.9, ESeries::E12, 0.82 },
        { 1.095, ESeries::E12, 1.0 }, // sqrt(1.2) = 1.0954 is the midpoint
        { 1.096, ESeries::E12, 1.2 },
        { 1e-7, ESeries::E24, 1e-7 },
        { 3.3e12, ESeries::E24, 3.3e12 },
        { 1000, ESeries::E96, 1000 },
        { 999.99, ESeries::E96, 1000 },
    };
    for (const Case& c : cases) {
        auto nearest = nearest_preferred(c.value, c.series);
        ASSERT_TRUE(nearest.has_value()) << c.value;
        EXPECT_EQ(nearest->value(), c.expected) << c.value << " in " << series_name(c.series);
    }
}

TEST(PreferredValues, OnlyPositiveFiniteValuesHaveANearest)
{
    for (double value : { 0.0, -0.0, -4.7, HUGE_VAL, -HUGE_VAL, std::nan("") })
        EXPECT_FALSE(nearest_preferred(value, ESeries::E24).has_value()) << value;
}

TEST(PreferredValues, StepsWalkAcrossDecadeBoundaries)
{
    struct Case {
        double start;
        long steps;
        double expected;
    };
    const Case cases[] = {
        { 9.1, 1, 10 },
        { 10, -1, 9.1 },
        { 1.0, -1, 0.91 },
        { 0.91, 2, 1.1 },
        { 4.3, 24, 43 },
        { 4.3, -48, 0.043 },
    };
    for (const Case& c : cases) {
        auto start = nearest_preferred(c.start, ESeries::E24);
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(start->next(c.steps).value(), c.expected) << c.start << " moved by " << c.steps;
    }
}
