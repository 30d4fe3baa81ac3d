#include "zarvel/filter_design.h"

#include <gtest/gtest.h>

using namespace zarvel;

// Which calculation the options ask for, and what is wrong usage rather
// than a failed calculation.
TEST(FilterDesignCommandLine, TheOptionsChooseOneCalculation)
{
    using common::AnswerFailure;
    struct Case {
        common::OptionTexts options;
        AnswerFailure failure;
        std::vector<std::string> names;
        const char* said;
    } cases[] = {
        { { { "freq", "1000" }, { "gain", "1" }, { "q", "5" }, { "cap", "10" } }, AnswerFailure::None,
            { "r1", "r2", "r3" }, "" },
        { { { "cap", "10" }, { "r1", "79.577" }, { "r2", "1.624" }, { "r3", "159.154" } },
            AnswerFailure::None, { "freq", "gain", "q" }, "" },
        { { { "freq", "1000" }, { "gain", "1" }, { "q", "5" } }, AnswerFailure::Usage, {},
            "--cap is missing" },
        { { { "cap", "10" }, { "r1", "1" }, { "r3", "1" } }, AnswerFailure::Usage, {}, "--r2 is missing" },
        { { { "cap", "10" } }, AnswerFailure::Usage, {}, "Give either" },
        { { { "freq", "1" }, { "r1", "1" } }, AnswerFailure::Usage, {}, "Give either" },
        // An empty value is the window's empty field, not wrong usage.
        { { { "freq", "" }, { "gain", "1" }, { "q", "5" }, { "cap", "10" } }, AnswerFailure::Calculation, {},
            "cannot be empty" },
        { { { "cap", "10" }, { "r1", "0" }, { "r2", "1" }, { "r3", "1" } }, AnswerFailure::Calculation, {},
            "" },
    };
    for (const Case& c : cases) {
        const common::CommandAnswer answer = answer_command_line(c.options);
        EXPECT_EQ(answer.failure, c.failure) << answer.message;
        EXPECT_NE(answer.message.find(c.said), std::string::npos) << answer.message;
        std::vector<std::string> names;
        for (const auto& line : answer.lines)
            names.push_back(line.name);
        EXPECT_EQ(names, c.names);
    }
    EXPECT_TRUE(asks_calculation({ { "r3", "1" } }));
    EXPECT_FALSE(asks_calculation({ { "json", "" }, { "fresh", "" } }));
}

TEST(FilterDesignCommandLine, ResultsAreTheWindowsTextsInTheLocalesSeparator)
{
    const auto answer
        = answer_command_line({ { "freq", "1000" }, { "gain", "10" }, { "q", "1" }, { "cap", "0,1u" } }, ",");
    ASSERT_TRUE(answer.ok()) << answer.message;
    ASSERT_EQ(answer.lines.size(), 3u);
    EXPECT_EQ(answer.lines[0].text, "0,159");
    EXPECT_EQ(answer.lines[1].text, "-0,199");
    EXPECT_EQ(answer.lines[2].unit, "kohm");
}
