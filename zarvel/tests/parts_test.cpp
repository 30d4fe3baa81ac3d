/*
 * Table-driven tests for the parts helpers: design_problem, read_circuit, read_gbw,
 * snap_resistors, snap_report and percent_error. Each test walks a Case array, and SCOPED_TRACE
 * tags every expectation with the row's label so a failure names its case. The parsing tests show
 * that a plain number is taken in the field's unit (nF for capacitance, k for resistors), while a
 * marking such as 4k7 or 10n gives an absolute value. The last test parses preferred_text() and
 * checks that snapping uses the same E12 and E24 lists the window shows.
 */
#include "zarvel/parts.h"
#include "zarvel/reference_texts.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zarvel;
using common::ESeries;

// The resistors passed in are in k. In "below one ohm", R3 = 0.001 k is exactly 1 Ω and is not
// named, while R1 and R2 at 0 are below it. In "gain above 2Q^2", gain 10 and Q 1 give 2·1² = 2,
// and the suggested Q is √(10/2) = 2.236. In the comma row, Q 1.1 gives 2·1.21 = 2.42, written
// "2,42", while the √ term stays 2.236 because it depends only on the gain.
TEST(Parts, DesignProblemSaysWhyAndWhatToChange)
{
    struct Case {
        const char* what;
        double gain;
        double q;
        std::array<double, 3> resistors;
        const char* separator;
        // std::nullopt means the design is buildable and design_problem must return no message at
        // all.
        std::optional<std::string> message;
    };
    const Case cases[] = {
        { "buildable", 1, 5, { 79.577, 1.624, 159.154 }, ".", std::nullopt },
        { "gain just below 2Q^2", 1.99, 1, { 0.159, 15.915, 3.183 }, ".", std::nullopt },
        { "gain above 2Q^2", 10, 1, { 0.159, -0.199, 3.183 }, ".",
            "This design cannot be built: the gain 10 is above 2\u00B7Q\u00B2 = 2, which makes R2 negative. Choose a gain below 2\u00B7Q\u00B2 (below 2), or a Q above \u221A(gain / 2) (above 2.236)." },
        { "comma locale", 10, 1.1, { 0.159, -0.199, 3.183 }, ",",
            "This design cannot be built: the gain 10 is above 2\u00B7Q\u00B2 = 2,42, which makes R2 negative. Choose a gain below 2\u00B7Q\u00B2 (below 2,42), or a Q above \u221A(gain / 2) (above 2,236)." },
        { "zero Q", 1, 0, { 0, 0, 0 }, ".",
            "This design cannot be built: a Q of 0 gives R1, R2 and R3 of 0. Choose a Q above 0 (and a gain below 2\u00B7Q\u00B2)." },
        { "below one ohm", 1, 5, { 0, 0, 0.001 }, ".",
            "This design cannot be built: R1, R2 would be below 1 \u03A9, and results are cut to whole ohms. Choose a smaller capacitance or a lower frequency." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing std::optional<std::string> means a buildable row fails if any message comes
        // back, even an empty one.
        EXPECT_EQ(design_problem(c.gain, c.q, c.resistors, c.separator), c.message);
    }
}

// Texts are capacitance, R1, R2 and R3, and the circuit comes back in farads and ohms: "10" in nF
// gives 10e-9 F and "79.577" in k gives 79577 Ω. "0M159154" is 0.159154 MΩ, the same 159154 Ω. The
// range ends are inclusive: "0.001" nF is exactly 1 pF, and "1e9" k and "1T" are exactly 1 TΩ.
// "1e999" k is expected as NotBuildable, while "1e306" k (1e309 Ω, past a double in ohms) and
// "1.001e9" k are OutOfRange.
TEST(Parts, ReadCircuitTakesMarkingsAndRefusesWhatCannotBeBuilt)
{
    struct Case {
        const char* what;
        std::array<std::string_view, 4> texts;
        PartsFailure failure;
        // Only checked when failure is None; failing rows leave it value-initialised.
        MfbCircuit circuit; // on success
        // A prefix of the expected text, so the message may go on past it with further advice.
        const char* message_start; // on failure
    };
    const Case cases[] = {
        { "plain", { "10", "79.577", "1.624", "159.154" }, PartsFailure::None, { 10e-9, 79577, 1624, 159154 },
            "" },
        { "markings", { "10n", "79k577", "1k624", "0M159154" }, PartsFailure::None,
            { 10e-9, 79577, 1624, 159154 }, "" },
        { "empty", { "10", "", "1", "1" }, PartsFailure::EmptyField, {},
            "Fields for capacitance, R1, R2 and R3 cannot be empty" },
        { "not a number", { "10", "1", "1x", "1" }, PartsFailure::NotANumber, {},
            "The R2 (k) field does not hold a number" },
        { "negative R2", { "100", "0.159", "-0.199", "3.183" }, PartsFailure::NotBuildable, {},
            "This circuit cannot be built: R2 (k) is -0.199, and every part must be above 0. R2 comes out negative when the gain is above 2\u00B7Q\u00B2" },
        { "zero capacitance", { "0", "1", "1", "1" }, PartsFailure::NotBuildable, {},
            "This circuit cannot be built: Cap (nF) is 0, and every part must be above 0. Enter the capacitance" },
        { "zero R3", { "1", "1", "1", "0" }, PartsFailure::NotBuildable, {},
            "This circuit cannot be built: R3 (k) is 0, and every part must be above 0. A Q of 0" },
        { "too large", { "1", "1e999", "1", "1" }, PartsFailure::NotBuildable, {},
            "This circuit cannot be built: R1 (k) is 1e999" },
        { "the ends of the ranges", { "0.001", "0.000001", "1e9", "1T" }, PartsFailure::None,
            { 1e-12, 1e-3, 1e12, 1e12 }, "" },
        { "capacitance that underflows in farads", { "1e-310", "15.9", "0.796", "31.8" },
            PartsFailure::OutOfRange, {},
            "This circuit cannot be built: Cap (nF) is 1e-310, outside the range where the circuit makes sense: a capacitance from 1 pF to 1 F." },
        { "capacitance above one farad", { "1.5e9", "1", "1", "1" }, PartsFailure::OutOfRange, {},
            "This circuit cannot be built: Cap (nF) is 1.5e9, outside the range where the circuit makes sense: a capacitance from 1 pF to 1 F." },
        { "resistors that underflow in ohms", { "10", "1e-300", "1e-300", "1e-300" },
            PartsFailure::OutOfRange, {},
            "This circuit cannot be built: R1 (k) is 1e-300, outside the range where the circuit makes sense: a resistance from 1 m\u03A9 to 1 T\u03A9." },
        { "R1 that overflows in ohms", { "10", "1e306", "1", "1" }, PartsFailure::OutOfRange, {},
            "This circuit cannot be built: R1 (k) is 1e306, outside" },
        { "R3 just above the range", { "10", "1", "1", "1.001e9" }, PartsFailure::OutOfRange, {},
            "This circuit cannot be built: R3 (k) is 1.001e9, outside" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CircuitOutcome outcome = read_circuit(c.texts, ".");
        EXPECT_EQ(outcome.failure, c.failure);
        // Success rows compare each part with EXPECT_DOUBLE_EQ, which allows for rounding from the
        // unit conversion. Failure rows check only the message prefix.
        if (c.failure == PartsFailure::None) {
            EXPECT_DOUBLE_EQ(outcome.circuit.capacitance, c.circuit.capacitance);
            EXPECT_DOUBLE_EQ(outcome.circuit.r1, c.circuit.r1);
            EXPECT_DOUBLE_EQ(outcome.circuit.r2, c.circuit.r2);
            EXPECT_DOUBLE_EQ(outcome.circuit.r3, c.circuit.r3);
        } else {
            EXPECT_TRUE(outcome.message.starts_with(c.message_start)) << outcome.message;
        }
    }
}

// "3M5" reads as 3.5e6 Hz. Both ends of the 1 Hz to 1 THz range are accepted ("1" and "1T"). "0"
// is reported as NotANumber with the same "must hold … above 0" text as "fast", not as a range
// error. "1e-320" falls below 1 Hz and "2T" above 1 THz, so both are OutOfRange. On any failure
// the expected gbw is 0.
TEST(Parts, ReadGbwTakesMarkingsWithinTheRangeOfOpAmps)
{
    struct Case {
        const char* text;
        PartsFailure failure;
        double gbw;
        const char* message;
    };
    const Case cases[] = {
        { "3M5", PartsFailure::None, 3.5e6, "" },
        { "1", PartsFailure::None, 1, "" },
        { "1T", PartsFailure::None, 1e12, "" },
        { "fast", PartsFailure::NotANumber, 0,
            "The GBW (Hz) field must hold the op-amp's gain-bandwidth product, above 0: for example 1M, 3M5 or 10M." },
        { "0", PartsFailure::NotANumber, 0, "The GBW (Hz) field must hold" },
        { "1e-320", PartsFailure::OutOfRange, 0,
            "The op-amp cannot be used: GBW (Hz) is 1e-320, outside the range where the circuit makes sense: an op-amp's gain-bandwidth product from 1 Hz to 1 THz. For example 1M, 3M5 or 10M." },
        { "2T", PartsFailure::OutOfRange, 0, "The op-amp cannot be used: GBW (Hz) is 2T, outside" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GbwOutcome outcome = read_gbw(c.text, ".");
        EXPECT_EQ(outcome.failure, c.failure);
        // Success rows give "" as the prefix, which any message starts with, so only failing rows
        // really test the text.
        EXPECT_TRUE(outcome.message.starts_with(c.message)) << outcome.message;
        EXPECT_DOUBLE_EQ(outcome.gbw, c.gbw);
    }
}

// Texts are in k and are snapped to the nearest series value, then written back in k with the
// given separator. Under E12, 1.624 lies between 1.5 and 1.8; it is 0.124 from 1.5 and 0.176 from
// 1.8, so it becomes 1.5, and under E24 it becomes 1.6. "1234" snaps within its decade to 1200.
// "1624R" is 1624 Ω, which is 1.624 k, so it also gives 1.6.
TEST(Parts, SnapWritesTheNearestSeriesValues)
{
    struct Case {
        const char* what;
        std::array<std::string_view, 3> texts;
        ESeries series;
        const char* separator;
        std::array<std::string, 3> snapped;
    };
    const Case cases[] = {
        { "E12", { "79.577", "1.624", "159.154" }, ESeries::E12, ".", { "82", "1.5", "150" } },
        { "E24", { "79.577", "1.624", "159.154" }, ESeries::E24, ".", { "82", "1.6", "160" } },
        { "E96", { "79.577", "1.624", "159.154" }, ESeries::E96, ".", { "78.7", "1.62", "158" } },
        { "comma locale", { "79,577", "1,624", "159,154" }, ESeries::E96, ",", { "78,7", "1,62", "158" } },
        { "below one k and above one M", { "0.0473", "0.999", "1234" }, ESeries::E24, ".",
            { "0.047", "1", "1200" } },
        { "markings", { "79k577", "1624R", "0M159154" }, ESeries::E24, ".", { "82", "1.6", "160" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnapOutcome outcome = snap_resistors(c.texts, c.series, c.separator);
        // ASSERT stops the row so that texts from a failed snap are never compared.
        ASSERT_TRUE(outcome.ok()) << outcome.message;
        EXPECT_EQ(outcome.texts, c.snapped);
    }
}

// Each refusal must leave all three output texts empty, so a caller has nothing to write into the
// fields. A zero or negative value is NotBuildable, with a hint that depends on which cause
// applies.
TEST(Parts, SnapRefusesWhatHasNoSeriesValue)
{
    struct Case {
        const char* what;
        std::array<std::string_view, 3> texts;
        PartsFailure failure;
        const char* message_start;
    };
    const Case cases[] = {
        { "negative R2", { "0.159", "-0.199", "3.183" }, PartsFailure::NotBuildable,
            "This design cannot be built: R2 is -0.199 k, and no resistor has a value of 0 or below. R2 comes out negative when the gain is above 2\u00B7Q\u00B2" },
        { "zero R1", { "0", "1", "1" }, PartsFailure::NotBuildable,
            "This design cannot be built: R1 is 0 k, and no resistor has a value of 0 or below. A Q of 0" },
        { "empty", { "1", "1", "" }, PartsFailure::EmptyField, "Fields for R1, R2 and R3 cannot be empty" },
        { "not a number", { "1", "one", "1" }, PartsFailure::NotANumber,
            "The R2 (k) field does not hold a number" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnapOutcome outcome = snap_resistors(c.texts, ESeries::E24, ".");
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_TRUE(outcome.message.starts_with(c.message_start)) << outcome.message;
        EXPECT_EQ(outcome.texts, (std::array<std::string, 3> {})) << "nothing to write";
    }
}

TEST(Parts, SnapReportGivesEachErrorAgainstWhatWasAsked)
{
    // The asked-for resistors are the same values as in the E24 snapping row, so the expected
    // percentages below can be traced from them.
    SnapOutcome snap = snap_resistors({ "79.577", "1.624", "159.154" }, ESeries::E24, ".");
    ASSERT_TRUE(snap.ok());
    // Each figure holds a name, a unit, the shown text, the built value and the asked value. Freq
    // 1002.5 against 1000 gives +0.25%, Gain 0.975 against 1 gives -2.50%, and Q 5 against 5 gives
    // an unsigned 0.00%. An empty unit adds nothing after the value.
    const std::vector<BuiltFigure> figures = {
        { "Freq", "Hz", "1002.5", 1002.5, 1000 },
        { "Gain", "", "0.975", 0.975, 1 },
        { "Q", "", "5", 5, 5 },
    };
    // Line one gives each snapped resistor against its typed value; for example, (82 − 79.577) /
    // 79.577 = 3.045% is shown as +3.04%. Line two gives the built figures against the values
    // asked for.
    EXPECT_EQ(snap_report(snap, ESeries::E24, figures, "."),
        (std::vector<std::string> {
            "Snapped to E24: R1 82 k (+3.04%), R2 1.6 k (-1.48%), R3 160 k (+0.53%)",
            "The built circuit gives Freq 1002.5 Hz (+0.25%), Gain 0.975 (-2.50%), Q 5 (0.00%), against the values asked for",
        }));

    // Nothing asked for (fields left empty, or 0): the figures alone.
    const std::vector<BuiltFigure> unasked = {
        { "Freq", "Hz", "1002,5", 1002.5, std::nullopt },
        { "Gain", "", "0,975", 0.975, 0 },
    };
    // An asked value of nullopt or 0 drops the percentage. The figure text is printed as given
    // ("1002,5"), so the separator argument does not reformat it.
    EXPECT_EQ(snap_report(snap, ESeries::E24, unasked, ",")[1],
        "The built circuit gives Freq 1002,5 Hz, Gain 0,975");
}

// Error = (value − reference) / reference × 100, with two decimals. A positive result gets a '+',
// and a result that rounds to 0.00 gets no sign: 1.00001 against 1 is 0.001%, which shows as
// "0.00%".
TEST(Parts, PercentErrorIsSignedWithTwoDecimals)
{
    struct Case {
        double value;
        double reference;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        { 82, 79.577, ".", "+3.04%" },
        { 1.6, 1.624, ".", "-1.48%" },
        { 1, 1, ".", "0.00%" },
        { 1.00001, 1, ".", "0.00%" }, // too small to show gets no sign
        { 1.5, 1, ",", "+50,00%" },
        { 0.5, 1, ",", "-50,00%" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(percent_error(c.value, c.reference, c.separator), c.text)
            << c.value << " against " << c.reference;
}

// Reads the window text row by row between the "---------" rule and the "10    10" row. Each value
// is scaled by 10 to an integer so it can be compared with common::series_steps, for example "4.7"
// becomes 47.
TEST(Parts, SnapUsesTheSeriesThePreferredValuesWindowLists)
{
    // The window's rows hold an E24 value on the right and, where it is also
    // an E12 value, the same on the left; the snap must use those very lists.
    std::istringstream text(preferred_text());
    std::vector<int> e12, e24;
    bool in_list = false;
    for (std::string line; std::getline(text, line);) {
        // preferred_text() joins lines with CR LF, so getline leaves a CR at the end of each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "---------") {
            in_list = true;
            continue;
        }
        if (!in_list)
            continue;
        // The decade's closing "10" row is not part of the steps, so reading stops there.
        if (line.starts_with("10"))
            break;
        // The E24 column starts at offset 6: "      1.1" gives "1.1", and that gives 11. lround
        // keeps a product such as 4.7 × 10 = 46.999… from truncating to 46.
        const int right = int(std::lround(std::stod(line.substr(6)) * 10));
        e24.push_back(right);
        // A row that begins with a space has no E12 value; any other row has one in its first
        // three characters.
        if (line[0] != ' ')
            e12.push_back(int(std::lround(std::stod(line.substr(0, 3)) * 10)));
    }
    auto steps = [](ESeries series) {
        auto s = common::series_steps(series);
        return std::vector<int>(s.begin(), s.end());
    };
    EXPECT_EQ(e24, steps(ESeries::E24));
    EXPECT_EQ(e12, steps(ESeries::E12));
}
