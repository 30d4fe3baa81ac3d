#include "common/preferred_values.h"

#include <cmath>

namespace common {

namespace {

constexpr int e6[] = { 10, 15, 22, 33, 47, 68 };
constexpr int e12[] = { 10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82 };
constexpr int e24[]
    = { 10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91 };
constexpr int e96[] = { 100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147,
    150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243,
    249, 255, 261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402,
    412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976 };

// The steps are written with two or three digits: step / 10^digits_after is
// the value in the decade 1 to 10.
int digits_after(ESeries series) { return series == ESeries::E96 ? 2 : 1; }

// step × 10^exponent with a single rounding: powers of ten up to 10^22 are
// exact doubles, so one multiplication or division is correctly rounded.
double scaled(int step, long exponent)
{
    if (exponent >= 0)
        return step * std::pow(10.0, double(exponent));
    return step / std::pow(10.0, double(-exponent));
}

long floor_div(long a, long b)
{
    long quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

} // namespace

std::span<const int> series_steps(ESeries series)
{
    switch (series) {
    case ESeries::E6:
        return e6;
    case ESeries::E12:
        return e12;
    case ESeries::E24:
        return e24;
    case ESeries::E96:
        break;
    }
    return e96;
}

std::string_view series_name(ESeries series)
{
    switch (series) {
    case ESeries::E6:
        return "E6";
    case ESeries::E12:
        return "E12";
    case ESeries::E24:
        return "E24";
    case ESeries::E96:
        break;
    }
    return "E96";
}

double PreferredValue::value() const
{
    auto steps = series_steps(series);
    const long count = long(steps.size());
    const long decade = floor_div(place, count);
    const long index = place - decade * count;
    return scaled(steps[size_t(index)], decade - digits_after(series));
}

std::optional<PreferredValue> nearest_preferred(double value, ESeries series)
{
    if (!(value > 0) || !std::isfinite(value))
        return std::nullopt;
    auto steps = series_steps(series);
    const long count = long(steps.size());
    // A first guess of the decade from the logarithm, then the place of the
    // largest series value not above value, found by stepping: the logarithm
    // can be one off next to a power of ten.
    long decade = long(std::floor(std::log10(value)));
    PreferredValue below { series, decade * count };
    while (below.value() > value)
        below = below.next(-1);
    while (below.next().value() <= value)
        below = below.next();
    const PreferredValue above = below.next();
    // Nearer in ratio: value / below against above / value.
    const double lower = below.value(), upper = above.value();
    if (value == lower)
        return below;
    return value / lower < upper / value ? below : above;
}

std::vector<double> series_in_range(ESeries series, double low, double high)
{
    std::vector<double> values;
    if (!(low > 0) || !(high >= low) || !std::isfinite(high))
        return values;
    // From the series value nearest to low, back to the first one not below it.
    auto start = nearest_preferred(low, series);
    if (!start)
        return values;
    PreferredValue at = *start;
    while (at.value() >= low)
        at = at.next(-1);
    for (at = at.next(); at.value() <= high; at = at.next())
        values.push_back(at.value());
    return values;
}

} // namespace common
