// After an ideal design, the pair of E24 resistors that comes nearest to the
// reference voltage and LED current asked for, and why no pair can do when
// the ideal R1 or R2 cannot be built, with the range that works. Numbers and
// texts only; the window shows the line and the message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace barvion {

struct PreferredPair {
    double r1 { 0 }; // kilo-ohms
    double r2 { 0 }; // kilo-ohms; 0 is a wire from Ref. Adj. to ground
    double vref { 0 }; // V, what the pair gives
    double current { 0 }; // mA, what the pair gives
};

// The reference voltage and LED current two resistors give (the formulas of
// calc_actual, without rounding).
double pair_vref(double r1, double r2);
double pair_current(double r1, double vref);

// Searches the E24 values next to the ideal R1 and, for each, next to the R2
// that R1 needs; the pair with the least sum of the relative errors of Vref
// and current wins. Nothing when the ideal design cannot be built.
std::optional<PreferredPair> nearest_e24_pair(double vref, double current);

// "Nearest E24: R1 1.6 k, R2 4.3 k gives 4.95 V, 10.06 mA"
std::string pair_line(const PreferredPair& pair, std::string_view decimal_separator);

// Why the ideal R1 or R2 for this Vref (V) and current (mA) cannot be built,
// and which range works; nothing when both can.
std::optional<std::string> ideal_problem(double vref, double current, std::string_view decimal_separator);

// The line or the message for the texts of Text1 (Vref) and Text2 (current)
// after Calculate Ideal: exactly one of them is set when both texts read as
// numbers, neither when they do not. A Vref above 25 V or a current above
// 30 mA gets a message that names its field.
struct IdealAdvice {
    std::string line;
    std::string problem;
};
IdealAdvice advise_ideal(
    std::string_view vref_text, std::string_view current_text, std::string_view decimal_separator);

} // namespace barvion
