#include "zarvel/gbw_compensation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace zarvel {

namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

// How far the measured band is from the targets, as the logarithms of the
// ratios of f0, gain and Q; nothing when the response has no band.
std::optional<Vector> residual(const PartTargets& targets, double capacitance, double gbw, const Vector& logs)
{
    const MfbCircuit circuit { capacitance, std::exp(logs[0]), std::exp(logs[1]), std::exp(logs[2]) };
    const auto band = measure_band(circuit, OpAmp { gbw });
    if (!band || !(band->q > 0))
        return std::nullopt;
    return Vector { std::log(band->f0 / targets.f0), std::log(band->gain / targets.gain),
        std::log(band->q / targets.q) };
}

double size(const Vector& v) { return std::max({ std::abs(v[0]), std::abs(v[1]), std::abs(v[2]) }); }

// Solves m x = b by Gaussian elimination with partial pivoting.
std::optional<Vector> solve(Matrix m, Vector b)
{
    for (size_t column = 0; column < 3; ++column) {
        size_t pivot = column;
        for (size_t row = column + 1; row < 3; ++row)
            if (std::abs(m[row][column]) > std::abs(m[pivot][column]))
                pivot = row;
        if (!(std::abs(m[pivot][column]) > 1e-300))
            return std::nullopt;
        std::swap(m[column], m[pivot]);
        std::swap(b[column], b[pivot]);
        for (size_t row = column + 1; row < 3; ++row) {
            const double factor = m[row][column] / m[column][column];
            for (size_t k = column; k < 3; ++k)
                m[row][k] -= factor * m[column][k];
            b[row] -= factor * b[column];
        }
    }
    Vector x {};
    for (size_t row = 3; row-- > 0;) {
        double sum = b[row];
        for (size_t k = row + 1; k < 3; ++k)
            sum -= m[row][k] * x[k];
        x[row] = sum / m[row][row];
    }
    return x;
}

} // namespace

CompensationOutcome compensate_for_gbw(const PartTargets& targets, double capacitance, double gbw)
{
    CompensationOutcome outcome;
    auto usable = [](double v) { return v > 0 && std::isfinite(v); };
    if (!usable(targets.f0) || !usable(targets.gain) || !usable(targets.q) || !usable(capacitance)
        || !usable(gbw)) {
        outcome.failure = CompensationFailure::BadTarget;
        outcome.message = "Frequency, gain, Q, capacitance and the op-amp's GBW must all be above 0.";
        return outcome;
    }
    const double limit = 2 * targets.q * targets.q;
    const double w = 2 * std::numbers::pi * targets.f0 * capacitance;
    auto no_solution = [&] {
        outcome.failure = CompensationFailure::NoSolution;
        outcome.message
            = "No resistor values give f0, gain and Q as asked with this op-amp: its gain-bandwidth product is too small for this frequency and Q (or the gain is 2\u00B7Q\u00B2 or more). Choose an op-amp with a larger GBW, a lower Q or a lower gain.";
        return outcome;
    };
    if (targets.gain >= limit)
        return no_solution();

    // Newton's method on the logarithms of R1 to R3 (so they stay positive),
    // from the ideal design, with the Jacobian by differences and the step
    // halved until the mismatch shrinks.
    Vector logs { std::log(targets.q / (targets.gain * w)),
        std::log(targets.q / (w * (limit - targets.gain))), std::log(2 * targets.q / w) };
    auto now = residual(targets, capacitance, gbw, logs);
    // The peak of a flat top is found to about 1e-8 of its frequency: a
    // millionth is as close as the measurement can tell.
    constexpr double close_enough = 1e-6, difference = 1e-4;
    for (int iteration = 0; now && size(*now) > close_enough; ++iteration) {
        if (iteration == 60)
            return no_solution();
        Matrix jacobian {};
        for (size_t k = 0; k < 3; ++k) {
            Vector moved = logs;
            moved[k] += difference;
            const auto there = residual(targets, capacitance, gbw, moved);
            if (!there)
                return no_solution();
            for (size_t row = 0; row < 3; ++row)
                jacobian[row][k] = ((*there)[row] - (*now)[row]) / difference;
        }
        const auto step = solve(jacobian, { -(*now)[0], -(*now)[1], -(*now)[2] });
        if (!step)
            return no_solution();
        bool better = false;
        for (double scale = 1; scale > 1e-4; scale /= 2) {
            Vector tried = logs;
            for (size_t k = 0; k < 3; ++k)
                tried[k] += scale * std::clamp((*step)[k], -2.0, 2.0);
            const auto there = residual(targets, capacitance, gbw, tried);
            if (there && size(*there) < size(*now)) {
                logs = tried;
                now = there;
                better = true;
                break;
            }
        }
        if (!better) {
            if (size(*now) < 1e-4)
                break;
            return no_solution();
        }
    }
    if (!now)
        return no_solution();
    outcome.circuit = { capacitance, std::exp(logs[0]), std::exp(logs[1]), std::exp(logs[2]) };
    outcome.achieved = *measure_band(outcome.circuit, OpAmp { gbw });
    return outcome;
}

} // namespace zarvel
