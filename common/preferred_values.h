// The preferred-number series of IEC 60063 that parts are sold in (E6, E12,
// E24, E96), and the series value nearest to any wanted value, nearest in ratio.
// Works on numbers only; writing a value into a field is the caller's.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace common {

enum class ESeries { E6, E12, E24, E96 };

// One decade of the series as whole numbers: 10 to 68 for E6, 10 to 82 for E12, 10 to 91 for
// E24 (two digits), 100 to 976 for E96 (three digits).
std::span<const int> series_steps(ESeries series);
std::string_view series_name(ESeries series);

// A value of the series: its place among all the series' values, counted
// from the first step of the decade 1 to 10 (place 0 is 1.0, place -1 is the
// last step below it, 0.82 in E12).
struct PreferredValue {
    ESeries series { ESeries::E24 };
    long place { 0 };

    // The step scaled by a power of ten in one rounding, so 4.7 is the double
    // nearest to 4.7 and 78.7 the double nearest to 78.7.
    double value() const;
    PreferredValue next(long steps = 1) const { return { series, place + steps }; }
};

// The series value nearest to value in ratio (the one with the smaller
// quotient larger/smaller); an exact tie goes to the larger. Nothing for a
// value that is not positive and finite.
std::optional<PreferredValue> nearest_preferred(double value, ESeries series);

// Every series value from low to high, both included, smallest first (4.7 as
// the double nearest to 4.7, in whatever unit low and high are given). Empty
// when the range holds none or is not positive and finite.
std::vector<double> series_in_range(ESeries series, double low, double high);

} // namespace common
