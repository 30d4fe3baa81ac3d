// From ideal values to parts that can be bought: whether a design can be
// built at all (and what to change when it cannot), the resistors snapped to
// a preferred-value series with each one's error, and the built circuit read
// from the field texts. Texts and numbers only; the window shows the results.
#pragma once

#include "common/outcome.h"
#include "common/preferred_values.h"
#include "zarvel/filter_response.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvel {

// Why the resistors calc_resistors gave cannot be built, and what to change;
// nothing when they can. gain and q are the values it was given; resistors
// are the three results as shown, in kilo-ohms.
std::optional<std::string> design_problem(
    double gain, double q, const std::array<double, 3>& resistors, std::string_view decimal_separator);

enum class PartsFailure { None, EmptyField, NotANumber, NotBuildable, OutOfRange };

// Where a part makes sense, in SI units. Within these every figure of the
// circuit, its response and its netlist is a finite number; beyond them a
// conversion to farads or ohms can already leave what a double holds.
struct PartRange {
    double low;
    double high;
    std::string_view unit; // "F"
    std::string_view what; // "a capacitance"
};
inline constexpr PartRange capacitance_range { 1e-12, 1, "F", "a capacitance" };
inline constexpr PartRange resistance_range { 1e-3, 1e12, "\u03A9", "a resistance" };
inline constexpr PartRange gbw_range { 1, 1e12, "Hz", "an op-amp's gain-bandwidth product" };

// The capacitance and R1 to R3 of the fields as a circuit in SI units.
struct CircuitOutcome : common::Outcome<PartsFailure> {
    MfbCircuit circuit;
};

// texts: the capacitance (nF) and R1 to R3 (kilo-ohms), part markings allowed.
// A part outside its range is refused with a message that names its field.
CircuitOutcome read_circuit(const std::array<std::string_view, 4>& texts, std::string_view decimal_separator);

// The op-amp's gain-bandwidth product (Hz) in the text of the GBW (Hz) field.
struct GbwOutcome : common::Outcome<PartsFailure> {
    double gbw { 0 };
};
GbwOutcome read_gbw(std::string_view text, std::string_view decimal_separator);

struct SnapOutcome : common::Outcome<PartsFailure> {
    std::array<std::string, 3> texts; // R1 to R3 snapped, for the fields
    std::array<double, 3> asked {}; // kilo-ohms, as the fields held them
    std::array<double, 3> snapped {}; // kilo-ohms
};

// The nearest series value, nearest in ratio, for each of the texts of R1 to
// R3 (kilo-ohms), written with the plain number conversion.
SnapOutcome snap_resistors(
    const std::array<std::string_view, 3>& texts, common::ESeries series, std::string_view decimal_separator);

// One quantity of the circuit as built against what was asked for.
struct BuiltFigure {
    std::string_view caption; // "Freq"
    std::string_view unit; // "Hz", or empty
    std::string shown; // the text the field shows now
    std::optional<double> built; // its value
    std::optional<double> asked; // the value asked for, when there was one
};

// The lines that report a snap: each resistor's error against its ideal
// value, then each of frequency, gain and Q against the value asked for.
std::vector<std::string> snap_report(const SnapOutcome& snap, common::ESeries series,
    const std::vector<BuiltFigure>& figures, std::string_view decimal_separator);

// A signed percentage with two decimals ("+3.04%", "-1.48%", "0.00%").
std::string percent_error(double value, double reference, std::string_view decimal_separator);

// A number to a few significant digits, for messages ("2.236").
std::string short_number(double value, std::string_view decimal_separator, int digits = 4);

// A band's figures in words: "f0 1000.01 Hz, gain 1 (0.00 dB), Q 5, -3 dB at
// 904.988 Hz and 1105.04 Hz", to six significant digits.
std::string band_text(const BandFigures& band, std::string_view decimal_separator);

} // namespace zarvel
