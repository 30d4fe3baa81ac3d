/*
 * Checks the nearest E24 resistor pair for a reference voltage and LED current, and the advice
 * text built from string inputs. advise_ideal takes the typed Vref and current with a decimal
 * separator and returns either a suggestion line or a problem text, never both in these cases.
 * nearest_e24_pair gives the pair or no value, and pair_vref and pair_current recompute what a
 * pair delivers. A brute-force search over nearby E24 values confirms the chosen pair has the
 * least summed relative error.
 */
#include "barvion/preferred_pair.h"

#include "common/preferred_values.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace barvion;

TEST(PreferredPair, NearestE24PairAndWhatItGives)
{
    struct Case {
        const char* what;
        const char* vref;
        const char* current;
        const char* separator;
        const char* line;
    };
    // The separator only changes the decimal mark in the line. Values are trimmed, as in "3 k",
    // and an R2 of "0 k" is a plain wire when Vref equals the 1.25 V internal reference.
    const Case cases[] = {
        { "5 V, 10 mA", "5", "10", ".", "Nearest E24: R1 1.6 k, R2 4.3 k gives 4.95 V, 10.06 mA" },
        { "comma locale", "5", "10", ",", "Nearest E24: R1 1,6 k, R2 4,3 k gives 4,95 V, 10,06 mA" },
        { "2 V, 5 mA", "2", "5", ".", "Nearest E24: R1 3 k, R2 1.5 k gives 2.00 V, 5.07 mA" },
        { "Vref at the internal reference: R2 is a wire", "1.25", "10", ".",
            "Nearest E24: R1 1.3 k, R2 0 k gives 1.25 V, 10.18 mA" },
        { "ten volts, 30 mA", "10", "30", ".", "Nearest E24: R1 0.51 k, R2 3.6 k gives 10.36 V, 29.22 mA" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IdealAdvice advice = advise_ideal(c.vref, c.current, c.separator);
        EXPECT_EQ(advice.line, c.line);
        EXPECT_EQ(advice.problem, "");
    }
}

TEST(PreferredPair, NoOtherNearbyPairComesCloser)
{
    // Against every pair of E24 values within a factor of two of the ideal
    // ones, over a spread of designs, the search finds the least error.
    for (double vref : { 1.3, 2.0, 3.3, 5.0, 7.5, 10.0 }) {
        for (double current : { 5.0, 10.0, 20.0, 30.0 }) {
            SCOPED_TRACE(std::to_string(vref) + " V, " + std::to_string(current) + " mA");
            auto found = nearest_e24_pair(vref, current);
            ASSERT_TRUE(found.has_value());
            // The summed relative error of Vref and current for a pair; a pair with the least
            // error is the one expected.
            auto error = [&](double r1, double r2) {
                double v = pair_vref(r1, r2);
                return std::abs(v / vref - 1) + std::abs(pair_current(r1, v) / current - 1);
            };
            // For 5 V and 10 mA: R1 = 12.5 / (10 − 2.27) ≈ 1.618 and R2 = 1.618 × 3.75 / (1.25 +
            // 0.129) ≈ 4.40, both in k.
            const double r1 = 12.5 / (current - vref / 2.2);
            const double r2 = r1 * (vref - 1.25) / (1.25 + 0.08 * r1);
            auto start1 = common::nearest_preferred(r1 / 2, common::ESeries::E24);
            auto start2 = common::nearest_preferred(r2 / 2, common::ESeries::E24);
            // From the E24 value nearest half of each ideal value up to twice it. The 1e-12
            // allowance lets floating-point ties pass.
            for (auto a = *start1; a.value() <= 2 * r1; a = a.next())
                for (auto b = *start2; b.value() <= 2 * r2; b = b.next())
                    EXPECT_LE(error(found->r1, found->r2), error(a.value(), b.value()) + 1e-12)
                        << "R1 " << a.value() << ", R2 " << b.value();
        }
    }
}

TEST(PreferredPair, ProblemsSayWhyAndWhichRangeWorks)
{
    struct Case {
        const char* what;
        const char* vref;
        const char* current;
        const char* problem;
    };
    // Each problem names the negative resistor, why it is negative, and what range of input would
    // work. In the case that hits both, both explanations are joined by CR LF, R1's first.
    const Case cases[] = {
        { "current below Vref / 2.2", "5", "1",
            "R1 comes out negative: at 5.00 V the LED current is always more than Vref / 2.2 = 2.27 mA, so 1.00 mA cannot be reached. At 5.00 V, ask for more than 2.27 mA. For 1.00 mA, use a Vref from 1.25 V up to (not including) 2.20 V." },
        { "no Vref reaches the current", "5", "0.5",
            "R1 comes out negative: at 5.00 V the LED current is always more than Vref / 2.2 = 2.27 mA, so 0.50 mA cannot be reached. At 5.00 V, ask for more than 2.27 mA. No Vref gives 0.50 mA: even at 1.25 V the current is more than 0.57 mA." },
        { "Vref below the internal reference", "1", "10",
            "R2 comes out negative: 1.00 V is below the chip's internal reference of 1.25 V, and R2 can only raise Vref above it. Use a Vref of 1.25 V or more." },
        { "both", "1", "0.1",
            "R1 comes out negative: at 1.00 V the LED current is always more than Vref / 2.2 = 0.45 mA, so 0.10 mA cannot be reached. At 1.00 V, ask for more than 0.45 mA. No Vref gives 0.10 mA: even at 1.25 V the current is more than 0.57 mA.\r\nR2 comes out negative: 1.00 V is below the chip's internal reference of 1.25 V, and R2 can only raise Vref above it. Use a Vref of 1.25 V or more." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IdealAdvice advice = advise_ideal(c.vref, c.current, ".");
        EXPECT_EQ(advice.problem, c.problem);
        EXPECT_EQ(advice.line, "") << "no pair for a design that cannot be built";
    }
    // Designs that cannot be built give no pair at all.
    EXPECT_FALSE(nearest_e24_pair(5, 1).has_value());
    EXPECT_FALSE(nearest_e24_pair(1, 10).has_value());
}

TEST(PreferredPair, TextsThatAreNotNumbersGiveNeitherLineNorProblem)
{
    // An empty field, a word and an overflowing 1e999 all give neither a line nor a problem.
    for (auto [vref, current] : { std::pair { "", "10" }, { "5", "ten" }, { "5", "1e999" } }) {
        IdealAdvice advice = advise_ideal(vref, current, ".");
        EXPECT_EQ(advice.line, "") << vref << ", " << current;
        EXPECT_EQ(advice.problem, "") << vref << ", " << current;
    }
}

// Beyond the chip's supply or its outputs' current the pair would be figures
// no part gives ("R1 2.4E-307 k gives 1.04E+308 V"): the field is named instead.
TEST(PreferredPair, ValuesBeyondTheChipAreRefusedByField)
{
    struct Case {
        const char* vref;
        const char* current;
        const char* problem; // "" where the line is given
    };
    // 25 V and 30 mA are accepted, so both limits are inclusive. With both inputs out of range,
    // the problem names Vref.
    const Case cases[] = {
        { "25", "30", "" },
        { "1e308", "1e308",
            "Vref (1.25V - Vcc) is 1e308, outside the range where the circuit makes sense: a reference voltage up to 25.00 V, the most the chip's supply may be." },
        { "1e10", "1e15", "Vref (1.25V - Vcc) is 1e10, outside" },
        { "1.3", "1e308",
            "LED Current (mA) is 1e308, outside the range where the circuit makes sense: an LED current up to 30.00 mA, the most the chip's outputs regulate." },
        { "5", "30.5", "LED Current (mA) is 30.5, outside" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vref) + " V, " + c.current + " mA");
        IdealAdvice advice = advise_ideal(c.vref, c.current, ".");
        EXPECT_TRUE(advice.problem.starts_with(c.problem)) << advice.problem;
        EXPECT_EQ(advice.line.empty(), *c.problem != 0) << advice.line;
        // No suggestion line may show a number in exponent form.
        EXPECT_EQ(advice.line.find("E+"), std::string::npos) << advice.line;
    }
}
