#include "transformer/field_help.h"
#include "transformer/help_text.h"

#include <gtest/gtest.h>

using transformer::field_help_text;
using transformer::help_text;

namespace {

// An item with the line breaks around it: the end of the item before it and
// its breaks, the item, and what follows up to the start of the next item.
struct Placed {
    const char* before;
    const char* item;
    const char* after;
};

TEST(HelpText, HeadingsFormulasAndExamplesStandWithTheirLineBreaks)
{
    const std::string text = help_text();
    const Placed placed[] = {
        { "", "                                           TRANSFORMER HELP INFORMATION",
            "\r\nINTRODUCTION\r\n" },
        { "INFORMATION\r\n", "INTRODUCTION", "\r\nBefore" },
        { "meaningless.\r\n\r\n", "A centre tapped", "" },
        { ".\r\n\r\n", "UNLOADED SECONDARY VOLTAGE", "\r\nConnect" },
        { "Use the following calculation ...\r\n\r\n", "   X = Vn / Vm", "\r\nwhere" },
        { "Vm\r\n", "where Vn is nominal rated voltage, Vm is measured voltage.  For example ...",
            "\r\n\r\n   X = 240 / 230 = 1.043\r\n\r\n   Vs = Vsm * X\r\n\r\n" },
        { "Vsm * X\r\n\r\n", "where Vsm is measured secondary voltage, and Vs is real secondary voltage.",
            "\r\n   Vs = 50 * 1.043 = 52.17\r\n\r\nNOTE: BE EXTREMELY CAREFUL WHEN MEASURING MAINS VOLTAGE" },
        { "MISTAKES CAN KILL!\r\n\r\n", "WINDING RESISTANCES", "\r\nThe primary" },
        { "\r\n\r\n", "WARNING:", "" },
        { ".\r\n\r\n", "LEAKAGE REACTANCE", "\r\nThis" },
        { ".\r\n\r\n", "REMAINING ENTRIES", "\r\nThe full" },
        { ".\r\n\r\n", "SECONDARY LOAD CURRENT", "\r\nThe program" },
        { "formula:\r\n", "    I = sqrt (P * R) / R", "\r\n    I = sqrt (100 * 8) / 8 = 3.5A\r\n\r\nThis" },
        { ".\r\n\r\n", "FILTER CAPACITANCE", "\r\nEnter" },
        { ".\r\n\r\n", "OUTPUT RESULTS", "\r\nPress" },
        { ".\r\n\r\n", "LOADED VOLTAGE - ", "" },
        { ".\r\n\r\n", "LOADED CURRENT - ", "" },
        { ".\r\n\r\n", "VOLTAGE DROP - ", "" },
        { ".\r\n\r\n", "REGULATION FACTOR - ", "" },
        { ".\r\n\r\n", "NOMINAL REGULATION - ", "" },
        { ".\r\n\r\n", "LEAKAGE INDUCTANCE - ", "" },
        { ".\r\n\r\n", "COPPER LOSS - ", "" },
        { ".\r\n\r\n", "PRIMARY CURRENT - ", "" },
        { ".\r\n\r\n", "SHORT CIRCUIT CURRENT - ", "" },
        { "short-circuited.\r\n\r\n", "DC CONDITIONS", "\r\nThese" },
        { ".\r\n\r\n", "RECTIFIED DC (APPROX) - ", "" },
        { ".\r\n\r\n", "AT DC LOAD CURRENT - ", "" },
        { ".\r\n\r\n", "RIPPLE VOLTAGE - ", "" },
        { ".\r\n\r\n", "DUTY CYCLE - ", "" },
        { ".\r\n\r\n", "VALUES THAT ARE NOT CALCULATED", "\r\nThe magnetising" },
        { "rating.\r\n\r\n", "TRANSFORMER Version 1.0 - 07 Feb 2004", "\r\n\r\n\r\n\r\n" },
    };
    for (const auto& p : placed) {
        const std::string whole = std::string(p.before) + p.item + p.after;
        const size_t at = text.find(whole);
        EXPECT_NE(at, std::string::npos) << p.item;
    }
    EXPECT_TRUE(text.starts_with(std::string(43, ' ') + "TRANSFORMER HELP INFORMATION\r\nINTRODUCTION\r\n"));
    EXPECT_TRUE(text.ends_with("2004\r\n\r\n\r\n\r\n"));
    EXPECT_FALSE(text.ends_with("\r\n\r\n\r\n\r\n\r\n"));
}

TEST(HelpText, EveryItemIsAHeadingParagraphOrFormulaEndedByOneOrTwoBreaks)
{
    const auto& items = transformer::help_items();
    ASSERT_EQ(items.size(), 69u);
    int headings = 0;
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        const std::string_view text = items[i].text;
        EXPECT_FALSE(text.empty()) << i;
        EXPECT_TRUE(items[i].breaks == 1 || items[i].breaks == 2) << i;
        EXPECT_EQ(text.find('\r'), std::string_view::npos) << i;
        EXPECT_EQ(text.find('\n'), std::string_view::npos) << i;
        if (text.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos
            && !text.starts_with(' ') && text.size() < 40) {
            ++headings;
            EXPECT_EQ(items[i].breaks, 1) << text;
        }
    }
    EXPECT_EQ(headings, 11);
    EXPECT_EQ(items.back().text, "");
    EXPECT_EQ(items.back().breaks, 2);
}

TEST(FieldHelp, TextsAreJoinedByOneEmptyLine)
{
    struct Case {
        const char* control;
        const char* text;
    } cases[] = {
        { "Label5",
            "Measure the secondary voltage, with no load. In the case of a centre tapped or dual winding transformer, measure the total voltage.  Enter the value in volts." },
        { "Label9",
            "Connect a signal generator to a suitable amplifier, as shown in the Test Circuits section.  Complete deatails of the test are available.\r\n\r\nA load resistance nust be used for this test (see next step).  To ignore this parameter, leave blank (NOTE: some figures will be wrong!)\r\n\r\n"
            "Click the label for the test circuits." },
        { "Command1",
            "Once all input fields have been completed, press ALT-C or click [&Calculate] to see the results." },
        { "Command3", "Press [E&xit] to quit the program." },
        { "Label42",
            "Instructions and comments will appear here when you place the mouse cursor over any of the data input or output field labels.\r\n\r\nThe purpose of the program is to allow you to determine the characteristics of a transformer, given the typically minimal information provided by the manufacturer.  Note that the input fields marked * are the ONLY optional values." },
        { "Label3", "" }, // a unit label explains nothing
        { "Text1", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(field_help_text(c.control), c.text) << c.control;
}

TEST(FieldHelp, EveryCaptionOfTheTableHasItsTextAndOnlyFourAreLinks)
{
    const auto& controls = transformer::field_help_controls();
    EXPECT_EQ(controls.size(), 31u);
    int links = 0;
    for (std::string_view control : controls) {
        const std::string text = field_help_text(control);
        EXPECT_FALSE(text.empty()) << control;
        EXPECT_FALSE(text.starts_with("\r\n")) << control;
        EXPECT_FALSE(text.ends_with("\r\n")) << control;
        EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos) << control;
        const bool link = transformer::opens_test_circuits(control);
        EXPECT_EQ(link, text.ends_with("\r\n\r\nClick the label for the test circuits.")) << control;
        links += link;
    }
    EXPECT_EQ(links, 4);
}

} // namespace
