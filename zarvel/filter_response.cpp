#include "zarvel/filter_response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zarvel {

namespace {

constexpr double two_pi = 2 * std::numbers::pi;

double magnitude(const MfbCircuit& circuit, OpAmp op_amp, double frequency)
{
    return std::abs(transfer(circuit, op_amp, frequency));
}

// Golden-section search for the largest |H| between two frequencies, on a
// log scale; the peak is known to lie between them.
double peak_between(const MfbCircuit& circuit, OpAmp op_amp, double low, double high)
{
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = std::log(low), b = std::log(high);
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = magnitude(circuit, op_amp, std::exp(c)), fd = magnitude(circuit, op_amp, std::exp(d));
    for (int i = 0; i < 80 && b - a > 1e-13; ++i) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = magnitude(circuit, op_amp, std::exp(c));
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = magnitude(circuit, op_amp, std::exp(d));
        }
    }
    return std::exp((a + b) / 2);
}

// The frequency between below (|H| under target) and above (|H| at or over
// it) where |H| crosses target, by bisection on a log scale.
double crossing(const MfbCircuit& circuit, OpAmp op_amp, double target, double below, double above)
{
    double a = std::log(below), b = std::log(above);
    for (int i = 0; i < 100 && std::abs(b - a) > 1e-14; ++i) {
        double middle = (a + b) / 2;
        if (magnitude(circuit, op_amp, std::exp(middle)) < target)
            a = middle;
        else
            b = middle;
    }
    return std::exp((a + b) / 2);
}

} // namespace

std::complex<double> transfer(const MfbCircuit& circuit, OpAmp op_amp, double frequency)
{
    // Node equations of the circuit with the op-amp's output -A times its
    // inverting input: H = -A G1 sC / (E + A D), with
    //   D = (sC)^2 + 2 sC G3 + G3 (G1 + G2)   (the ideal denominator)
    //   E = (sC)^2 + sC (G1 + G2 + 2 G3) + G3 (G1 + G2)
    // so that an infinite A gives H = -G1 sC / D.
    const std::complex<double> s(0, two_pi * frequency);
    const std::complex<double> sc = s * circuit.capacitance;
    const double g1 = 1 / circuit.r1, g2 = 1 / circuit.r2, g3 = 1 / circuit.r3;
    const std::complex<double> d = sc * sc + 2.0 * sc * g3 + g3 * (g1 + g2);
    if (!op_amp.gbw)
        return -g1 * sc / d;
    const std::complex<double> e = sc * sc + sc * (g1 + g2 + 2 * g3) + g3 * (g1 + g2);
    const std::complex<double> a = open_loop_dc_gain / (1.0 + s * open_loop_dc_gain / (two_pi * *op_amp.gbw));
    return -a * g1 * sc / (e + a * d);
}

std::vector<ResponsePoint> frequency_response(
    const MfbCircuit& circuit, OpAmp op_amp, double first, double last, int points)
{
    std::vector<ResponsePoint> response;
    if (points < 2 || !(first > 0) || !(last > first))
        return response;
    response.reserve(size_t(points));
    const double step = std::log(last / first) / (points - 1);
    double previous_phase = 0;
    for (int i = 0; i < points; ++i) {
        const double frequency = first * std::exp(step * i);
        const std::complex<double> h = transfer(circuit, op_amp, frequency);
        double phase = std::arg(h) * 180 / std::numbers::pi;
        // Unwrapped: no jump of more than half a turn between neighbours.
        if (i > 0)
            phase += 360 * std::round((previous_phase - phase) / 360);
        previous_phase = phase;
        response.push_back({ frequency, 20 * std::log10(std::abs(h)), phase });
    }
    return response;
}

double BandFigures::gain_db() const { return 20 * std::log10(gain); }

bool BandFigures::finite() const
{
    for (double figure : { f0, gain, f_low, f_high, q })
        if (!std::isfinite(figure) || !(figure > 0))
            return false;
    return std::isfinite(gain_db());
}

bool GbwNeed::finite() const { return std::isfinite(noise_gain) && std::isfinite(gbw) && gbw > 0; }

BandFigures ideal_band(const MfbCircuit& c)
{
    BandFigures band;
    band.f0 = std::sqrt((c.r1 + c.r2) / (c.r1 * c.r2 * c.r3)) / (two_pi * c.capacitance);
    band.gain = c.r3 / (2 * c.r1);
    band.q = std::numbers::pi * band.f0 * c.capacitance * c.r3;
    // A second-order band-pass: f_high - f_low = f0 / Q and f_low f_high = f0^2.
    // f_low as f0^2 / f_high: the difference of two near numbers would lose
    // its digits at a small Q.
    const double half = 1 / (2 * band.q);
    const double upper = std::hypot(1.0, half) + half;
    band.f_low = band.f0 / upper;
    band.f_high = band.f0 * upper;
    return band;
}

std::optional<BandFigures> measure_band(const MfbCircuit& circuit, OpAmp op_amp)
{
    const double centre = ideal_band(circuit).f0;
    if (!(centre > 0) || !std::isfinite(centre))
        return std::nullopt;
    // Fifty points a decade over eight decades: the peak lies between the
    // neighbours of the largest sample.
    constexpr int per_decade = 50, decades = 8;
    std::vector<double> grid, size;
    for (int i = -per_decade * decades / 2; i <= per_decade * decades / 2; ++i) {
        grid.push_back(centre * std::pow(10.0, double(i) / per_decade));
        size.push_back(magnitude(circuit, op_amp, grid.back()));
    }
    size_t top = 0;
    for (size_t i = 1; i < grid.size(); ++i)
        if (size[i] > size[top])
            top = i;
    if (top == 0 || top + 1 == grid.size() || !std::isfinite(size[top]))
        return std::nullopt;

    BandFigures band;
    band.f0 = peak_between(circuit, op_amp, grid[top - 1], grid[top + 1]);
    band.gain = magnitude(circuit, op_amp, band.f0);
    if (band.gain < size[top]) {
        band.f0 = grid[top];
        band.gain = size[top];
    }
    const double target = band.gain / std::sqrt(2.0);

    // Outwards from the peak to the first sample below -3 dB, then bisect
    // between it and the last point found above.
    std::optional<double> low, high;
    double inside = band.f0;
    for (size_t i = top + 1; i-- > 0;) {
        if (grid[i] >= band.f0)
            continue;
        if (size[i] < target) {
            low = crossing(circuit, op_amp, target, grid[i], inside);
            break;
        }
        inside = grid[i];
    }
    inside = band.f0;
    for (size_t i = top; i < grid.size(); ++i) {
        if (grid[i] <= band.f0)
            continue;
        if (size[i] < target) {
            high = crossing(circuit, op_amp, target, grid[i], inside);
            break;
        }
        inside = grid[i];
    }
    if (!low || !high)
        return std::nullopt;
    band.f_low = *low;
    band.f_high = *high;
    band.q = band.f0 / (band.f_high - band.f_low);
    if (!band.finite())
        return std::nullopt;
    return band;
}

GbwNeed needed_gbw(const MfbCircuit& c)
{
    GbwNeed need;
    need.noise_gain = 1 + c.r3 / (2 * c.r1) + c.r3 / (2 * c.r2);
    need.gbw = loop_gain_margin * need.noise_gain * ideal_band(c).f0;
    return need;
}

} // namespace zarvel
