#include "barvion/pair_search.h"

#include "barvion/preferred_pair.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace barvion {

PairSet evaluate_pair(const PairTargets& targets, double r1, double r2)
{
    PairSet pair { r1, r2 };
    pair.vref = pair_vref(r1, r2);
    pair.current = pair_current(r1, pair.vref);
    pair.vref_error = pair.vref / targets.vref - 1;
    pair.current_error = pair.current / targets.current - 1;
    pair.combined = std::abs(pair.vref_error) + std::abs(pair.current_error);
    return pair;
}

bool pair_ranks_before(const PairSet& a, const PairSet& b)
{
    if (a.combined != b.combined)
        return a.combined < b.combined;
    if (a.r1 != b.r1)
        return a.r1 < b.r1;
    return a.r2 < b.r2;
}

std::vector<PairSet> find_pairs(const PairTargets& targets, const PairRange& range, size_t count)
{
    auto usable = [](double v) { return v > 0 && std::isfinite(v); };
    if (!usable(targets.vref) || !usable(targets.current) || count == 0)
        return {};
    const auto values = common::series_in_range(range.series, range.low, range.high);
    if (values.empty())
        return {};
    std::vector<PairSet> best;
    auto threshold = [&] {
        return best.size() < count ? std::numeric_limits<double>::infinity() : best.back().combined;
    };
    // Try the pair; false once its error is beyond the best count so far.
    auto offer = [&](double r1, double r2) {
        const PairSet pair = evaluate_pair(targets, r1, r2);
        if (pair.combined > threshold())
            return false;
        best.insert(std::upper_bound(best.begin(), best.end(), pair, pair_ranks_before), pair);
        if (best.size() > count)
            best.pop_back();
        return true;
    };
    for (double r1 : values) {
        // Vref and the current both rise with R2, so the combined error is
        // convex in R2, and over the range least at one of the two R2 that
        // give the Vref asked for or the current asked for (R2 = R1 (Vref -
        // 1.25) / (1.25 + 0.08 R1), as calc_ideal has it), each held within
        // the range. From there it only grows each way.
        auto r2_for = [&](double vref) {
            const double r2 = r1 * (vref - 1.25) / (1.25 + 0.08 * r1);
            return std::clamp(std::isfinite(r2) ? r2 : values.back(), values.front(), values.back());
        };
        double start_r2 = r2_for(targets.vref);
        const double other = r2_for(2.2 * (targets.current - 12.5 / r1));
        if (evaluate_pair(targets, r1, other).combined < evaluate_pair(targets, r1, start_r2).combined)
            start_r2 = other;
        const size_t start
            = size_t(std::lower_bound(values.begin(), values.end(), start_r2) - values.begin());
        for (size_t i = start; i-- > 0;)
            if (!offer(r1, values[i]))
                break;
        for (size_t i = start; i < values.size(); ++i)
            if (!offer(r1, values[i]))
                break;
    }
    return best;
}

} // namespace barvion
