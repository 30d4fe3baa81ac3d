#include "zarvel/part_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zarvel {

namespace {

constexpr double nano = 1e-9, kilo = 1e3;
constexpr double two_pi = 2 * std::numbers::pi;

bool usable(double value) { return value > 0 && std::isfinite(value); }

// The best sets found so far, best first, and the error a set must not
// exceed to join them.
class Ranking {
public:
    explicit Ranking(size_t count)
        : m_count(count)
    {
    }

    double threshold() const
    {
        return m_sets.size() < m_count ? m_bound : std::min(m_bound, m_sets.back().worst);
    }
    void bound(double worst) { m_bound = worst; }

    void offer(const PartSet& set)
    {
        if (set.worst > threshold())
            return;
        auto at = std::upper_bound(m_sets.begin(), m_sets.end(), set, ranks_before);
        m_sets.insert(at, set);
        if (m_sets.size() > m_count)
            m_sets.pop_back();
    }
    std::vector<PartSet> take() { return std::move(m_sets); }

private:
    size_t m_count;
    double m_bound { std::numeric_limits<double>::infinity() };
    std::vector<PartSet> m_sets;
};

// Slack on the bounds worked out in closed form, so that rounding in them
// never drops a set whose computed error is on the threshold.
double loosened(double threshold) { return threshold * (1 + 1e-9) + 1e-12; }

// Index of the first value not below target.
size_t place_of(const std::vector<double>& values, double target)
{
    return size_t(std::lower_bound(values.begin(), values.end(), target) - values.begin());
}

// Walks outwards from between index start - 1 and start, each way while
// try_at says the error there is within the threshold. try_at offers the set
// and gives false once the error is beyond it; past that point the error
// only grows.
template <typename Try> void walk_out(size_t start, size_t size, Try try_at)
{
    for (size_t i = start; i-- > 0;)
        if (!try_at(i))
            break;
    for (size_t i = start; i < size; ++i)
        if (!try_at(i))
            break;
}

} // namespace

PartSet evaluate_parts(const PartTargets& targets, double capacitance, double r1, double r2, double r3)
{
    PartSet set { capacitance, r1, r2, r3 };
    const double c = capacitance * nano, a = r1 * kilo, b = r2 * kilo, d = r3 * kilo;
    set.f0 = std::sqrt((a + b) / (a * b * d)) / (two_pi * c);
    set.gain = d / (2 * a);
    set.q = std::numbers::pi * set.f0 * c * d;
    set.f0_error = set.f0 / targets.f0 - 1;
    set.gain_error = set.gain / targets.gain - 1;
    set.q_error = set.q / targets.q - 1;
    set.worst = std::max({ std::abs(set.f0_error), std::abs(set.gain_error), std::abs(set.q_error) });
    return set;
}

bool ranks_before(const PartSet& a, const PartSet& b)
{
    if (a.worst != b.worst)
        return a.worst < b.worst;
    if (a.capacitance != b.capacitance)
        return a.capacitance < b.capacitance;
    if (a.r1 != b.r1)
        return a.r1 < b.r1;
    if (a.r2 != b.r2)
        return a.r2 < b.r2;
    return a.r3 < b.r3;
}

std::vector<PartSet> find_parts(const PartTargets& targets, const PartRanges& ranges, size_t count)
{
    if (!usable(targets.f0) || !usable(targets.gain) || !usable(targets.q) || count == 0)
        return {};
    const auto capacitors
        = common::series_in_range(ranges.capacitor_series, ranges.capacitor_low, ranges.capacitor_high);
    const auto resistors
        = common::series_in_range(ranges.resistor_series, ranges.resistor_low, ranges.resistor_high);
    if (capacitors.empty() || resistors.empty())
        return {};
    Ranking ranking(count);

    // A first bound from the ideal design of each capacitor, each resistor
    // snapped to its neighbours in the range: the count-th best of these
    // real sets is never better than the count-th best of all.
    {
        Ranking first(count);
        auto neighbours = [&](double ideal) {
            const size_t at = usable(ideal) ? place_of(resistors, ideal) : resistors.size();
            std::vector<double> near;
            for (size_t i = at >= 1 ? at - 1 : 0; i <= at && i < resistors.size(); ++i)
                near.push_back(resistors[i]);
            if (near.empty())
                near.push_back(resistors.back());
            return near;
        };
        for (double c : capacitors) {
            const double cf = c * nano;
            const double r1 = targets.q / (two_pi * targets.f0 * targets.gain * cf) / kilo;
            const double r2
                = targets.q / (two_pi * targets.f0 * cf * (2 * targets.q * targets.q - targets.gain)) / kilo;
            const double r3 = targets.q / (std::numbers::pi * targets.f0 * cf) / kilo;
            for (double a : neighbours(r1))
                for (double b : neighbours(r2))
                    for (double d : neighbours(r3))
                        first.offer(evaluate_parts(targets, c, a, b, d));
        }
        ranking.bound(first.threshold());
    }

    // Q / f0 is pi C R3 whatever R1 and R2 are: a ratio r off the asked one
    // leaves at least |r - 1| / (r + 1) on f0 or on Q. The gain R3 / (2 R1)
    // grows its error away from the ideal R1 each way; for fixed C, R1 and
    // R3, f0 falls as R2 grows, and the worse of the f0 and Q errors is
    // least at f0 = 2 / (1 / f0' + pi C R3 / Q') and grows away from it.
    const double asked_ratio = targets.q / targets.f0;
    for (double c : capacitors) {
        const double cf = c * nano;
        for (double r3 : resistors) {
            const double k = std::numbers::pi * cf * r3 * kilo; // Q / f0
            const double ratio = k / asked_ratio;
            if (std::abs(ratio - 1) / (ratio + 1) > loosened(ranking.threshold()))
                continue;
            const double f_best = 2 / (1 / targets.f0 + k / targets.q);
            walk_out(place_of(resistors, r3 / (2 * targets.gain)), resistors.size(), [&](size_t i1) {
                const double r1 = resistors[i1];
                if (std::abs(r3 / (2 * r1) / targets.gain - 1) > loosened(ranking.threshold()))
                    return false;
                // 1 / R2 = R3 (2 pi C f0)^2 - 1 / R1, in kilo-ohms.
                const double w = two_pi * cf * f_best;
                const double conductance = r3 * kilo * w * w - 1 / (r1 * kilo);
                const size_t start
                    = conductance > 0 ? place_of(resistors, 1 / conductance / kilo) : resistors.size();
                walk_out(start, resistors.size(), [&](size_t i2) {
                    const PartSet set = evaluate_parts(targets, c, r1, resistors[i2], r3);
                    if (set.worst > ranking.threshold())
                        return false;
                    ranking.offer(set);
                    return true;
                });
                return true;
            });
        }
    }
    return ranking.take();
}

} // namespace zarvel
