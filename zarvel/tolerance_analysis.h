// Tolerance analysis of the built filter: each resistor and each of the two
// capacitors anywhere within its tolerance (and, when asked, the op-amp's
// gain-bandwidth within its spread); the centre frequency, gain and Q over
// seeded Monte Carlo draws and over every corner, the yield against limits,
// and the spread of the gain response. The two capacitors vary apart, so
// the figures here take a circuit with two capacitances. Numbers only.
#pragma once

#include "common/tolerance.h"
#include "zarvel/filter_response.h"

#include <complex>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarvel {

// The filter in SI units with its own value for each capacitor: c1 from the
// junction to the output, c2 from the junction to the inverting input.
struct MfbParts {
    double c1 { 0 };
    double c2 { 0 };
    double r1 { 0 };
    double r2 { 0 };
    double r3 { 0 };
    std::optional<double> gbw; // Hz; an ideal op-amp when empty
};

MfbParts parts_of(const MfbCircuit& circuit, std::optional<double> gbw);

// Vout / Vin at frequency (Hz); with c1 = c2 the same as transfer().
std::complex<double> parts_transfer(const MfbParts& parts, double frequency);

struct Figures {
    double f0 { 0 }; // Hz
    double gain { 0 };
    double q { 0 };
};

// Closed form with an ideal op-amp: f0 = sqrt((G1 + G2) / (C1 C2 R3)) / 2 pi,
// gain R3 C2 / (R1 (C1 + C2)), Q = 2 pi f0 C1 C2 R3 / (C1 + C2); measured on
// the response with a gain-bandwidth-limited op-amp. Nothing when that
// response has no band.
std::optional<Figures> figures_of(const MfbParts& parts);

struct ToleranceSettings {
    double resistor_tolerance { 0.01 }; // a fraction: 0.01 is 1%
    double capacitor_tolerance { 0.05 };
    std::optional<double> gbw; // Hz
    double gbw_spread { 0 }; // a fraction of gbw
    int draws { 1000 };
    std::uint64_t seed { 1 };
};

// R1, R2, R3, C1, C2 and, with a gbw, the op-amp's gain-bandwidth, in that
// order: the order of the draws and of the bits of a corner.
std::vector<common::Interval> part_intervals(const MfbCircuit& circuit, const ToleranceSettings& settings);
MfbParts parts_from_values(common::Values values);

struct MonteCarloRun {
    std::vector<MfbParts> draws;
    std::vector<std::optional<Figures>> figures; // of each draw
    common::Spread f0, gain, q;
    int without_band { 0 }; // draws whose response had no band to measure
};
MonteCarloRun monte_carlo(const MfbCircuit& circuit, const ToleranceSettings& settings);

struct WorstCase {
    Figures least;
    Figures greatest;
    size_t corners { 0 };
};
// The least and greatest of each figure over every corner.
WorstCase worst_case(const MfbCircuit& circuit, const ToleranceSettings& settings);

// Limits as fractions either side of the nominal figures; an empty one is
// not checked.
struct YieldLimits {
    std::optional<double> f0;
    std::optional<double> gain;
    std::optional<double> q;
};
// The share of draws (0 to 1) whose figures all lie within the limits.
double draw_yield(const MonteCarloRun& run, const Figures& nominal, const YieldLimits& limits);

// The least and greatest gain (dB) over the draws at points frequencies
// spaced evenly in log from first to last.
struct ResponseSpread {
    std::vector<double> frequency;
    std::vector<double> low_db;
    std::vector<double> high_db;
};
ResponseSpread response_spread(const std::vector<MfbParts>& draws, double first, double last, int points);

} // namespace zarvel
