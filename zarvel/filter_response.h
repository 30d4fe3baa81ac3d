// How the multiple-feedback band-pass in the fields really responds: its
// transfer function with an ideal op-amp and with a single-pole op-amp of a
// given gain-bandwidth product, gain and phase over a log-frequency sweep,
// the centre frequency, peak gain, -3 dB points and Q, and the gain-bandwidth
// product the circuit needs. Numbers only; plotting is left to the window.
#pragma once

#include <complex>
#include <optional>
#include <string_view>
#include <vector>

namespace zarvel {

// The built circuit in SI units: two equal capacitors (F), R1 to R3 (ohms).
struct MfbCircuit {
    double capacitance { 0 };
    double r1 { 0 };
    double r2 { 0 };
    double r3 { 0 };
};

// The op-amp: ideal (infinite gain) when gbw is empty, else a single pole
// with this open-loop DC gain and the given gain-bandwidth product (Hz).
inline constexpr double open_loop_dc_gain = 1e5;

struct OpAmp {
    std::optional<double> gbw;
};

// Vout / Vin at frequency (Hz); the filter inverts.
std::complex<double> transfer(const MfbCircuit& circuit, OpAmp op_amp, double frequency);

struct ResponsePoint {
    double frequency { 0 }; // Hz
    double gain_db { 0 };
    double phase_degrees { 0 }; // unwrapped along the sweep
};

// points frequencies spaced evenly in log from first to last (Hz).
std::vector<ResponsePoint> frequency_response(
    const MfbCircuit& circuit, OpAmp op_amp, double first, double last, int points);

// The band's figures: the peak and the frequency it is at, and the -3 dB
// points either side with Q = f0 / (f_high - f_low).
struct BandFigures {
    double f0 { 0 }; // Hz
    double gain { 0 }; // peak |Vout / Vin|
    double f_low { 0 };
    double f_high { 0 };
    double q { 0 };

    double gain_db() const;
    // Every figure a finite number, the frequencies and the gain above 0:
    // only then may the figures be shown, drawn or written.
    bool finite() const;
};

// Closed form for the ideal op-amp: f0 = sqrt((R1 + R2) / (R1 R2 R3)) / (2 pi C),
// gain R3 / (2 R1), Q = pi f0 C R3.
BandFigures ideal_band(const MfbCircuit& circuit);

// Searched on the response itself, for any op-amp: the peak within eight
// decades around the ideal f0, the -3 dB points by bisection. Nothing when
// the response has no peak with a -3 dB point on each side in that range,
// or when a figure would not be finite.
std::optional<BandFigures> measure_band(const MfbCircuit& circuit, OpAmp op_amp);

// The op-amp gain-bandwidth the circuit needs: open-loop gain at f0 at least
// ten times the circuit's noise gain there (loop gain of 20 dB or more). With
// equal capacitors the noise gain at f0 is 1 + R3 / (2 R1) + R3 / (2 R2),
// which is 1 + 2 Q^2 for a design made by calc_resistors.
struct GbwNeed {
    double noise_gain { 0 };
    double gbw { 0 }; // Hz

    bool finite() const; // both finite and above 0
};
GbwNeed needed_gbw(const MfbCircuit& circuit);
inline constexpr double loop_gain_margin = 10;

// The criterion in words, for the window.
inline constexpr std::string_view gbw_criterion
    = "open-loop gain at f0 at least 10 times the noise gain 1 + 2\u00B7Q\u00B2 (the 20 dB loop-gain rule): GBW \u2265 10 \u00B7 (1 + 2\u00B7Q\u00B2) \u00B7 f0";

} // namespace zarvel
