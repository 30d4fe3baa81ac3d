/*
 * Works out the centre frequency, gain and Q of the filter's band-pass response from its five
 * parts and an optional op-amp gain-bandwidth, and gathers those figures over random draws and
 * over every tolerance corner. With an ideal op-amp, figures_of uses the closed form. With a GBW,
 * it builds |H| from parts_transfer's node equations, and measure finds the peak and both -3 dB
 * points numerically, starting from the ideal f0. part_intervals fixes the value order that
 * parts_from_values reads back, so the two must change together. monte_carlo keeps each draw
 * paired with its figures, and draw_yield and response_spread work from the stored draws.
 */
#include "zarvel/tolerance_analysis.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace zarvel {

namespace {

constexpr double two_pi = 2 * std::numbers::pi;

using Magnitude = std::function<double(double)>;

// The largest |H| between two frequencies, by golden-section search on a log scale.
double peak_between(const Magnitude& size, double low, double high)
{
    // ratio is 1/phi, about 0.618. Searching in log frequency keeps the bracket in proportion on
    // both sides of a narrow peak. Each step drops the part beyond the lower probe and reuses the
    // surviving probe, so only one new |H| is evaluated per step. The search assumes a single peak
    // between low and high.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = std::log(low), b = std::log(high);
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = size(std::exp(c)), fd = size(std::exp(d));
    // The search stops after 80 steps or once the log bracket is under 1e-13. A bracket of two
    // grid steps, ln(10^0.04) ≈ 0.092, shrinks by 0.618 per step and gets there in about 57 steps.
    for (int i = 0; i < 80 && b - a > 1e-13; ++i) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = size(std::exp(c));
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = size(std::exp(d));
        }
    }
    return std::exp((a + b) / 2);
}

// Where |H| crosses target between below (under it) and above (over it).
double crossing(const Magnitude& size, double target, double below, double above)
{
    // Bisection in log frequency. It keeps the half whose ends still straddle target, with a
    // moving toward below's side. below may be the larger frequency, as on the high side, because
    // the code only tracks which end moves.
    double a = std::log(below), b = std::log(above);
    for (int i = 0; i < 100 && std::abs(b - a) > 1e-14; ++i) {
        const double middle = (a + b) / 2;
        (size(std::exp(middle)) < target ? a : b) = middle;
    }
    return std::exp((a + b) / 2);
}

// The peak within four decades either side of centre and the -3 dB points
// either side of it; Q = f0 / (f_high - f_low).
std::optional<Figures> measure(const Magnitude& size, double centre)
{
    // The grid has 401 points at 50 per decade, covering four decades either side of centre. Its
    // largest sample brackets the peak, and walking along it brackets each -3 dB point.
    constexpr int per_decade = 50, decades = 4;
    std::vector<double> grid, sizes;
    for (int i = -per_decade * decades; i <= per_decade * decades; ++i) {
        grid.push_back(centre * std::pow(10.0, double(i) / per_decade));
        sizes.push_back(size(grid.back()));
    }
    const size_t top = size_t(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    // A maximum at either end of the grid means the peak is not inside the eight decades, and a
    // non-finite maximum cannot be measured. Both cases count as no band.
    if (top == 0 || top + 1 == grid.size() || !std::isfinite(sizes[top]))
        return std::nullopt;
    Figures figures;
    figures.f0 = peak_between(size, grid[top - 1], grid[top + 1]);
    figures.gain = size(figures.f0);
    // If the refined peak comes out lower than the best grid sample, the grid point is kept, so
    // gain is never below sizes[top].
    if (figures.gain < sizes[top]) {
        figures.f0 = grid[top];
        figures.gain = sizes[top];
    }
    const double target = figures.gain / std::sqrt(2.0);
    // The walks go outward from the peak until a sample drops below target. If either walk reaches
    // a grid end still at or above it, that side has no -3 dB point and nothing is returned.
    size_t low = top, high = top;
    while (low > 0 && sizes[low] >= target)
        --low;
    while (high + 1 < grid.size() && sizes[high] >= target)
        ++high;
    if (sizes[low] >= target || sizes[high] >= target)
        return std::nullopt;
    // The inner end of each bracket is the next grid point toward the peak, but never past f0,
    // because the refined f0 can lie between grid points. With low = top - 1, for example, the
    // bracket runs from grid[top-1] to min(grid[top], f0).
    const double f_low = crossing(size, target, grid[low], std::min(grid[low + 1], figures.f0));
    const double f_high = crossing(size, target, grid[high], std::max(grid[high - 1], figures.f0));
    figures.q = figures.f0 / (f_high - f_low);
    return figures;
}

Figures ideal_figures(const MfbParts& p)
{
    Figures figures;
    // With C1 = C2 these reduce to gain R3 / (2 R1) and Q = w0 C R3 / 2. For example, R1 = 10k and
    // R3 = 20k give a gain of 1.
    const double w0 = std::sqrt((1 / p.r1 + 1 / p.r2) / (p.c1 * p.c2 * p.r3));
    figures.f0 = w0 / two_pi;
    figures.gain = p.r3 * p.c2 / (p.r1 * (p.c1 + p.c2));
    figures.q = w0 * p.c1 * p.c2 * p.r3 / (p.c1 + p.c2);
    return figures;
}

} // namespace

MfbParts parts_of(const MfbCircuit& circuit, std::optional<double> gbw)
{
    // Both capacitors start from the circuit's single capacitance. They only come apart once
    // part_intervals draws them separately.
    return { circuit.capacitance, circuit.capacitance, circuit.r1, circuit.r2, circuit.r3, gbw };
}

std::complex<double> parts_transfer(const MfbParts& p, double frequency)
{
    // Node equations with the inverting input at Vi and the output -A Vi:
    //   junction: G1 Vin = V1 (G1 + G2 + sC1 + sC2) - sC2 Vi + sC1 A Vi
    //   input:    sC2 V1 = Vi (sC2 + G3 (1 + A))
    // An infinite A leaves -G1 sC2 / (s^2 C1 C2 + G3 (G1 + G2 + sC1 + sC2)).
    const std::complex<double> s(0, two_pi * frequency);
    const double g1 = 1 / p.r1, g2 = 1 / p.r2, g3 = 1 / p.r3;
    const std::complex<double> sc1 = s * p.c1, sc2 = s * p.c2;
    const std::complex<double> y = g1 + g2 + sc1 + sc2;
    if (!p.gbw)
        return -g1 * sc2 / (sc1 * sc2 + g3 * y);
    // A single-pole op-amp: the gain is open_loop_dc_gain at DC and rolls off so that |a| is about
    // 1 at gbw. The expression below solves both node equations with this finite a and tends to
    // the ideal form as a grows.
    const std::complex<double> a = open_loop_dc_gain / (1.0 + s * open_loop_dc_gain / (two_pi * *p.gbw));
    return -a * g1 * sc2 / (y * (sc2 + g3 * (1.0 + a)) - sc2 * sc2 + sc1 * sc2 * a);
}

std::optional<Figures> figures_of(const MfbParts& parts)
{
    const Figures ideal = ideal_figures(parts);
    if (!parts.gbw)
        return ideal;
    // measure needs a positive, finite centre for its grid. A zero or non-finite ideal f0, as a
    // zero part value can give, means no band.
    if (!(ideal.f0 > 0) || !std::isfinite(ideal.f0))
        return std::nullopt;
    return measure([&](double f) { return std::abs(parts_transfer(parts, f)); }, ideal.f0);
}

std::vector<common::Interval> part_intervals(const MfbCircuit& circuit, const ToleranceSettings& settings)
{
    using common::within_tolerance;
    std::vector<common::Interval> intervals { within_tolerance(circuit.r1, settings.resistor_tolerance),
        within_tolerance(circuit.r2, settings.resistor_tolerance),
        within_tolerance(circuit.r3, settings.resistor_tolerance),
        within_tolerance(circuit.capacitance, settings.capacitor_tolerance),
        within_tolerance(circuit.capacitance, settings.capacitor_tolerance) };
    // The GBW interval is added only when a gbw is set, so a value list has five entries without
    // it and six with it. parts_from_values tells the two apart by size.
    if (settings.gbw)
        intervals.push_back(within_tolerance(*settings.gbw, settings.gbw_spread));
    return intervals;
}

MfbParts parts_from_values(common::Values values)
{
    // This reads back part_intervals' order: entries 0 to 2 are R1 to R3, entries 3 and 4 are C1
    // and C2, and entry 5 is the GBW when present.
    MfbParts parts { values[3], values[4], values[0], values[1], values[2], std::nullopt };
    if (values.size() > 5)
        parts.gbw = values[5];
    return parts;
}

MonteCarloRun monte_carlo(const MfbCircuit& circuit, const ToleranceSettings& settings)
{
    MonteCarloRun run;
    std::vector<double> f0, gain, q;
    common::Random random = common::seeded_random(settings.seed);
    // Every draw is stored, whether or not it has a band, so draws[i] and figures[i] stay paired.
    // Only measurable draws feed f0, gain and q; the rest are counted in without_band.
    common::for_each_draw(
        part_intervals(circuit, settings), settings.draws, random, [&](common::Values values) {
            const MfbParts parts = parts_from_values(values);
            run.draws.push_back(parts);
            run.figures.push_back(figures_of(parts));
            if (auto& figures = run.figures.back()) {
                f0.push_back(figures->f0);
                gain.push_back(figures->gain);
                q.push_back(figures->q);
            } else {
                ++run.without_band;
            }
        });
    run.f0 = common::spread_of(std::move(f0));
    run.gain = common::spread_of(std::move(gain));
    run.q = common::spread_of(std::move(q));
    return run;
}

WorstCase worst_case(const MfbCircuit& circuit, const ToleranceSettings& settings)
{
    WorstCase result;
    common::for_each_corner(part_intervals(circuit, settings), [&](common::Values values) {
        const auto figures = figures_of(parts_from_values(values));
        if (!figures)
            return;
        // The first corner with a band sets both extremes. Corners without a band are skipped and
        // not counted, so corners stays 0 if none could be measured.
        if (result.corners++ == 0) {
            result.least = result.greatest = *figures;
            return;
        }
        // Each figure's extreme is taken on its own, so least and greatest can mix figures from
        // different corners.
        result.least = { std::min(result.least.f0, figures->f0), std::min(result.least.gain, figures->gain),
            std::min(result.least.q, figures->q) };
        result.greatest = { std::max(result.greatest.f0, figures->f0),
            std::max(result.greatest.gain, figures->gain), std::max(result.greatest.q, figures->q) };
    });
    return result;
}

double draw_yield(const MonteCarloRun& run, const Figures& nominal, const YieldLimits& limits)
{
    // No draws gives a yield of 0 rather than a division by zero.
    if (run.draws.empty())
        return 0;
    // An unset limit passes any value. A set one requires the value within that fraction of the
    // nominal figure.
    auto inside = [](std::optional<double> limit, double value, double centre) {
        return !limit || common::within_tolerance(centre, *limit).contains(value);
    };
    int good = 0;
    // Draws without a band fail, but they stay in the denominator, so the share is taken over all
    // draws.
    for (const auto& figures : run.figures) {
        good += figures && inside(limits.f0, figures->f0, nominal.f0)
            && inside(limits.gain, figures->gain, nominal.gain) && inside(limits.q, figures->q, nominal.q);
    }
    return double(good) / double(run.draws.size());
}

ResponseSpread response_spread(const std::vector<MfbParts>& draws, double first, double last, int points)
{
    ResponseSpread spread;
    // No draws, fewer than two points, or a non-positive or inverted range give an empty result.
    // This also keeps log(last/first) and the step well defined.
    if (draws.empty() || points < 2 || !(first > 0) || !(last > first))
        return spread;
    // The points are spaced evenly in log. For example, first 100, last 10000 and 3 points give a
    // step of ln(100)/2 and frequencies of 100, 1000 and 10000.
    const double step = std::log(last / first) / (points - 1);
    for (int i = 0; i < points; ++i) {
        const double frequency = first * std::exp(step * i);
        double low = HUGE_VAL, high = -HUGE_VAL;
        for (const MfbParts& parts : draws) {
            // Each draw's own drawn GBW, if any, goes into its response, so the op-amp spread
            // shows in the band.
            const double db = 20 * std::log10(std::abs(parts_transfer(parts, frequency)));
            low = std::min(low, db);
            high = std::max(high, db);
        }
        spread.frequency.push_back(frequency);
        spread.low_db.push_back(low);
        spread.high_db.push_back(high);
    }
    return spread;
}

} // namespace zarvel
