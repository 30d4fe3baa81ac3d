#include "barvion/bar_tolerance.h"

#include <algorithm>
#include <array>

namespace barvion {

namespace {

// R1, R2, the reference and the adjust current: the order of a draw and of
// the bits of a corner.
std::array<common::Interval, 4> intervals(double r1, double r2, const BarToleranceSettings& settings)
{
    return { common::within_tolerance(r1, settings.resistor_tolerance),
        common::within_tolerance(r2, settings.resistor_tolerance), settings.reference,
        settings.adjust_current };
}

BarFigures figures_at(common::Values values)
{
    return bar_figures(values[0], values[1], values[2], values[3]);
}

} // namespace

BarFigures bar_figures(double r1, double r2, double reference, double adjust_current)
{
    BarFigures figures;
    figures.vref = reference * (1 + r2 / r1) + adjust_current * r2;
    figures.current = 10 * reference / r1 + figures.vref / 2.2;
    return figures;
}

BarWorstCase bar_worst_case(double r1, double r2, const BarToleranceSettings& settings)
{
    BarWorstCase result;
    common::for_each_corner(intervals(r1, r2, settings), [&](common::Values values) {
        const BarFigures figures = figures_at(values);
        if (result.corners++ == 0) {
            result.least = result.greatest = figures;
            return;
        }
        result.least
            = { std::min(result.least.vref, figures.vref), std::min(result.least.current, figures.current) };
        result.greatest = { std::max(result.greatest.vref, figures.vref),
            std::max(result.greatest.current, figures.current) };
    });
    return result;
}

BarMonteCarlo bar_monte_carlo(double r1, double r2, const BarToleranceSettings& settings)
{
    std::vector<double> vref, current;
    common::Random random = common::seeded_random(settings.seed);
    common::for_each_draw(intervals(r1, r2, settings), settings.draws, random, [&](common::Values values) {
        const BarFigures figures = figures_at(values);
        vref.push_back(figures.vref);
        current.push_back(figures.current);
    });
    return { common::spread_of(std::move(vref)), common::spread_of(std::move(current)) };
}

} // namespace barvion
