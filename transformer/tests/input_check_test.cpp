#include "transformer/input_check.h"
#include "transformer/tests/worked_examples.h"

#include <gtest/gtest.h>

using namespace transformer;

namespace {

using examples::first_example;

FieldTexts with(int text_number, const char* text, FieldTexts fields = first_example())
{
    fields.text[size_t(text_number - 1)] = text;
    return fields;
}

} // namespace

TEST(ReadingNote, SaysWhatNumberWasReadFromTextThatIsNotWhollyOne)
{
    struct Row {
        const char* text;
        const char* note;
    };
    const Row rows[] = {
        { "12", "" },
        { " 0.5 ", "" },
        { "2.5e-3", "" },
        { "", "" },
        { "12abc", "Read as 12: \"abc\" after the number is ignored." },
        { "5 V", "Read as 5: \"V\" after the number is ignored." },
        { "0,5",
            "Read as 0: \",5\" after the number is ignored. Use \".\" for decimals and no thousands separator." },
        { "1,000",
            "Read as 1: \",000\" after the number is ignored. Use \".\" for decimals and no thousands separator." },
        { "1,", "Read as 1: \",\" after the number is ignored." },
        { "abc", "Read as 0: the text does not begin with a number." },
        { ",5",
            "Read as 0: the text does not begin with a number. Use \".\" for decimals and no thousands separator." },
        { "1.25.5", "Read as 1.25: \".5\" after the number is ignored." },
    };
    for (const Row& row : rows)
        EXPECT_EQ(reading_note(row.text), row.note) << '"' << row.text << '"';
}

TEST(FieldToFill, PointsAtTheFirstFieldWithoutANumberThenAtTheCause)
{
    struct Row {
        const char* name;
        FieldTexts fields;
        std::optional<InputField> expected;
    };
    const Row rows[] = {
        { "all blank", { {}, "240V 50Hz" }, InputField { 1 } },
        { "no-load volts blank", with(3, ""), InputField { 3 } },
        { "a field without a number comes before the cause", with(1, "abc", with(9, "0")), InputField { 1 } },
        { "the first of two fields without a number", with(8, "", with(7, "")), InputField { 7 } },
        { "the optional fields may stay blank", with(9, "0"), InputField { 9 } },
        { "capacitor written with a comma reads 0", with(9, "0,47"), InputField { 9 } },
        { "load current 0", with(8, "0"), InputField { 8 } },
        { "VA 0 leaves no default load resistor", with(7, "0"), InputField { 7 } },
        { "no-load volts 0", with(3, "0"), InputField { 3 } },
        { "no-load volts 0 with a load resistor given", with(3, "0", with(6, "10")), InputField { 3 } },
        { "rated volts 0 leaves no loaded voltage", with(4, "0"), InputField { 4 } },
        { "a number too large for a double", with(2, "1e999"), InputField { 2 } },
        { "no mains setting ever matched", { first_example().text, "250V" }, InputField {} },
        { "more current than the winding delivers", with(8, "20"), InputField { 8 } },
        { "a calculation that succeeds", first_example(), std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        FieldTexts fields = row.fields;
        const Calculation calc = run_calculation_cycle(model, fields).last();
        const std::optional<InputField> field = field_to_fill(fields, calc);
        ASSERT_EQ(field.has_value(), row.expected.has_value());
        if (field) {
            EXPECT_EQ(field->text_number, row.expected->text_number);
            EXPECT_EQ(field->is_mains(), row.expected->is_mains());
        }
    }
}
