// The design equations of a second-order multiple-feedback bandpass filter:
// resistors from frequency, gain, Q and capacitance, and the filter from a
// capacitance and three resistors. Texts in, texts out; showing a failure
// and writing the fields is left to the window.
#pragma once

#include "common/outcome.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zarvel {

// pi as the decimal constant the designs have always used, a few units in the
// last place below the exact double value.
inline constexpr double pi = 3.14159265358979;

enum class FilterFailure {
    None,
    EmptyField,
    NegativeValue,
    NotANumber,
    DivisionByZero,
    Overflow,
};

// On success the three result texts, in the order they are written; on
// failure the message to show and no results at all.
struct FilterOutcome : common::Outcome<FilterFailure> {
    std::array<std::string, 3> results;
};

// The power of ten of the unit of field index (0 to 6): 0 for Hz, gain and
// Q, -9 for the nF of the capacitance, 3 for the kilo-ohms of R1 to R3.
int field_unit_exponent(size_t index);

// The number in a field's text, in the field's unit: a plain number in the
// locale's separator, or a part marking such as "4k7", "10n" or "2u2".
std::optional<double> field_number(
    std::string_view text, size_t index, std::string_view decimal_separator = ".");

// Frequency (Hz), gain, Q and capacitance (nF) give R1, R2 and R3 (kilo-ohms).
FilterOutcome calc_resistors(std::string_view frequency, std::string_view gain, std::string_view q,
    std::string_view capacitance, std::string_view decimal_separator = ".");

// Capacitance (nF), R1, R2 and R3 (kilo-ohms) give frequency (Hz), gain and Q.
FilterOutcome calc_filter(std::string_view capacitance, std::string_view r1, std::string_view r2,
    std::string_view r3, std::string_view decimal_separator = ".");

} // namespace zarvel
