#include "transformer/field_table.h"

#include "transformer/command_answer.h"
#include "transformer/tests/worked_examples.h"

#include <gtest/gtest.h>

#include <set>

using namespace transformer;

// The window, the data file and the command line find each field by its row.
TEST(FieldTable, EveryFieldHasOneRowAndTheCalculationReadsTextOneToNine)
{
    std::set<int> numbers;
    std::set<int> inputs;
    for (const FieldRow& row : field_table) {
        SCOPED_TRACE(field_number(row.field));
        EXPECT_TRUE(numbers.insert(field_number(row.field)).second) << "one row per field";
        EXPECT_EQ(&field_row(row.field), &row);
        if (is_calculation_input(row))
            inputs.insert(field_number(row.field));
        // A field the user cannot type into is one the program fills.
        if (!row.typed) {
            EXPECT_GT(row.step, 0);
            EXPECT_NE(row.shown, nullptr);
        }
        EXPECT_EQ(row.step > 0, row.shown != nullptr);
        EXPECT_EQ(row.result_name != nullptr, row.result_unit != nullptr);
        if (row.result_name != nullptr) {
            EXPECT_FALSE(is_calculation_input(row)) << "the command line prints results only";
        }
        EXPECT_EQ(row.unit_label != nullptr, row.unit != nullptr);
    }
    EXPECT_EQ(numbers,
        (std::set<int> {
            1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25 }));
    EXPECT_EQ(inputs, (std::set<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9 })) << "FieldTexts holds Text1 to Text9";
    // The frames follow one another down the table, as the window lays them out.
    for (size_t i = 1; i < field_table.size(); ++i)
        EXPECT_LE(int(field_table[i - 1].frame), int(field_table[i].frame)) << i;
}

// Each field shows, once its step is done, what that step left in the
// record; a step not reached leaves the field alone.
TEST(FieldTable, EachStepShowsItsOwnResults)
{
    Model model;
    FieldTexts fields = examples::first_example();
    const Calculation calc = run_calculation_cycle(model, fields).last();
    ASSERT_TRUE(calc.ok());
    struct Row {
        Field field;
        const char* shown;
    };
    const Row rows[] = { { Field::CornerLoad, "10.08" }, { Field::CornerFrequency, "5" },
        { Field::EquivalentLoad, "12.04" }, { Field::Regulation, "25.77" }, { Field::CopperLoss, "16.58" },
        { Field::PeakCurrent, "10.82" }, { Field::RectifiedDc, "59.98" }, { Field::DutyCycle, "100.00" } };
    for (const Row& row : rows)
        EXPECT_EQ(field_row(row.field).shown(calc), row.shown) << field_number(row.field);

    // The re-run of the second example finds R3 and f3 filled in: it shows nothing there.
    Model hot;
    FieldTexts second = examples::second_example();
    const Cycle cycle = run_calculation_cycle(hot, second);
    ASSERT_EQ(cycle.runs.size(), 2u);
    EXPECT_EQ(field_row(Field::CornerLoad).shown(cycle.runs[0]), "16.20");
    EXPECT_FALSE(field_row(Field::CornerLoad).shown(cycle.runs[1]));
    EXPECT_FALSE(field_row(Field::CornerFrequency).shown(cycle.runs[1]));
    EXPECT_TRUE(warning_raised(Warning::OverTemperature, cycle.runs[0]));
    EXPECT_TRUE(warning_raised(Warning::DutyCycle, cycle.runs[1]));
    EXPECT_FALSE(warning_raised(Warning::None, cycle.runs[1]));
}

TEST(FieldTable, TheCommandLinePrintsTheResultsInTheOrderOfTheScreen)
{
    const int expected[] = { 24, 10, 11, 12, 13, 14, 15, 16, 17, 22, 25, 23, 18, 19, 20, 21 };
    ASSERT_EQ(result_names.size(), std::size(expected));
    for (size_t i = 0; i < result_names.size(); ++i)
        EXPECT_EQ(result_names[i].field, expected[i]) << result_names[i].name;
    EXPECT_STREQ(result_names.front().name, "equiv_load_resistance");
    EXPECT_STREQ(result_names.back().unit, "%");
}
