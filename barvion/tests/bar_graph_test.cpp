/*
 * Runs calc_ideal and calc_actual on the four field texts, then checks what each one writes back,
 * which failure it reports and which field it names. Every row gives the texts both before and
 * after the run. A failing row therefore also proves that no field was overwritten. The rows cover
 * the worked examples, the value as shown feeding the next step, negative results, the locale
 * separator and every failure kind. Further tests check a failure halfway through a calculation,
 * the wording and quoting of messages, and the website command.
 */
#include "barvion/bar_graph.h"
#include "barvion/website.h"
#include "common/number_text.h"

#include <gtest/gtest.h>

using namespace barvion;

namespace {

// Chooses which of the two calculations a row runs.
enum class Calc { Ideal, Actual };

// One row of the table: the field texts before and after, the expected failure and named field,
// and the separator used both to read and to write numbers.
struct Case {
    const char* what;
    Calc calc;
    BarFields before;
    BarFields after;
    // The defaults describe a success with a point separator: no failure and no field named.
    BarFailure failure { BarFailure::None };
    std::optional<BarField> field {};
    const char* separator { "." };
};

// The fields are passed by reference and edited in place, so the caller reads the results from
// them afterwards.
BarOutcome run(Calc calc, BarFields& fields, std::string_view separator)
{
    return calc == Calc::Ideal ? calc_ideal(fields, separator) : calc_actual(fields, separator);
}

// Fields: Text1 Vref, Text2 I, Text3 R1, Text4 R2.
const Case cases[] = {
    { "worked example: ideal from 5 V and 10 mA", Calc::Ideal, { "5", "10", "", "" },
        { "5", "10", "1.62", "4.40" } },
    { "worked example: actual from 1.62k and 4.40k", Calc::Actual, { "", "", "1.62", "4.40" },
        { "5.00", "9.99", "1.62", "4.40" } },
    { "worked example: Vref 1.25 gives R2 0.00", Calc::Ideal, { "1.25", "10", "", "" },
        { "1.25", "10", "1.33", "0.00" } },
    { "worked example: R2 from R1 as shown (3.06), not 3.0556", Calc::Ideal, { "2", "5", "", "" },
        { "2", "5", "3.06", "1.54" } },
    { "worked example: I from Vref as shown (3.31), not 3.314", Calc::Actual, { "", "", "0.5", "0.8" },
        { "3.31", "26.50", "0.5", "0.8" } },
    { "Vref below 1.25 gives a negative R2", Calc::Ideal, { "1", "10", "", "" },
        { "1", "10", "1.31", "-0.24" } },
    { "current below V / 2.2 gives a negative R1", Calc::Ideal, { "5", "2", "", "" },
        { "5", "2", "-45.83", "71.12" } },
    { "ideal overwrites both resistor fields", Calc::Ideal, { "5", "10", "9", "abc" },
        { "5", "10", "1.62", "4.40" } },
    { "actual overwrites the typed Vref and current", Calc::Actual, { "5", "10", "1.62", "4.40" },
        { "5.00", "9.99", "1.62", "4.40" } },
    { "R2 of 0 gives the bare reference", Calc::Actual, { "", "", "10", "0" },
        { "1.25", "1.82", "10", "0" } },
    { "blanks around a number are allowed", Calc::Ideal, { " 5 ", "\t10", "", "" },
        { " 5 ", "\t10", "1.62", "4.40" } },
    { "locale comma reads and writes", Calc::Ideal, { "5", "10", "", "" }, { "5", "10", "1,62", "4,40" }, {},
        {}, "," },
    { "locale comma both ways", Calc::Actual, { "", "", "0,5", "0,8" }, { "3,31", "26,50", "0,5", "0,8" }, {},
        {}, "," },

    { "ideal after start: current read first", Calc::Ideal, { "", "", "", "" }, { "", "", "", "" },
        BarFailure::Empty, BarField::Text2 },
    { "actual after start: R2 read first", Calc::Actual, { "", "", "", "" }, { "", "", "", "" },
        BarFailure::Empty, BarField::Text4 },
    { "blank Vref", Calc::Ideal, { "  ", "10", "7", "8" }, { "  ", "10", "7", "8" }, BarFailure::Empty,
        BarField::Text1 },
    { "Vref 2.2 with I 1 divides by zero", Calc::Ideal, { "2.2", "1", "7", "8" }, { "2.2", "1", "7", "8" },
        BarFailure::ZeroDivisor },
    { "R1 of 0 divides by zero", Calc::Actual, { "5", "10", "0", "4.4" }, { "5", "10", "0", "4.4" },
        BarFailure::ZeroDivisor },
    { "R1 of -0 divides by zero", Calc::Actual, { "5", "10", "-0.00", "4.4" }, { "5", "10", "-0.00", "4.4" },
        BarFailure::ZeroDivisor },
    { "text after a number", Calc::Ideal, { "5V", "10", "", "" }, { "5V", "10", "", "" },
        BarFailure::NotANumber, BarField::Text1 },
    { "point where the locale writes a comma", Calc::Actual, { "", "", "1.62", "4" }, { "", "", "1.62", "4" },
        BarFailure::NotANumber, BarField::Text3, "," },
    { "comma where the locale writes a point", Calc::Ideal, { "5", "10,5", "", "" }, { "5", "10,5", "", "" },
        BarFailure::NotANumber, BarField::Text2 },
    { "a number too large for a double", Calc::Actual, { "", "", "1", "1e999" }, { "", "", "1", "1e999" },
        BarFailure::TooLarge, BarField::Text4 },
    { "Vref overflowing is not written", Calc::Actual, { "", "", "1e-308", "1e308" },
        { "", "", "1e-308", "1e308" }, BarFailure::TooLarge },
};

} // namespace

// Each row works on a copy of its starting texts, so the shared table is never changed. It
// compares all four texts, then the failure and the named field, and last that a message exists
// exactly when the run failed.
TEST(BarGraph, CalculationsStepByStep)
{
    for (const Case& c : cases) {
        // Labels any failing check with the row's description, since the loop itself gives no
        // other hint of which row failed.
        SCOPED_TRACE(c.what);
        BarFields fields = c.before;
        const BarOutcome outcome = run(c.calc, fields, c.separator);
        EXPECT_EQ(fields.text1, c.after.text1);
        EXPECT_EQ(fields.text2, c.after.text2);
        EXPECT_EQ(fields.text3, c.after.text3);
        EXPECT_EQ(fields.text4, c.after.text4);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.field, c.field);
        EXPECT_EQ(outcome.message.empty(), outcome.ok());
    }
}

// A failure in the second half leaves the first half's result in its field.
TEST(BarGraph, SecondHalfFailureKeepsTheFirstResult)
{
    // R1 = 12.5 / 2e-307 is still a double; 4 * R1 and 5 * R1 are not.
    BarFields ideal { "1e-320", "2e-307", "untouched", "untouched" };
    // Both inputs read as numbers, and R1 = 12.5 / 2e-307 is written. The R2 step then overflows,
    // so the outcome is TooLarge.
    auto outcome = calc_ideal(ideal, ".");
    EXPECT_EQ(outcome.failure, BarFailure::TooLarge);
    auto r1 = common::strict_number(ideal.text3);
    ASSERT_TRUE(r1);
    // Compared as a ratio rather than as text, so the check does not depend on how many digits the
    // field shows.
    EXPECT_NEAR(*r1 / 6.25e307, 1.0, 1e-12);
    // R2 was never reached, so the text set before the run remains.
    EXPECT_EQ(ideal.text4, "untouched");

    // Vref 1.25 is written; 12.5 / R1 then overflows.
    BarFields actual { "untouched", "untouched", "5e-309", "0" };
    // With R2 = 0 the bare reference 1.25 is written first. The current step then divides by an R1
    // so small that the result overflows.
    outcome = calc_actual(actual, ".");
    EXPECT_EQ(outcome.failure, BarFailure::TooLarge);
    EXPECT_EQ(actual.text1, "1.25");
    // The current field keeps its old text because that step failed.
    EXPECT_EQ(actual.text2, "untouched");
}

// A message names the field by its caption and gives the reason. For a text that is not a number,
// it shows an example written with the separator passed in.
TEST(BarGraph, MessagesNameTheFieldAndTheReason)
{
    BarFields empty;
    // With every field empty, ideal reads the current first, so the message names LED Current
    // (mA).
    EXPECT_EQ(calc_ideal(empty).message, "Please enter a number in \"LED Current (mA)\".");
    BarFields wrong { "five", "10", "", "" };
    EXPECT_EQ(calc_ideal(wrong, ",").message,
        "\"five\" in \"Vref (1.25V - Vcc)\" is not a number. Write numbers like 1,25.");
    BarFields zero { "", "", "0", "1" };
    EXPECT_NE(calc_actual(zero).message.find("divide by zero"), std::string::npos);

    // A long paste is quoted by its start, so the message stays readable;
    // a character of several bytes is never cut in half.
    BarFields pasted { "", "", "", std::string(300, '9') + "x" };
    // A 301-character paste is quoted by its first 20 characters followed by an ellipsis.
    EXPECT_EQ(calc_actual(pasted).message,
        "\"" + std::string(20, '9') + "\u2026\" in \"R2\" is not a number. Write numbers like 1.25.");
    // é is two bytes in UTF-8, so 30 of them make 60 bytes. The quote keeps 40 bytes, which is 20
    // whole characters, and the cut falls between characters.
    std::string accents;
    for (int i = 0; i < 30; ++i)
        accents += "\u00e9";
    BarFields accented { "", accents, "", "" };
    EXPECT_EQ(calc_ideal(accented).message,
        "\"" + accents.substr(0, 40)
            + "\u2026\" in \"LED Current (mA)\" is not a number. Write numbers like 1.25.");
    // A number too large for a double is quoted the same way, by its first 20 characters, with "is
    // too large" as the reason.
    BarFields huge { "", "", "", "1" + std::string(400, '0') };
    EXPECT_EQ(calc_actual(huge).message, "\"1" + std::string(19, '0') + "\u2026\" in \"R2\" is too large.");
}

// The link label's command is shelexec followed by the site address.
TEST(BarGraph, WebsiteCommandLine) { EXPECT_EQ(website_command_line(), "shelexec http://www.vandra.com.au"); }
