#include "zarvel/parts.h"

#include "common/engineering_number.h"
#include "common/number_text.h"
#include "zarvel/filter_equations.h"

#include <charconv>
#include <cmath>

namespace zarvel {

namespace {

constexpr std::string_view resistor_captions[3] = { "R1 (k)", "R2 (k)", "R3 (k)" };

// What makes a resistor from calc_resistors 0 or negative, and what to change.
std::string resistor_advice(size_t index, double kilo_ohms)
{
    if (index == 1 && kilo_ohms < 0)
        return "R2 comes out negative when the gain is above 2\u00B7Q\u00B2: choose a gain below 2\u00B7Q\u00B2, or a larger Q, and press Calculate R again.";
    return "A Q of 0, or a resistor below 1 \u03A9 (results are cut to whole ohms), gives this: choose a Q above 0, a smaller capacitance or a lower frequency, and press Calculate R again.";
}

// The ends themselves count, also a few units in the last place off after
// the conversion to SI units ("0.000001" nF).
bool within(double value, const PartRange& range)
{
    constexpr double slack = 1e-9;
    return value >= range.low * (1 - slack) && value <= range.high * (1 + slack);
}

// "Cap (nF) is 1e-310, outside the range where the circuit makes sense: a
// capacitance from 1 fF to 1 F."
std::string out_of_range(
    std::string_view caption, std::string_view text, const PartRange& range, std::string_view separator)
{
    return std::string(caption) + " is " + std::string(text)
        + ", outside the range where the circuit makes sense: " + std::string(range.what) + " from "
        + common::engineering_text(range.low, range.unit, separator) + " to "
        + common::engineering_text(range.high, range.unit, separator) + ".";
}

} // namespace

std::string short_number(double value, std::string_view decimal_separator, int digits)
{
    char buffer[32];
    auto [end, error]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    double rounded = value;
    if (error == std::errc())
        std::from_chars(buffer, end, rounded);
    return common::general_text(rounded, decimal_separator);
}

std::string band_text(const BandFigures& band, std::string_view separator)
{
    auto six = [&](double value) { return short_number(value, separator, 6); };
    return "f0 " + six(band.f0) + " Hz, gain " + six(band.gain) + " ("
        + common::picture_text(band.gain_db(), separator) + " dB), Q " + six(band.q) + ", -3 dB at "
        + six(band.f_low) + " Hz and " + six(band.f_high) + " Hz";
}

std::string percent_error(double value, double reference, std::string_view decimal_separator)
{
    const double percent = (value - reference) / reference * 100;
    std::string text = common::picture_text(percent, decimal_separator) + "%";
    // A sign only where the error shows: "0.00%" stays bare.
    if (std::round(percent * 100) > 0)
        text.insert(0, "+");
    return text;
}

std::optional<std::string> design_problem(
    double gain, double q, const std::array<double, 3>& resistors, std::string_view separator)
{
    if (q == 0)
        return std::string(
            "This design cannot be built: a Q of 0 gives R1, R2 and R3 of 0. Choose a Q above 0 (and a gain below 2\u00B7Q\u00B2).");
    const double limit = 2 * q * q;
    if (gain > limit)
        return "This design cannot be built: the gain " + short_number(gain, separator)
            + " is above 2\u00B7Q\u00B2 = " + short_number(limit, separator)
            + ", which makes R2 negative. Choose a gain below 2\u00B7Q\u00B2 (below "
            + short_number(limit, separator) + "), or a Q above \u221A(gain / 2) (above "
            + short_number(std::sqrt(gain / 2), separator) + ").";
    std::string small;
    for (size_t i = 0; i < resistors.size(); ++i) {
        if (resistors[i] > 0)
            continue;
        small += small.empty() ? "" : ", ";
        small += "R" + std::to_string(i + 1);
    }
    if (small.empty())
        return std::nullopt;
    return "This design cannot be built: " + small
        + " would be below 1 \u03A9, and results are cut to whole ohms. Choose a smaller capacitance or a lower frequency.";
}

CircuitOutcome read_circuit(const std::array<std::string_view, 4>& texts, std::string_view separator)
{
    constexpr std::string_view captions[4] = { "Cap (nF)", "R1 (k)", "R2 (k)", "R3 (k)" };
    std::array<double, 4> values {};
    CircuitOutcome outcome;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) {
            outcome.failure = PartsFailure::EmptyField;
            outcome.message = "Fields for capacitance, R1, R2 and R3 cannot be empty";
            return outcome;
        }
        auto value = field_number(texts[i], i + 3, separator);
        if (!value) {
            outcome.failure = PartsFailure::NotANumber;
            outcome.message = "The " + std::string(captions[i]) + " field does not hold a number";
            return outcome;
        }
        if (!(*value > 0) || !std::isfinite(*value)) {
            outcome.failure = PartsFailure::NotBuildable;
            outcome.message = "This circuit cannot be built: " + std::string(captions[i]) + " is "
                + std::string(texts[i]) + ", and every part must be above 0. ";
            outcome.message += i == 0 ? std::string("Enter the capacitance of the two capacitors.")
                                      : resistor_advice(i - 1, *value);
            return outcome;
        }
        values[i] = *value;
    }
    // In farads and ohms, where the range is known: the conversion itself can
    // leave what a double holds.
    const MfbCircuit circuit { values[0] * 1e-9, values[1] * 1000, values[2] * 1000, values[3] * 1000 };
    const double si[4] = { circuit.capacitance, circuit.r1, circuit.r2, circuit.r3 };
    for (size_t i = 0; i < texts.size(); ++i) {
        const PartRange& range = i == 0 ? capacitance_range : resistance_range;
        if (!within(si[i], range)) {
            outcome.failure = PartsFailure::OutOfRange;
            outcome.message
                = "This circuit cannot be built: " + out_of_range(captions[i], texts[i], range, separator);
            return outcome;
        }
    }
    outcome.circuit = circuit;
    return outcome;
}

GbwOutcome read_gbw(std::string_view text, std::string_view separator)
{
    constexpr std::string_view caption = "GBW (Hz)";
    GbwOutcome outcome;
    auto value = common::engineering_number(text, 0, separator);
    if (!value || !(*value > 0)) {
        outcome.failure = text.empty() ? PartsFailure::EmptyField : PartsFailure::NotANumber;
        outcome.message = "The " + std::string(caption)
            + " field must hold the op-amp's gain-bandwidth product, above 0: for example 1M, 3M5 or 10M.";
        return outcome;
    }
    if (!within(*value, gbw_range)) {
        outcome.failure = PartsFailure::OutOfRange;
        outcome.message = "The op-amp cannot be used: " + out_of_range(caption, text, gbw_range, separator)
            + " For example 1M, 3M5 or 10M.";
        return outcome;
    }
    outcome.gbw = *value;
    return outcome;
}

SnapOutcome snap_resistors(
    const std::array<std::string_view, 3>& texts, common::ESeries series, std::string_view separator)
{
    SnapOutcome outcome;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) {
            outcome.failure = PartsFailure::EmptyField;
            outcome.message
                = "Fields for R1, R2 and R3 cannot be empty: press Calculate R first, then snap the resistors it gives.";
            return outcome;
        }
        auto value = field_number(texts[i], i + 4, separator);
        if (!value) {
            outcome.failure = PartsFailure::NotANumber;
            outcome.message = "The " + std::string(resistor_captions[i]) + " field does not hold a number";
            return outcome;
        }
        auto nearest = common::nearest_preferred(*value, series);
        if (!nearest) {
            outcome.failure = PartsFailure::NotBuildable;
            outcome.message = "This design cannot be built: R" + std::to_string(i + 1) + " is "
                + std::string(texts[i]) + " k, and no resistor has a value of 0 or below. "
                + resistor_advice(i, *value);
            return outcome;
        }
        outcome.asked[i] = *value;
        outcome.snapped[i] = nearest->value();
    }
    for (size_t i = 0; i < texts.size(); ++i)
        outcome.texts[i] = common::general_text(outcome.snapped[i], separator);
    return outcome;
}

std::vector<std::string> snap_report(const SnapOutcome& snap, common::ESeries series,
    const std::vector<BuiltFigure>& figures, std::string_view separator)
{
    std::string parts = "Snapped to " + std::string(common::series_name(series)) + ":";
    for (size_t i = 0; i < snap.snapped.size(); ++i)
        parts += std::string(i ? "," : "") + " R" + std::to_string(i + 1) + " " + snap.texts[i] + " k ("
            + percent_error(snap.snapped[i], snap.asked[i], separator) + ")";

    std::string built = "The built circuit gives";
    bool any_asked = false;
    for (size_t i = 0; i < figures.size(); ++i) {
        const BuiltFigure& figure = figures[i];
        built += std::string(i ? "," : "") + " " + std::string(figure.caption) + " " + figure.shown;
        if (!figure.unit.empty())
            built += " " + std::string(figure.unit);
        if (figure.built && figure.asked && *figure.asked != 0) {
            built += " (" + percent_error(*figure.built, *figure.asked, separator) + ")";
            any_asked = true;
        }
    }
    if (any_asked)
        built += ", against the values asked for";
    return { parts, built };
}

} // namespace zarvel
