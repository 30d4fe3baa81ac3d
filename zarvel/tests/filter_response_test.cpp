/*
 * Checks the multiple-feedback band-pass figures and responses against independent results. A
 * local Cramer's-rule solve of the circuit's node equations is the reference for transfer. The
 * closed form of ideal_band is checked against calculated figures and the bandwidth identities,
 * and measure_band is checked against ideal_band. needed_gbw is checked against the noise-gain
 * rule, with an op-amp given a tenth of that bandwidth as contrast. Further tests check the
 * sweep's log spacing and phase continuity, and that the figures stay finite at every corner of
 * the part ranges.
 */
#include "zarvel/filter_equations.h"
#include "zarvel/filter_response.h"
#include "zarvel/parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace zarvel;

namespace {

// C in nF and R1 to R3 in kilo-ohms, as the fields hold them.
MfbCircuit circuit(double c_nf, double r1_k, double r2_k, double r3_k)
{
    // Converts to farads and ohms, filling the fields in the order capacitance, r1, r2, r3;
    // circuit(10, 79.577, ...) gives 1e-8 F and 79577 ohms.
    return { c_nf * 1e-9, r1_k * 1000, r2_k * 1000, r3_k * 1000 };
}

// Pairs a design with the label that SCOPED_TRACE prints when one of its checks fails.
struct Named {
    const char* what;
    MfbCircuit circuit;
};

// Designs across the range: low and high Q, gain 1 and gain 10.
const Named designs[] = {
    { "1 kHz, G 1, Q 5", circuit(10, 79.577, 1.624, 159.154) },
    { "1 kHz, G 10, Q 5", circuit(10, 7.957, 1.99, 159.154) },
    { "100 Hz, G 0.5, Q 0.7", circuit(100, 22.282, 23.21, 22.282) },
    { "10 kHz, G 2, Q 20", circuit(1, 159.154, 0.398, 636.619) },
};

// An independent solution of the circuit: the three node equations (the
// junction, the inverting input and the op-amp, Vout = -A Vinv) solved as a
// linear system by Cramer's rule, with Vin = 1.
std::complex<double> solved(const MfbCircuit& c, std::complex<double> a, double f)
{
    using cd = std::complex<double>;
    // The admittance j·2πfC of one capacitor; both capacitors share the one value C, so the
    // junction row carries 2y.
    const cd y(0, 2 * std::numbers::pi * f * c.capacitance);
    const double g1 = 1 / c.r1, g2 = 1 / c.r2, g3 = 1 / c.r3;
    // unknowns Vx (junction), Vn (inverting input), Vo (output)
    const cd m[3][3] = {
        { g1 + g2 + 2.0 * y, -y, -y },
        { -y, y + g3, -g3 },
        { 0, a, 1 },
    };
    // Only the junction is driven: Vin = 1 through R1 injects a current of g1 there, and the other
    // two equations have no source.
    const cd rhs[3] = { g1, 0, 0 };
    // Expands the 3×3 determinant along its first row.
    auto det = [](const cd k[3][3]) {
        return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1])
            - k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0])
            + k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
    };
    // Cramer's rule for the third unknown: replacing Vo's column with the right-hand side makes
    // det(with_rhs) / det(m) equal Vo, and with Vin = 1 that is the transfer itself.
    cd with_rhs[3][3];
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            with_rhs[r][col] = col == 2 ? rhs[r] : m[r][col];
    return det(with_rhs) / det(m);
}

// The error as a fraction of the reference; a zero reference gives inf or NaN, and either fails
// every EXPECT_LT that uses it.
double relative(double value, double reference) { return std::abs(value - reference) / std::abs(reference); }

} // namespace

// These are the worked design's figures; 1000.012 Hz is also what Calculate F writes into the
// frequency field in the window tests.
TEST(FilterResponse, IdealBandAgreesWithTheFilterEquations)
{
    // The closed form against calc_filter's figures for the worked design.
    BandFigures band = ideal_band(circuit(10, 79.577, 1.624, 159.154));
    EXPECT_NEAR(band.f0, 1000.012, 0.001);
    EXPECT_NEAR(band.gain, 1.0, 1e-5);
    EXPECT_NEAR(band.q, 5.0, 1e-4);
    // The bandwidth f_high − f_low equals f0 / Q, and f0 is the geometric mean of the edges; both
    // tolerances scale with f0 so they hold at any design frequency.
    EXPECT_NEAR(band.f_high - band.f_low, band.f0 / band.q, 1e-9 * band.f0);
    EXPECT_NEAR(band.f_low * band.f_high, band.f0 * band.f0, 1e-9 * band.f0 * band.f0);
}

TEST(FilterResponse, TransferMatchesTheNodeEquationsSolvedDirectly)
{
    // A 1 MHz gain-bandwidth op-amp, enough to pull the higher-Q designs visibly away from ideal.
    const double gbw = 1e6;
    for (const Named& design : designs) {
        SCOPED_TRACE(design.what);
        const double f0 = ideal_band(design.circuit).f0;
        // Points below, near and above f0, including f0 itself, so agreement is checked on both
        // skirts and at the peak.
        for (double f : { f0 / 30, f0 / 1.1, f0, f0 * 1.07, f0 * 40 }) {
            const double w = 2 * std::numbers::pi * f;
            // The single-pole op-amp model: A(jω) = A0 / (1 + jω·A0 / (2π·GBW)), which falls to 1
            // at the GBW frequency.
            const std::complex<double> a_limited = open_loop_dc_gain
                / (1.0 + std::complex<double>(0, w) * open_loop_dc_gain / (2 * std::numbers::pi * gbw));
            const auto limited = transfer(design.circuit, OpAmp { gbw }, f);
            const auto expected_limited = solved(design.circuit, a_limited, f);
            // The complex distance is compared with the reference magnitude, so phase and
            // magnitude both have to match to about 1e-9.
            EXPECT_LT(std::abs(limited - expected_limited), 1e-9 * std::abs(expected_limited)) << f;
            // A gain of 10^12 stands in for the ideal op-amp.
            const auto ideal = transfer(design.circuit, OpAmp {}, f);
            const auto expected_ideal = solved(design.circuit, 1e12, f);
            EXPECT_LT(std::abs(ideal - expected_ideal), 1e-9 * std::abs(expected_ideal)) << f;
        }
    }
}

TEST(FilterResponse, IdealPeakIsInvertedGainAtF0AndMinus3dBAtTheEdges)
{
    for (const Named& design : designs) {
        SCOPED_TRACE(design.what);
        const BandFigures band = ideal_band(design.circuit);
        const auto at_f0 = transfer(design.circuit, OpAmp {}, band.f0);
        // At f0 the ideal magnitude equals the band's gain.
        EXPECT_NEAR(std::abs(at_f0), band.gain, 1e-9 * band.gain);
        // An inverting peak has a phase of +π or −π depending on how the angle lands, so the check
        // uses its absolute value.
        EXPECT_NEAR(std::abs(std::arg(at_f0)), std::numbers::pi, 1e-9) << "the filter inverts at f0";
        // At each edge the magnitude falls to gain / √2, that is 3 dB down.
        for (double edge : { band.f_low, band.f_high })
            EXPECT_NEAR(std::abs(transfer(design.circuit, OpAmp {}, edge)), band.gain / std::sqrt(2.0),
                1e-9 * band.gain);
    }
}

TEST(FilterResponse, MeasuredBandOfTheIdealOpAmpIsTheClosedForm)
{
    for (const Named& design : designs) {
        SCOPED_TRACE(design.what);
        const BandFigures exact = ideal_band(design.circuit);
        // measure_band finds the figures from the response numerically, so f0 and Q get looser
        // bounds than the gain and the edges.
        const auto measured = measure_band(design.circuit, OpAmp {});
        ASSERT_TRUE(measured.has_value());
        EXPECT_LT(relative(measured->f0, exact.f0), 1e-6);
        EXPECT_LT(relative(measured->gain, exact.gain), 1e-9);
        EXPECT_LT(relative(measured->f_low, exact.f_low), 1e-9);
        EXPECT_LT(relative(measured->f_high, exact.f_high), 1e-9);
        EXPECT_LT(relative(measured->q, exact.q), 1e-7);
    }
}

TEST(FilterResponse, NeededGainBandwidthKeepsTheBandAndTooLittleDoesNot)
{
    for (const Named& design : designs) {
        SCOPED_TRACE(design.what);
        const BandFigures exact = ideal_band(design.circuit);
        // From the formula checked below, Q 5 gives a noise gain of 51, so the 1 kHz design needs
        // 10 × 51 × 1000 = 510 kHz.
        const GbwNeed need = needed_gbw(design.circuit);
        // With equal capacitors the noise gain at f0 is 1 + 2 Q^2, whatever the resistors.
        EXPECT_LT(relative(need.noise_gain, 1 + 2 * exact.q * exact.q), 1e-12);
        EXPECT_LT(relative(need.gbw, 10 * need.noise_gain * exact.f0), 1e-12);

        const auto enough = measure_band(design.circuit, OpAmp { need.gbw });
        ASSERT_TRUE(enough.has_value());
        // With the needed GBW every figure stays within 5% of the ideal.
        EXPECT_LT(relative(enough->f0, exact.f0), 0.05);
        EXPECT_LT(relative(enough->gain, exact.gain), 0.05);
        EXPECT_LT(relative(enough->q, exact.q), 0.05);
        EXPECT_LT(enough->f0, exact.f0) << "the op-amp's lag pulls the centre down";

        // A tenth of it leaves a loop gain near 1 at f0: the centre moves
        // several times as far.
        const auto starved = measure_band(design.circuit, OpAmp { need.gbw / 10 });
        ASSERT_TRUE(starved.has_value());
        // The starved op-amp must move f0 more than five times as far as the sufficient one.
        EXPECT_GT(relative(starved->f0, exact.f0), 5 * relative(enough->f0, exact.f0));
    }
}

TEST(FilterResponse, SweepIsEvenInLogAndPhaseIsUnwrapped)
{
    // The 1 kHz, Q 5 design.
    const MfbCircuit c = designs[0].circuit;
    const double f0 = ideal_band(c).f0;
    for (OpAmp op_amp : { OpAmp {}, OpAmp { 1e6 } }) {
        // 401 points over four decades give 100 per decade, a step ratio of 10^0.01, and f0 at
        // index 200.
        auto points = frequency_response(c, op_amp, f0 / 100, f0 * 100, 401);
        ASSERT_EQ(points.size(), 401u);
        EXPECT_NEAR(points.front().frequency, f0 / 100, 1e-9 * f0);
        EXPECT_NEAR(points.back().frequency, f0 * 100, 1e-9 * f0);
        EXPECT_NEAR(points[200].frequency, f0, 1e-9 * f0);
        for (size_t i = 1; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].frequency / points[i - 1].frequency, std::pow(10.0, 0.01), 1e-9);
            // Steps under 45 degrees show the phase is unwrapped, with no ±360 jumps between
            // neighbours.
            EXPECT_LT(std::abs(points[i].phase_degrees - points[i - 1].phase_degrees), 45) << "at " << i;
        }
        // An inverting band-pass: -90 degrees far below f0, -180 at f0, -270 far above.
        EXPECT_NEAR(points.front().phase_degrees, -90, 2);
        // OpAmp {} has a zero gbw and stands for the ideal op-amp, which gets the tight tolerance;
        // the 1 MHz op-amp gets 5 degrees.
        EXPECT_NEAR(points[200].phase_degrees, -180, op_amp.gbw ? 5 : 1e-6);
        EXPECT_NEAR(points[200].gain_db, 20 * std::log10(ideal_band(c).gain), op_amp.gbw ? 0.1 : 1e-9);
        if (!op_amp.gbw)
            EXPECT_NEAR(points.back().phase_degrees, -270, 2);
        else
            EXPECT_LT(points.back().phase_degrees, -270) << "the op-amp's pole adds lag";
    }
    // A start above the stop, or a count of 1, gives an empty sweep.
    EXPECT_TRUE(frequency_response(c, OpAmp {}, 10, 1, 5).empty());
    EXPECT_TRUE(frequency_response(c, OpAmp {}, 1, 10, 1).empty());
}

// Within the ranges of the parts every figure is a finite number, also at
// each corner of the ranges; beyond them the figures say they are not.
TEST(FilterResponse, FiguresAreFiniteAcrossThePartRangesAndSayWhenNot)
{
    // Two values each for C, R1, R2, R3 and GBW give 32 corners, and each corner is run with both
    // the ideal and the limited op-amp.
    const double capacitances[] = { capacitance_range.low, capacitance_range.high };
    const double resistances[] = { resistance_range.low, resistance_range.high };
    const double gbws[] = { gbw_range.low, gbw_range.high };
    for (double c : capacitances)
        for (double r1 : resistances)
            for (double r2 : resistances)
                for (double r3 : resistances)
                    for (double gbw : gbws) {
                        const MfbCircuit corner { c, r1, r2, r3 };
                        SCOPED_TRACE(testing::Message()
                            << c << " F, " << r1 << ", " << r2 << ", " << r3 << " ohms, GBW " << gbw);
                        const BandFigures ideal = ideal_band(corner);
                        EXPECT_TRUE(ideal.finite());
                        EXPECT_TRUE(needed_gbw(corner).finite());
                        for (OpAmp op_amp : { OpAmp {}, OpAmp { gbw } }) {
                            for (const ResponsePoint& p :
                                frequency_response(corner, op_amp, ideal.f0 / 100, ideal.f0 * 100, 41))
                                ASSERT_TRUE(std::isfinite(p.gain_db) && std::isfinite(p.phase_degrees))
                                    << p.frequency << " Hz";
                            // measure_band may return no value at a corner; only a band it does
                            // return must be finite.
                            if (auto band = measure_band(corner, op_amp)) {
                                EXPECT_TRUE(band->finite());
                            }
                        }
                    }
    // Farads and ohms that have left what a double holds.
    EXPECT_FALSE(ideal_band({ 1e-319, 15.9e3, 0.796e3, 31.8e3 }).finite());
    // Resistances this small drive the figures out of what a double holds.
    EXPECT_FALSE(ideal_band({ 10e-9, 1e-297, 1e-297, 1e-297 }).finite());
    EXPECT_FALSE(needed_gbw({ 10e-9, HUGE_VAL, 1e3, 1e3 }).finite());
    // A capacitance below the normal double range makes measure_band return no value instead of
    // non-finite figures.
    EXPECT_FALSE(measure_band({ 1e-319, 15.9e3, 0.796e3, 31.8e3 }, OpAmp { 1e6 }).has_value());
}
