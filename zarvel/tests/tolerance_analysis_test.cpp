#include "zarvel/gbw_compensation.h"
#include "zarvel/tolerance_analysis.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zarvel;

namespace {

const MfbCircuit worked { 10e-9, 79577, 1624, 159154 }; // 1 kHz, gain 1, Q 5

bool near(double a, double b, double relative) { return std::abs(a - b) <= relative * std::abs(b); }

} // namespace

TEST(ToleranceAnalysis, TwoCapacitorTransferAgreesWithTheEqualOneAndItsClosedForm)
{
    for (std::optional<double> gbw : { std::optional<double> {}, std::optional<double> { 1e6 } }) {
        const MfbParts parts = parts_of(worked, gbw);
        for (double f : { 100.0, 950.0, 1000.0, 1100.0, 30000.0 }) {
            const auto ours = parts_transfer(parts, f), theirs = transfer(worked, OpAmp { gbw }, f);
            EXPECT_NEAR(std::abs(ours - theirs), 0, 1e-9 * std::abs(theirs)) << f;
        }
    }
    // Unequal capacitors: at the closed form's f0 the ideal response is real
    // and as large as its gain, and half as strong in power at the -3 dB
    // points a Q of that size puts either side.
    const MfbParts uneven { 10.5e-9, 9.5e-9, 80000, 1600, 160000, std::nullopt };
    const auto closed = figures_of(uneven);
    ASSERT_TRUE(closed.has_value());
    const auto at_f0 = parts_transfer(uneven, closed->f0);
    EXPECT_NEAR(at_f0.imag(), 0, 1e-9 * closed->gain);
    EXPECT_NEAR(-at_f0.real(), closed->gain, 1e-9 * closed->gain);
    const double half = 1 / (2 * closed->q);
    for (double sign : { -1.0, 1.0 }) {
        const double edge = closed->f0 * (std::sqrt(1 + half * half) + sign * half);
        EXPECT_NEAR(std::abs(parts_transfer(uneven, edge)), closed->gain / std::sqrt(2.0), 1e-9);
    }
    const BandFigures equal = ideal_band(worked);
    const auto same = figures_of(parts_of(worked, std::nullopt));
    EXPECT_DOUBLE_EQ(same->f0, equal.f0);
    EXPECT_DOUBLE_EQ(same->gain, equal.gain);
    EXPECT_NEAR(same->q, equal.q, 1e-12);
}

// The worst case is the least and greatest over the corners, each corner
// built here by hand from its own choice of ends.
TEST(ToleranceAnalysis, WorstCaseIsTheExtremesOfEveryCorner)
{
    struct Case {
        const char* what;
        ToleranceSettings settings;
    };
    ToleranceSettings with_gbw;
    with_gbw.gbw = 1e6;
    with_gbw.gbw_spread = 0.3;
    ToleranceSettings loose;
    loose.resistor_tolerance = 0.05;
    loose.capacitor_tolerance = 0.2;
    const Case cases[]
        = { { "1% and 5%", {} }, { "5% and 20%", loose }, { "with an op-amp of 1 MHz +-30%", with_gbw } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToleranceSettings& s = c.settings;
        const double rl = 1 - s.resistor_tolerance, rh = 1 + s.resistor_tolerance;
        const double cl = 1 - s.capacitor_tolerance, ch = 1 + s.capacitor_tolerance;
        std::vector<std::optional<double>> gbws { std::nullopt };
        if (s.gbw)
            gbws = { *s.gbw * (1 - s.gbw_spread), *s.gbw * (1 + s.gbw_spread) };
        Figures least { HUGE_VAL, HUGE_VAL, HUGE_VAL }, greatest { 0, 0, 0 };
        size_t corners = 0;
        for (double a : { rl, rh })
            for (double b : { rl, rh })
                for (double d : { rl, rh })
                    for (double c1 : { cl, ch })
                        for (double c2 : { cl, ch })
                            for (auto gbw : gbws) {
                                MfbParts parts { worked.capacitance * c1, worked.capacitance * c2,
                                    worked.r1 * a, worked.r2 * b, worked.r3 * d, gbw };
                                const auto f = figures_of(parts);
                                ASSERT_TRUE(f.has_value());
                                ++corners;
                                least = { std::min(least.f0, f->f0), std::min(least.gain, f->gain),
                                    std::min(least.q, f->q) };
                                greatest = { std::max(greatest.f0, f->f0), std::max(greatest.gain, f->gain),
                                    std::max(greatest.q, f->q) };
                            }
        const WorstCase worst = worst_case(worked, s);
        EXPECT_EQ(worst.corners, corners);
        EXPECT_DOUBLE_EQ(worst.least.f0, least.f0);
        EXPECT_DOUBLE_EQ(worst.least.gain, least.gain);
        EXPECT_DOUBLE_EQ(worst.least.q, least.q);
        EXPECT_DOUBLE_EQ(worst.greatest.f0, greatest.f0);
        EXPECT_DOUBLE_EQ(worst.greatest.gain, greatest.gain);
        EXPECT_DOUBLE_EQ(worst.greatest.q, greatest.q);
        EXPECT_LT(worst.least.f0, ideal_band(worked).f0);
        EXPECT_GT(worst.greatest.f0, ideal_band(worked).f0);
    }
}

TEST(ToleranceAnalysis, MonteCarloRepeatsItsSeedAndStaysWithinTheCorners)
{
    ToleranceSettings settings;
    settings.draws = 400;
    settings.seed = 12345;
    const MonteCarloRun run = monte_carlo(worked, settings), again = monte_carlo(worked, settings);
    ASSERT_EQ(run.draws.size(), 400u);
    EXPECT_EQ(run.f0.sorted, again.f0.sorted);
    EXPECT_EQ(run.q.sorted, again.q.sorted);
    settings.seed = 12346;
    EXPECT_NE(monte_carlo(worked, settings).f0.sorted, run.f0.sorted);

    const auto intervals = part_intervals(worked, settings);
    for (const MfbParts& p : run.draws) {
        EXPECT_TRUE(
            intervals[0].contains(p.r1) && intervals[1].contains(p.r2) && intervals[2].contains(p.r3));
        EXPECT_TRUE(intervals[3].contains(p.c1) && intervals[4].contains(p.c2));
    }
    // f0 and the gain change one way with each part, so the corners bound them.
    const WorstCase worst = worst_case(worked, settings);
    EXPECT_GE(run.f0.least, worst.least.f0);
    EXPECT_LE(run.f0.greatest, worst.greatest.f0);
    EXPECT_GE(run.gain.least, worst.least.gain);
    EXPECT_LE(run.gain.greatest, worst.greatest.gain);
    EXPECT_LT(run.f0.p1, run.f0.p50);
    EXPECT_LT(run.f0.p50, run.f0.p99);
    EXPECT_TRUE(near(run.f0.p50, ideal_band(worked).f0, 0.01));
    EXPECT_EQ(run.without_band, 0);
}

TEST(ToleranceAnalysis, YieldCountsTheDrawsWithinEveryLimit)
{
    ToleranceSettings settings;
    settings.draws = 300;
    const MonteCarloRun run = monte_carlo(worked, settings);
    const auto nominal = *figures_of(parts_of(worked, std::nullopt));
    EXPECT_EQ(draw_yield(run, nominal, {}), 1);
    EXPECT_EQ(draw_yield(run, nominal, { 0.5, 0.5, 0.5 }), 1);
    EXPECT_EQ(draw_yield(run, nominal, { 0.0, std::nullopt, std::nullopt }), 0);
    // By hand: the share whose f0 lies within 2% and Q within 10%.
    int inside = 0;
    for (const auto& f : run.figures)
        inside += std::abs(f->f0 / nominal.f0 - 1) <= 0.02 && std::abs(f->q / nominal.q - 1) <= 0.1;
    const double share = draw_yield(run, nominal, { 0.02, std::nullopt, 0.1 });
    EXPECT_DOUBLE_EQ(share, inside / 300.0);
    EXPECT_GT(share, 0.2);
    EXPECT_LT(share, 1);
}

TEST(ToleranceAnalysis, ResponseSpreadHoldsEveryDrawsGain)
{
    ToleranceSettings settings;
    settings.draws = 50;
    const MonteCarloRun run = monte_carlo(worked, settings);
    const ResponseSpread spread = response_spread(run.draws, 100, 10000, 41);
    ASSERT_EQ(spread.frequency.size(), 41u);
    for (size_t i = 0; i < 41; ++i) {
        for (const MfbParts& p : run.draws) {
            const double db = 20 * std::log10(std::abs(parts_transfer(p, spread.frequency[i])));
            EXPECT_GE(db, spread.low_db[i]);
            EXPECT_LE(db, spread.high_db[i]);
        }
        EXPECT_LT(spread.low_db[i], spread.high_db[i]);
    }
    EXPECT_TRUE(response_spread({}, 100, 10000, 41).frequency.empty());
}

// The op-amp pulls f0 down and Q up; the compensated resistors bring the
// measured band back to what was asked.
TEST(GbwCompensation, BringsTheMeasuredBandToTheTargets)
{
    struct Case {
        PartTargets targets;
        double capacitance;
        double gbw;
    };
    const Case cases[] = {
        { { 5000, 1, 10 }, 10e-9, 1e6 },
        { { 1000, 1, 5 }, 10e-9, 1e6 },
        { { 20000, 2, 3 }, 1e-9, 3e6 },
        { { 300, 0.5, 0.8 }, 100e-9, 1e5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets.f0);
        const CompensationOutcome outcome = compensate_for_gbw(c.targets, c.capacitance, c.gbw);
        ASSERT_TRUE(outcome.ok()) << outcome.message;
        const auto band = measure_band(outcome.circuit, OpAmp { c.gbw });
        ASSERT_TRUE(band.has_value());
        EXPECT_TRUE(near(band->f0, c.targets.f0, 1e-4)) << band->f0;
        EXPECT_TRUE(near(band->gain, c.targets.gain, 1e-4)) << band->gain;
        EXPECT_TRUE(near(band->q, c.targets.q, 1e-4)) << band->q;
        EXPECT_EQ(outcome.circuit.capacitance, c.capacitance);
    }
    // The example: 5 kHz, Q 10 on 1 MHz gives f0 about 4.7% low and Q about 4% high.
    const CompensationOutcome outcome = compensate_for_gbw({ 5000, 1, 10 }, 10e-9, 1e6);
    const double w = 2 * 3.14159265358979 * 5000 * 10e-9;
    const MfbCircuit ideal { 10e-9, 10 / w, 10 / (w * 199), 20 / w };
    const auto uncorrected = measure_band(ideal, OpAmp { 1e6 });
    EXPECT_NEAR(uncorrected->f0 / 5000 - 1, -0.047, 0.01);
    EXPECT_NEAR(uncorrected->q / 10 - 1, 0.04, 0.015);
    EXPECT_NE(outcome.circuit.r2, ideal.r2);
}

TEST(GbwCompensation, SaysWhenNoResistorsCanDoIt)
{
    struct Case {
        const char* what;
        PartTargets targets;
        double gbw;
        CompensationFailure failure;
    };
    const Case cases[] = {
        { "op-amp far too slow for Q 10 at 200 kHz", { 200000, 1, 10 }, 1e6,
            CompensationFailure::NoSolution },
        { "gain above 2 Q^2", { 1000, 10, 1 }, 1e6, CompensationFailure::NoSolution },
        { "no frequency", { 0, 1, 5 }, 1e6, CompensationFailure::BadTarget },
        { "no GBW", { 1000, 1, 5 }, 0, CompensationFailure::BadTarget },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CompensationOutcome outcome = compensate_for_gbw(c.targets, 10e-9, c.gbw);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_FALSE(outcome.message.empty());
    }
}
