#include "common/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace common;

TEST(LenientNumber, ReadsTheLeadingNumberAndIgnoresTheRest)
{
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        { "12abc", 12 },
        { "1,000", 1 },
        { "0.50", 0.5 },
        { "5V", 5 },
        { "V5", 0 },
        { "", 0 },
        { "   ", 0 },
        { "  \t 42", 42 },
        { "-0.001", -0.001 },
        { "+7", 7 },
        { ".5", 0.5 },
        { "5.", 5 },
        { ".", 0 },
        { "-", 0 },
        { "1e3", 1000 },
        { "2.5E-2x", 0.025 },
        { "3e", 3 }, // an "e" with no digits after it is not an exponent
        { "4e+", 4 },
        { "1.2.3", 1.2 },
        { "12 34", 12 },
        { "0x1A", 0 }, // no radix prefixes
        { "1e999", HUGE_VAL },
        { "1e-999", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lenient_number(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LenientNumber, IgnoresALocaleSeparator) { EXPECT_EQ(lenient_number("2,5"), 2); }

TEST(LenientNumber, SaysWhatItLeftOut)
{
    struct Case {
        const char* text;
        double value;
        const char* ignored;
    };
    const Case cases[] = {
        { "12", 12, "" },
        { "  0.5\t ", 0.5, "" }, // blanks around a number are no part of it
        { "1e3", 1000, "" },
        { "-.25", -0.25, "" },
        { "", 0, "" },
        { "   ", 0, "" },
        { "0,5", 0, ",5" },
        { "1,000", 1, ",000" },
        { "12abc", 12, "abc" },
        { "12 34", 12, "34" },
        { "3e", 3, "e" },
        { "abc", 0, "abc" },
        { " V5 ", 0, "V5" },
        { "-", 0, "-" },
    };
    for (const Case& c : cases) {
        const LenientReading reading = read_lenient(c.text);
        EXPECT_EQ(reading.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(reading.value, lenient_number(c.text)) << '"' << c.text << '"';
        EXPECT_EQ(reading.ignored, c.ignored) << '"' << c.text << '"';
        EXPECT_EQ(reading.whole(), std::string(c.ignored).empty()) << '"' << c.text << '"';
    }
}

TEST(StrictNumber, AcceptsOnlyOneWholeNumberInTheGivenSeparator)
{
    struct Case {
        const char* text;
        const char* separator;
        std::optional<double> expected;
    };
    const Case cases[] = {
        { "", ".", std::nullopt },
        { "  ", ".", std::nullopt },
        { "-0.001", ".", -0.001 },
        { " 15.9 ", ".", 15.9 },
        { "12abc", ".", std::nullopt },
        { "1,000", ".", std::nullopt },
        { "1.5", ",", std::nullopt },
        { "1,5", ",", 1.5 },
        { "-0,25", ",", -0.25 },
        { "1e3", ".", 1000 },
        { "1e", ".", std::nullopt },
        { ".", ".", std::nullopt },
        { "-", ".", std::nullopt },
        { "0", ".", 0 },
        { "1 2", ".", std::nullopt },
        { "1e999", ".", HUGE_VAL },
        { "15", "", std::nullopt }, // no separator: refused, not read digit by digit
        { "1,5", "", std::nullopt },
        { "", "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(strict_number(c.text, c.separator), c.expected)
            << '"' << c.text << "\" with \"" << c.separator << '"';
}

TEST(NumberConversions, DigitsBeyondTheRangeGiveInfinityOrZeroByTheirSize)
{
    // Long digit strings, not only exponents, can leave the range of a double.
    const std::string huge = "1" + std::string(400, '0');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    struct Case {
        std::string text;
        double expected;
    };
    const Case cases[] = {
        { huge, HUGE_VAL },
        { huge + "e-5", HUGE_VAL },
        { "-" + huge, -HUGE_VAL },
        { tiny, 0 },
        { tiny + "e5", 0 },
        { "0.5e-400", 0 },
        { "0.001e310", 1e307 },
        { "0.001e312", HUGE_VAL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12) + "... (" + std::to_string(c.text.size()) + " characters)");
        EXPECT_EQ(strict_number(c.text), c.expected);
        EXPECT_EQ(lenient_number(c.text), c.expected);
    }
}

TEST(GeneralText, ShortestTextToFifteenSignificantDigits)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        { 24, "24" },
        { 1.8, "1.8" },
        { 22.835, "22.835" },
        { 0.1 + 0.2, "0.3" },
        { -0.5, "-0.5" },
        { -0.0, "0" },
        { 12345.678, "12345.678" },
        { 123456789012345, "123456789012345" },
        { 1e15, "1E+15" },
        { 1e20, "1E+20" },
        { 0.0001, "0.0001" },
        { 0.00001, "1E-05" },
        { 1.5e-7, "1.5E-07" },
        { 1.0 / 3.0, "0.333333333333333" },
        { 2.0 / 3.0, "0.666666666666667" },
        { -1234.5e20, "-1.2345E+23" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(general_text(c.value), c.expected) << c.value;
}

TEST(GeneralText, NeverSetGivesEmptyTextAndSeparatorIsTheCallers)
{
    EXPECT_EQ(general_text(std::optional<double> {}), "");
    EXPECT_EQ(general_text(std::optional<double> { 1.5 }), "1.5");
    EXPECT_EQ(general_text(1.5, ","), "1,5");
    EXPECT_EQ(general_text(1.5e-7, ","), "1,5E-07");
}

TEST(PictureText, TwoDecimalsAtLeastOneDigitNoGrouping)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        { 51.093, "51.09" }, { 100, "100.00" }, { 0.456, "0.46" }, { 0, "0.00" }, { -0.5, "-0.50" },
        { 1.618, "1.62" }, { 4.4, "4.40" }, { 12345.678, "12345.68" }, { 1234567.0, "1234567.00" },
        { 0.125, "0.13" }, // exact half rounds away from zero
        { -0.125, "-0.13" }, { 0.375, "0.38" }, { 2.675, "2.67" }, // stored just below the half
        { 1.005, "1.00" }, // stored just below too
        { 1.015, "1.01" }, { -0.004, "0.00" }, // never "-0.00"
        { -0.0, "0.00" }, { 0.995, "0.99" }, { 0.9951, "1.00" },
        { 99.995, "100.00" }, // stored just above the half
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture_text(c.value), c.expected) << c.value;
}

TEST(PictureText, ExactHalvesRoundAwayFromZeroAtEveryMagnitude)
{
    // A double halfway between two hundredths is a whole number of eighths;
    // these are all stored exactly, up to where a double still holds eighths.
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        { 1.125, "1.13" },
        { 1024.625, "1024.63" },
        { -1024.625, "-1024.63" },
        { 45000000000000.125, "45000000000000.13" },
        { 71000000000000.125, "71000000000000.13" },
        { -71000000000000.125, "-71000000000000.13" },
        { 281474976710656.375, "281474976710656.38" },
        { 562949953421312.125, "562949953421312.13" },
        { 562949953421312.875, "562949953421312.88" },
        { 999999999999999.875, "999999999999999.88" },
        { 9.999, "10.00" }, // the carry runs through every digit
        { -999.995001, "-1000.00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture_text(c.value), c.expected) << std::to_string(c.value);
}

TEST(PictureText, LargeWholeNumbersKeepEveryDigitOfTheirExactValue)
{
    const double values[]
        = { 9007199254740993.0, 1e17, 123456789e20, -4.5e30, 1e300, std::numeric_limits<double>::max() };
    for (double value : values) {
        // printf in the C locale writes a double's exact value.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        EXPECT_EQ(picture_text(value), std::string(whole) + ".00") << whole;
    }
}

TEST(PictureText, NeverShowsMinusZeroWhateverTheSeparator)
{
    const double values[] = { -0.0, -0.004, -0.00499999, -1e-300, -4.9e-324 };
    const char* separators[] = { ".", ",", "\xd9\xab" };
    for (const char* separator : separators)
        for (double value : values)
            EXPECT_EQ(picture_text(value, separator), std::string("0") + separator + "00")
                << value << " with \"" << separator << '"';
    EXPECT_EQ(picture_text(-0.005, ","), "-0,01");
}

TEST(NumberConversions, TextsDoNotFollowTheCLibraryLocale)
{
    // Locales whose C library separator is ",": de_DE, and es_PE where the
    // C library and Qt disagree. The test set-up compiles them into LOCPATH.
    for (const char* name : { "de_DE.UTF-8", "es_PE.UTF-8" }) {
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr)
            << name << " is missing: run through ctest, whose set-up compiles the test locales";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << name;
        EXPECT_EQ(general_text(1.5), "1.5") << name;
        EXPECT_EQ(general_text(1.5e-7, ","), "1,5E-07") << name;
        EXPECT_EQ(picture_text(1.618), "1.62") << name;
        EXPECT_EQ(picture_text(-0.001, ","), "0,00") << name;
        EXPECT_EQ(picture_text(1.618, ","), "1,62") << name;
        EXPECT_EQ(strict_number("1.5"), 1.5) << name;
        EXPECT_EQ(strict_number("1,5", ","), 1.5) << name;
        EXPECT_EQ(lenient_number("2.5"), 2.5) << name;
    }
    std::setlocale(LC_ALL, "C");
}

TEST(PictureText, UsesTheGivenSeparator)
{
    EXPECT_EQ(picture_text(1.618, ","), "1,62");
    EXPECT_EQ(picture_text(-1234.5, ","), "-1234,50");
}

TEST(NonFinite, TextsNameThem)
{
    EXPECT_EQ(general_text(HUGE_VAL), "Infinity");
    EXPECT_EQ(picture_text(-HUGE_VAL), "-Infinity");
    EXPECT_EQ(picture_text(std::numeric_limits<double>::quiet_NaN()), "NaN");
}
