/*
 * Checks how the command-line front of the bar design chooses one calculation from its options.
 * vref with current gives the ideal R1 and R2. r1 with r2 gives the actual Vref and current. Any
 * other mix of options, or none, is a usage failure. A zero divisor is a calculation failure that
 * carries the window's message and prints no lines.
 */
#include "barvion/bar_design.h"

#include <gtest/gtest.h>

using namespace barvion;

TEST(BarDesignCommandLine, TheOptionsChooseOneCalculation)
{
    using common::AnswerFailure;
    // Each row pairs the options with the failure kind and the printed lines it should produce;
    // failing rows expect no lines at all.
    struct Case {
        common::OptionTexts options;
        AnswerFailure failure;
        std::vector<std::string> lines; // "name text unit"
    } cases[] = {
        { { { "vref", "5" }, { "current", "10" } }, AnswerFailure::None, { "r1 1.62 kohm", "r2 4.40 kohm" } },
        { { { "r1", "1.62" }, { "r2", "4.40" } }, AnswerFailure::None, { "vref 5.00 V", "current 9.99 mA" } },
        { { { "vref", "5" } }, AnswerFailure::Usage, {} },
        { { { "vref", "5" }, { "current", "10" }, { "r1", "1" } }, AnswerFailure::Usage, {} },
        { {}, AnswerFailure::Usage, {} },
        // The divisor of R1 is zero: the window's message, nothing printed.
        { { { "vref", "2.2" }, { "current", "1" } }, AnswerFailure::Calculation, {} },
        { { { "r1", "0" }, { "r2", "1" } }, AnswerFailure::Calculation, {} },
    };
    for (const Case& c : cases) {
        const common::CommandAnswer answer = answer_command_line(c.options);
        EXPECT_EQ(answer.failure, c.failure) << answer.message;
        // A message exists exactly when the answer failed, so no failure is silent and no success
        // carries text.
        EXPECT_EQ(answer.ok(), answer.message.empty());
        std::vector<std::string> lines;
        for (const auto& line : answer.lines)
            lines.push_back(line.name + ' ' + line.text + ' ' + line.unit);
        EXPECT_EQ(lines, c.lines);
    }
}
