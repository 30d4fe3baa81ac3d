/*
 * Checks the tolerance figures of a resistor pair. At the nominal reference and adjust current,
 * bar_figures must give what pair_vref and pair_current give. The worst case must equal the
 * extremes over all sixteen corners, built here by hand. A seeded random run must stay within
 * those corners and give the same draws again for the same seed.
 */
#include "barvion/bar_tolerance.h"
#include "barvion/preferred_pair.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace barvion;

TEST(BarTolerance, NominalChipGivesTheFormulasOfCalculateActual)
{
    // 1.25 and 0.08 are the reference and adjust current that this file treats as nominal.
    const BarFigures figures = bar_figures(1.62, 4.4, 1.25, 0.08);
    EXPECT_DOUBLE_EQ(figures.vref, pair_vref(1.62, 4.4));
    EXPECT_NEAR(figures.current, pair_current(1.62, figures.vref), 1e-12);
}

// The least and greatest against the sixteen corners, each built here by hand.
TEST(BarTolerance, WorstCaseIsTheExtremesOfEveryCorner)
{
    struct Case {
        const char* what;
        double r1, r2;
        BarToleranceSettings settings;
    };
    // Settings far wider than the defaults, so the corners lie well away from nominal.
    BarToleranceSettings wide;
    wide.resistor_tolerance = 0.05;
    wide.reference = { 1.15, 1.35 };
    wide.adjust_current = { 0.02, 0.15 };
    const Case cases[] = {
        { "worked pair, defaults", 1.6, 4.3, {} },
        { "R2 small", 1.2, 0.1, {} },
        { "wide spreads", 3.3, 10, wide },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& s = c.settings;
        // Starts from infinities so that the first corner sets both bounds.
        BarFigures least { HUGE_VAL, HUGE_VAL }, greatest { -HUGE_VAL, -HUGE_VAL };
        // R1, R2, the reference and the adjust current each take their low and high values: 2 × 2
        // × 2 × 2 = 16 corners.
        for (double a : { 1 - s.resistor_tolerance, 1 + s.resistor_tolerance })
            for (double b : { 1 - s.resistor_tolerance, 1 + s.resistor_tolerance })
                for (double reference : { s.reference.low, s.reference.high })
                    for (double adjust : { s.adjust_current.low, s.adjust_current.high }) {
                        const BarFigures f = bar_figures(c.r1 * a, c.r2 * b, reference, adjust);
                        least = { std::min(least.vref, f.vref), std::min(least.current, f.current) };
                        greatest = { std::max(greatest.vref, f.vref), std::max(greatest.current, f.current) };
                    }
        const BarWorstCase worst = bar_worst_case(c.r1, c.r2, s);
        EXPECT_EQ(worst.corners, 16u);
        EXPECT_DOUBLE_EQ(worst.least.vref, least.vref);
        EXPECT_DOUBLE_EQ(worst.least.current, least.current);
        EXPECT_DOUBLE_EQ(worst.greatest.vref, greatest.vref);
        EXPECT_DOUBLE_EQ(worst.greatest.current, greatest.current);
        const BarFigures nominal = bar_figures(c.r1, c.r2, 1.25, 0.08);
        // The corners reach beyond nominal: some corner gives a lower Vref, and some corner gives
        // a higher current.
        EXPECT_LT(worst.least.vref, nominal.vref);
        EXPECT_GT(worst.greatest.current, nominal.current);
    }
}

TEST(BarTolerance, EveryDrawFallsWithinTheCornersAndASeedRepeats)
{
    BarToleranceSettings settings;
    settings.seed = 99;
    const BarMonteCarlo run = bar_monte_carlo(1.6, 4.3, settings);
    const BarWorstCase worst = bar_worst_case(1.6, 4.3, settings);
    // With the default settings a run keeps 1000 draws.
    ASSERT_EQ(run.vref.sorted.size(), 1000u);
    EXPECT_GE(run.vref.least, worst.least.vref);
    EXPECT_LE(run.vref.greatest, worst.greatest.vref);
    EXPECT_GE(run.current.least, worst.least.current);
    EXPECT_LE(run.current.greatest, worst.greatest.current);
    // Spread over most of the room between the corners, centred near nominal.
    EXPECT_GT(run.vref.p99 - run.vref.p1, 0.5 * (worst.greatest.vref - worst.least.vref));
    EXPECT_NEAR(run.vref.p50, bar_figures(1.6, 4.3, 1.25, 0.08).vref, 0.05);
    // Running again with seed 99 repeats the draws exactly; seed 100 gives different ones.
    EXPECT_EQ(bar_monte_carlo(1.6, 4.3, settings).vref.sorted, run.vref.sorted);
    settings.seed = 100;
    EXPECT_NE(bar_monte_carlo(1.6, 4.3, settings).vref.sorted, run.vref.sorted);
}
