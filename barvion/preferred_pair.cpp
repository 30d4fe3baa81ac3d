/*
 * Advises on the design that Calculate Ideal asks for. advise_ideal parses Vref and the LED
 * current, rejects values above the chip's limits, and uses ideal_problem to explain an ideal R1
 * or R2 that would come out negative. Otherwise nearest_e24_pair inverts the formulas of pair_vref
 * and pair_current and tries E24 values around the ideal pair, and pair_line turns the best pair
 * into the text shown under the fields. Resistances are in kilo-ohms and currents in milliamperes,
 * except highest_current, which is in amperes.
 */
#include "barvion/preferred_pair.h"

#include "barvion/bar_graph.h"
#include "common/number_text.h"
#include "common/preferred_values.h"

#include <cmath>
#include <vector>

namespace barvion {

namespace {

constexpr double internal_reference = 1.25; // V
// With two on each side, around gives five values, so nearest_e24_pair tries at most 5 × 5 pairs.
constexpr int neighbours = 2; // series values searched on each side

// Where the circuit makes sense, in volts and amperes: a reference no higher
// than the chip's highest supply, and no more LED current than its outputs
// regulate. Below, ideal_problem says what goes wrong. Within these the
// pair and its figures are finite numbers.
constexpr double highest_vref = 25; // V
constexpr double highest_current = 0.030; // A
// Widens each limit by a relative 1e-9, so a Vref of exactly 25 V or a current of exactly 30 mA
// still passes.
constexpr double slack = 1e-9; // the ends themselves count

// Inverts pair_current. For example, Vref 5 V and 10 mA give 12.5 / (10 − 2.2727) ≈ 1.618 k.
double ideal_r1(double vref, double current) { return 12.5 / (current - vref / 2.2); }

// Inverts pair_vref. With R1 1.618 k and Vref 5 V: 1.618 × 3.75 / (1.25 + 0.129) ≈ 4.40 k.
double ideal_r2(double r1, double vref)
{
    return r1 * (vref - internal_reference) / (internal_reference + 0.08 * r1);
}

// The series values around an ideal resistance; 0 stays 0 (a wire).
std::vector<double> around(double ideal)
{
    if (ideal == 0)
        return { 0 };
    std::vector<double> values;
    auto nearest = common::nearest_preferred(ideal, common::ESeries::E24);
    // No preferred value was found, so the list stays empty and the caller's loop skips this
    // resistor.
    if (!nearest)
        return values;
    for (int step = -neighbours; step <= neighbours; ++step)
        values.push_back(nearest->next(step).value());
    return values;
}

} // namespace

double pair_vref(double r1, double r2) { return 1.25 * (1 + r2 / r1) + r2 * 0.08; }

double pair_current(double r1, double vref) { return 12.5 / r1 + vref / 2.2; }

std::optional<PreferredPair> nearest_e24_pair(double vref, double current)
{
    // Written with negations so that NaN inputs also return nothing.
    if (!(vref > 0) || !(current > 0) || !std::isfinite(vref) || !std::isfinite(current))
        return std::nullopt;
    const double r1 = ideal_r1(vref, current);
    // An ideal R2 of exactly 0 is allowed and leads to the single value 0.
    if (!(r1 > 0) || !std::isfinite(r1) || ideal_r2(r1, vref) < 0)
        return std::nullopt;
    std::optional<PreferredPair> best;
    double best_error = 0;
    for (double r1_value : around(r1)) {
        // R2 candidates follow each R1 candidate rather than the ideal R1, so each R1 is paired
        // with the R2 that suits it.
        for (double r2_value : around(ideal_r2(r1_value, vref))) {
            PreferredPair pair { r1_value, r2_value, 0, 0 };
            pair.vref = pair_vref(r1_value, r2_value);
            pair.current = pair_current(r1_value, pair.vref);
            // Uses the same measure as find_pairs: the sum of the absolute relative errors of Vref
            // and current.
            const double error = std::abs(pair.vref / vref - 1) + std::abs(pair.current / current - 1);
            if (!std::isfinite(error))
                continue;
            // The strict < keeps the first pair found when two errors tie. The !best test covers
            // the unset best_error.
            if (!best || error < best_error) {
                best = pair;
                best_error = error;
            }
        }
    }
    return best;
}

std::string pair_line(const PreferredPair& pair, std::string_view separator)
{
    return "Nearest E24: R1 " + common::general_text(pair.r1, separator) + " k, R2 "
        + common::general_text(pair.r2, separator) + " k gives " + common::picture_text(pair.vref, separator)
        + " V, " + common::picture_text(pair.current, separator) + " mA";
}

std::optional<std::string> ideal_problem(double vref, double current, std::string_view separator)
{
    auto volts = [&](double v) { return common::picture_text(v, separator) + " V"; };
    auto milliamps = [&](double i) { return common::picture_text(i, separator) + " mA"; };
    std::string problem;
    // Both checks can apply, and their texts are joined with a line break.
    if (current <= vref / 2.2) {
        // The current is 12.5 / R1 + Vref / 2.2: no positive R1 brings it to
        // Vref / 2.2 or below.
        problem = "R1 comes out negative: at " + volts(vref)
            + " the LED current is always more than Vref / 2.2 = " + milliamps(vref / 2.2) + ", so "
            + milliamps(current) + " cannot be reached. At " + volts(vref) + ", ask for more than "
            + milliamps(vref / 2.2) + ".";
        const double highest_vref = 2.2 * current;
        // When 2.2 × current is at or below 1.25 V, no usable Vref exists for this current, and a
        // different sentence is added.
        if (highest_vref > internal_reference)
            problem += " For " + milliamps(current) + ", use a Vref from " + volts(internal_reference)
                + " up to (not including) " + volts(highest_vref) + ".";
        else
            problem += " No Vref gives " + milliamps(current) + ": even at " + volts(internal_reference)
                + " the current is more than " + milliamps(internal_reference / 2.2) + ".";
    }
    if (vref < internal_reference) {
        if (!problem.empty())
            problem += "\r\n";
        problem += "R2 comes out negative: " + volts(vref) + " is below the chip's internal reference of "
            + volts(internal_reference) + ", and R2 can only raise Vref above it. Use a Vref of "
            + volts(internal_reference) + " or more.";
    }
    if (problem.empty())
        return std::nullopt;
    return problem;
}

IdealAdvice advise_ideal(
    std::string_view vref_text, std::string_view current_text, std::string_view separator)
{
    IdealAdvice advice;
    auto vref = common::strict_number(vref_text, separator);
    auto current = common::strict_number(current_text, separator);
    // Text that is not a number gives empty advice, with no line and no problem.
    if (!vref || !current || !std::isfinite(*vref) || !std::isfinite(*current))
        return advice;
    auto beyond = [&](BarField field, std::string_view text, std::string_view range) {
        return std::string(field_caption(field)) + " is " + std::string(text)
            + ", outside the range where the circuit makes sense: " + std::string(range);
    };
    // The limits are checked in order, and the first one broken ends the advice with only that
    // problem. The Vref limit comes first, then the current limit.
    if (*vref > highest_vref * (1 + slack)) {
        advice.problem = beyond(BarField::Text1, vref_text,
            "a reference voltage up to " + common::picture_text(highest_vref, separator)
                + " V, the most the chip's supply may be.");
        return advice;
    }
    // The field holds milliamperes, so it is scaled to amperes to compare with highest_current.
    if (*current * 1e-3 > highest_current * (1 + slack)) {
        advice.problem = beyond(BarField::Text2, current_text,
            "an LED current up to " + common::picture_text(highest_current * 1e3, separator)
                + " mA, the most the chip's outputs regulate.");
        return advice;
    }
    // The nearest pair is shown only when ideal_problem finds nothing wrong.
    if (auto problem = ideal_problem(*vref, *current, separator))
        advice.problem = *problem;
    else if (auto pair = nearest_e24_pair(*vref, *current))
        advice.line = pair_line(*pair, separator);
    return advice;
}

} // namespace barvion
