/*
 * Tests the transformer model through its free functions: match_mains on the mains text, the two
 * formula helpers, calculate_transformer on parsed Inputs, and run_calculation_cycle, which
 * handles one press of Calculate over the FieldTexts and may run a second calculation after the
 * first. Each test starts from a fresh Model because the model keeps state between presses: the
 * last matched mains, the saved winding resistances and overheat_state. Results are compared as
 * the strings picture_text gives, so the expected texts are the two-decimal forms the window
 * shows. Failure tests check failed_step, completed_step and failure, and that values from steps
 * that never completed stay as an earlier press left them.
 */
#include "transformer/model.h"

#include "common/number_text.h"
#include "transformer/tests/worked_examples.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace transformer;
using common::picture_text;

namespace {

// Text1 to Text9 and the mains text, as typed.
FieldTexts fields(std::array<std::string, 9> text, std::string mains)
{
    // Indices start at 0, so text[4] is Text5 (f3), text[5] is Text6 (R3) and text[7] is Text8
    // (the load current); a shorter list leaves the remaining fields empty.
    return FieldTexts { std::move(text), std::move(mains) };
}

using examples::first_example;
using examples::second_example;

// The results as the window shows them, by the symbol of each.
std::map<std::string, std::string> shown(const Calculation& calc)
{
    // Every symbol reads a field of the calculation's model except Ipk, which comes from the
    // Calculation itself.
    const Model& m = calc.model;
    return {
        { "R3", picture_text(m.corner_load_ohms) },
        { "f3", picture_text(m.corner_khz) },
        { "RL", picture_text(m.equiv_load_ohms) },
        { "V", picture_text(m.loaded_volts) },
        { "I", picture_text(m.loaded_amps) },
        { "Vdrop", picture_text(m.volts_drop) },
        { "RegNom", picture_text(m.nominal_reg_pct) },
        { "L", picture_text(m.leakage_mh) },
        { "Pcu", picture_text(m.copper_watts) },
        { "Isc", picture_text(m.short_circuit_amps) },
        { "Ip", picture_text(m.primary_amps) },
        { "P", picture_text(m.load_va) },
        { "Ipk", picture_text(calc.peak_amps) },
        { "Reg", picture_text(m.regulation_pct) },
        { "Vdc", picture_text(m.dc_volts) },
        { "Ia", picture_text(m.dc_amps) },
        { "Vr", picture_text(m.ripple_volts) },
        { "D", picture_text(m.duty_pct) },
    };
}

// Only the symbols listed in expected are checked; a misspelt symbol makes at() throw instead of
// passing quietly.
void expect_shown(const Calculation& calc, const std::map<std::string, std::string>& expected)
{
    const auto actual = shown(calc);
    for (const auto& [symbol, text] : expected)
        EXPECT_EQ(actual.at(symbol), text) << symbol;
}

} // namespace

// Mains texts must match one of the listed settings character for character; the formula helpers
// return an empty optional whenever their result cannot be formed.
TEST(MainsAndFormulas, SettingsMatchExactly)
{
    struct Row {
        const char* text;
        double volts;
        double hz;
    };
    const Row rows[] = { { "240V 50Hz", 240, 50 }, { "230V 50Hz", 230, 50 }, { "220V 50Hz", 220, 50 },
        { "120V 60Hz", 120, 60 }, { "115V 60Hz", 115, 60 } };
    for (const Row& row : rows) {
        auto mains = match_mains(row.text);
        ASSERT_TRUE(mains) << row.text;
        EXPECT_EQ(mains->volts, row.volts);
        EXPECT_EQ(mains->hz, row.hz);
    }
    // Each of these fails for one reason: lower-case v, a trailing space, no text, and a voltage
    // not in the list.
    for (const char* other : { "240v 50Hz", "240V 50Hz ", "", "250V 50Hz" })
        EXPECT_FALSE(match_mains(other)) << '"' << other << '"';

    // 55 / (300 / 55) = 3025 / 300 = 10.083…, which the first worked example shows as R3 "10.08".
    EXPECT_EQ(recommended_corner_load(55, 300), 55 / (300.0 / 55));
    // With these magnitudes the quotient is outside the range of a double, so no value comes back
    // rather than an infinity.
    EXPECT_FALSE(recommended_corner_load(1e200, 1e-200)) << "Vs / (VA / Vs) overflows";
    EXPECT_FALSE(recommended_corner_load(0, 300)) << "no winding voltage, no resistor";
    EXPECT_FALSE(recommended_corner_load(55, 0));
    // (50 × 1.3) / (3 × 1.8) = 65 / 5.4 = 12.037…, the RL "12.04" of the first worked example.
    EXPECT_EQ(equivalent_load(50, 3), (50 * 1.3) / (3 * 1.8));
    EXPECT_FALSE(equivalent_load(50, 0));
    EXPECT_FALSE(equivalent_load(0, 0));
}

// The first worked example stays under the copper-loss limit, so the cycle makes exactly one run
// through all nine steps.
TEST(Calculation, FirstWorkedExampleWithoutOverTemperature)
{
    Model model;
    FieldTexts in = first_example();
    const Cycle cycle = run_calculation_cycle(model, in);
    ASSERT_EQ(cycle.runs.size(), 1u);
    const Calculation& calc = cycle.last();
    ASSERT_TRUE(calc.ok());
    EXPECT_EQ(calc.completed_step, 9);
    expect_shown(calc,
        { { "R3", "10.08" }, { "RL", "12.04" }, { "V", "51.09" }, { "I", "4.24" }, { "Vdrop", "3.91" },
            { "RegNom", "9.09" }, { "L", "0.32" }, { "Pcu", "16.58" }, { "Isc", "13.62" }, { "Ip", "0.97" },
            { "P", "233.45" }, { "Ipk", "10.82" }, { "Reg", "25.77" }, { "Vdc", "59.98" }, { "Ia", "3.01" },
            { "Vr", "1.80" }, { "D", "100.00" } });
    // Text5 and Text6 were blank, so f3 and R3 took their defaults and were written back into the
    // fields.
    EXPECT_TRUE(calc.default_corner_load);
    EXPECT_TRUE(calc.default_corner_khz);
    EXPECT_EQ(in.text[5], "10.08") << "the default R3 goes into Text6 rounded";
    EXPECT_EQ(in.text[4], "5");
    EXPECT_FALSE(calc.overheated);
    EXPECT_FALSE(calc.duty_limited) << "D above 100 is clamped to 100, which is not limited";
    EXPECT_FALSE(cycle.warn_overheated);
    EXPECT_EQ(model.overheat_state, OverheatState::None);
    // 50 Hz mains sets the ripple factor to 6; the 60 Hz row in EdgeCases gives 5.
    EXPECT_EQ(model.ripple_factor, 6);
    // The narrow band pins how many passes the trial-resistance search takes for this example, so
    // a change to its step size shows up here.
    EXPECT_GT(calc.search_passes, 50'000);
    EXPECT_LT(calc.search_passes, 52'000);
}

// The second worked example overheats on its first run; the cycle scales both winding resistances
// by 1.2 (20 → 24, 1.5 → 1.8), writes them into Text1 and Text2, and calculates again.
TEST(Calculation, SecondWorkedExampleRaisesTheResistancesAndRunsAgain)
{
    Model model;
    FieldTexts in = second_example();
    const Cycle cycle = run_calculation_cycle(model, in);
    ASSERT_EQ(cycle.runs.size(), 2u);
    EXPECT_TRUE(cycle.runs[0].overheated);
    EXPECT_EQ(picture_text(cycle.runs[0].model.copper_watts), "6.72");
    EXPECT_EQ(cycle.raised_primary_text, "24");
    EXPECT_EQ(cycle.raised_secondary_text, "1.8");
    EXPECT_EQ(in.text[0], "24");
    EXPECT_EQ(in.text[1], "1.8");
    const Calculation& rerun = cycle.runs[1];
    ASSERT_TRUE(rerun.ok());
    EXPECT_EQ(rerun.model.primary_ohms, 24);
    EXPECT_EQ(rerun.model.secondary_ohms, 1.8);
    expect_shown(rerun,
        { { "Pcu", "7.50" }, { "Vdc", "7.54" }, { "Ia", "1.50" }, { "Reg", "77.96" }, { "Vr", "1.91" },
            { "D", "32.06" } });
    // The re-run is still above the limit, yet the cycle warns only once and then returns
    // overheat_state to None.
    EXPECT_TRUE(rerun.overheated) << "still above the limit: warned once all the same";
    EXPECT_TRUE(rerun.duty_limited);
    EXPECT_TRUE(cycle.warn_overheated);
    EXPECT_EQ(model.overheat_state, OverheatState::None);
    // The saved resistances hold the values from before the raise, here the typed 20 and 1.5.
    EXPECT_EQ(model.saved_primary_ohms, 20);
    EXPECT_EQ(model.saved_secondary_ohms, 1.5);

    // The next press starts from the raised values and raises them again.
    const Cycle again = run_calculation_cycle(model, in);
    // Starting from 24 and 1.8, the next press raises them again to 28.8 and 2.16 and saves 24 and
    // 1.8.
    ASSERT_EQ(again.runs.size(), 2u);
    EXPECT_EQ(again.raised_primary_text, "28.8");
    EXPECT_EQ(again.raised_secondary_text, "2.16");
    EXPECT_EQ(model.saved_primary_ohms, 24);
    EXPECT_EQ(model.saved_secondary_ohms, 1.8);
}

// The cycle runs twice here, and the second run reads Text6 back as text, so it uses the rounded
// default instead of the full-precision one.
TEST(Calculation, TheReRunReadsTheRoundedDefaultBack)
{
    Model model;
    FieldTexts in = fields({ "20", "1.5", "18", "15", "", "", "21", "1.5", "4700" }, "230V 50Hz");
    const Cycle cycle = run_calculation_cycle(model, in);
    ASSERT_EQ(cycle.runs.size(), 2u);
    // 18 / (21 / 18) = 324 / 21 = 15.428…, written into Text6 as "15.43".
    EXPECT_EQ(cycle.runs[0].model.corner_load_ohms, 18 / (21.0 / 18)) << "full precision in the first run";
    EXPECT_EQ(in.text[5], "15.43");
    // Text6 is no longer blank by the re-run, so R3 counts as typed, not as a default.
    EXPECT_FALSE(cycle.runs[1].default_corner_load);
    EXPECT_EQ(cycle.runs[1].model.corner_load_ohms, 15.43);
}

// Each row goes straight to calculate_transformer, so nothing is written back and no re-run
// follows; only the listed symbols are compared.
TEST(Calculation, EdgeCases)
{
    struct Row {
        const char* name;
        FieldTexts in;
        std::map<std::string, std::string> expected;
        bool overheated;
        bool duty_limited;
        double ripple_factor;
    };
    // A 1 µF capacitor gives a ripple above the DC voltage, which is capped at Vdc (the first
    // example's 59.98); a blank VA makes the loss limit zero, so any loss overheats and D is 0.
    const Row rows[] = {
        { "ripple above the DC voltage is clamped to it",
            fields({ "8", "0.5", "55", "50", "", "", "300", "3", "1" }, "240V 50Hz"), { { "Vr", "59.98" } },
            false, false, 6 },
        { "60 Hz mains gives ripple factor 5",
            fields({ "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "120V 60Hz"),
            { { "Vr", "1.50" } }, true, false, 5 },
        { "blank VA with a given R3 completes; any loss is over the limit and D is 0",
            fields({ "8", "0.5", "55", "50", "", "10", "", "3", "10000" }, "240V 50Hz"), { { "D", "0.00" } },
            true, true, 6 },
        { "a typed R3 and f3 are used as they are",
            fields({ "8", "0.5", "55", "50", "2", "20", "300", "3", "10000" }, "240V 50Hz"),
            { { "L", "1.59" } }, false, false, 6 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        FieldTexts in = row.in;
        const Calculation calc = calculate_transformer(model, read_inputs(in));
        ASSERT_TRUE(calc.ok());
        expect_shown(calc, row.expected);
        EXPECT_EQ(calc.overheated, row.overheated);
        EXPECT_EQ(calc.duty_limited, row.duty_limited);
        EXPECT_EQ(model.ripple_factor, row.ripple_factor);
    }
}

// Both limits use strict comparisons: a loss equal to VA / 10 does not overheat, and a duty of
// exactly 100 does not count as limited.
TEST(Calculation, LimitsAreStrict)
{
    // With R3 given, neither the copper loss nor the load power depends on VA,
    // so VA can be set to meet each limit exactly.
    Inputs inputs
        = read_inputs(fields({ "8", "0.5", "55", "50", "", "10", "300", "3", "10000" }, "240V 50Hz"));
    Model probe;
    const Calculation base = calculate_transformer(probe, inputs);
    ASSERT_TRUE(base.ok());

    inputs.rated_va = base.model.copper_watts * 10;
    // This holds only if multiplying by 10 and dividing back is exact for this value; otherwise
    // the boundary test would probe a neighbouring number.
    ASSERT_EQ(inputs.rated_va / 10, base.model.copper_watts);
    Model at_loss_limit;
    EXPECT_FALSE(calculate_transformer(at_loss_limit, inputs).overheated) << "a loss of exactly VA / 10";
    EXPECT_EQ(at_loss_limit.overheat_state, OverheatState::None);

    // With VA equal to the load power, the duty cycle comes out at exactly 100.
    inputs.rated_va = base.model.load_va;
    Model at_full_duty;
    const Calculation full = calculate_transformer(at_full_duty, inputs);
    EXPECT_EQ(full.model.duty_pct, 100);
    EXPECT_FALSE(full.duty_limited) << "exactly 100 is not limited";
}

// Each row names the step that must fail and the kind of failure; completed_step is always one
// less, and the search never exceeds max_search_passes, even when it gives up.
TEST(Calculation, FailuresStopAtTheirStep)
{
    struct Row {
        const char* name;
        FieldTexts in;
        int failed_step;
        CalculationFailure failure;
    };
    // DataError covers missing or zero inputs and a search that gives up; CannotDeliver covers
    // loads the winding cannot supply at step 7.
    const Row rows[] = {
        { "all blank: no default R3", fields({}, "240V 50Hz"), 2, CalculationFailure::DataError },
        { "load current 0", fields({ "8", "0.5", "55", "50", "", "", "300", "0", "10000" }, "240V 50Hz"), 3,
            CalculationFailure::DataError },
        { "no mains setting ever matched",
            fields({ "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "250V"), 4,
            CalculationFailure::DataError },
        { "capacitor 0", fields({ "8", "0.5", "55", "50", "", "", "300", "3", "0" }, "240V 50Hz"), 9,
            CalculationFailure::DataError },
        { "20 A is more than the winding delivers",
            fields({ "8", "0.5", "55", "50", "", "", "300", "20", "10000" }, "240V 50Hz"), 7,
            CalculationFailure::CannotDeliver },
        { "13 A from the first example leaves no DC voltage",
            fields({ "8", "0.5", "55", "50", "", "", "300", "13", "10000" }, "240V 50Hz"), 7,
            CalculationFailure::CannotDeliver },
        { "2.5 A from the second example leaves no DC voltage",
            fields({ "20", "1.5", "18", "15", "", "", "20", "2.5", "4700" }, "230V 50Hz"), 7,
            CalculationFailure::CannotDeliver },
        { "windings of 100 and 8 ohms leave no DC voltage at 1.5 A",
            fields({ "100", "8", "18", "15", "", "", "20", "1.5", "4700" }, "230V 50Hz"), 7,
            CalculationFailure::CannotDeliver },
        { "loaded voltage below the diode drop",
            fields({ "8", "0.5", "1", "0.9", "", "", "300", "3", "10000" }, "240V 50Hz"), 7,
            CalculationFailure::CannotDeliver },
        { "a loaded voltage of 0 leaves no trial resistance",
            fields({ "8", "0.5", "55", "0", "", "", "300", "3", "10000" }, "240V 50Hz"), 7,
            CalculationFailure::DataError },
        { "a search too long for any transformer gives up",
            fields({ "0", "0", "1e6", "1e6", "", "", "1e9", "1", "10000" }, "240V 50Hz"), 7,
            CalculationFailure::DataError },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        FieldTexts in = row.in;
        // last() is the re-run when there is one, so its failure is the one checked.
        const Calculation calc = run_calculation_cycle(model, in).last();
        EXPECT_EQ(calc.failed_step, row.failed_step);
        EXPECT_EQ(calc.completed_step, row.failed_step - 1);
        EXPECT_EQ(calc.failure, row.failure);
        EXPECT_LE(calc.search_passes, max_search_passes);
    }
}

// Each row sweeps the load current in equal steps; every run that succeeds must show a positive DC
// voltage and a positive ripple no greater than it, and every run that fails must fail at step 7
// as CannotDeliver.
TEST(Calculation, NoSuccessfulCalculationShowsASupplyAtOrBelowZero)
{
    // Up to the largest load each transformer carries, then on into loads
    // where the search overshoots near R = 0; every run of every press counts.
    struct Row {
        const char* name;
        FieldTexts in;
        double step_amps;
        double last_amps;
    };
    const Row rows[] = {
        { "first example", first_example(), 0.5, 20 },
        { "second example", second_example(), 0.1, 3 },
        { "second example with 60 Hz mains",
            fields({ "20", "1.5", "18", "15", "", "", "20", "", "4700" }, "120V 60Hz"), 0.1, 3 },
    };
    for (const Row& row : rows) {
        int delivered = 0;
        int refused = 0;
        // The current builds up by repeated addition, so its values can sit a little off exact
        // multiples of the step; general_text writes each one into Text8 as it stands.
        for (double amps = row.step_amps; amps <= row.last_amps; amps += row.step_amps) {
            SCOPED_TRACE(std::string(row.name) + " at " + common::general_text(amps) + " A");
            Model model;
            FieldTexts in = row.in;
            in.text[7] = common::general_text(amps);
            for (const Calculation& run : run_calculation_cycle(model, in).runs) {
                if (run.ok()) {
                    EXPECT_GT(run.model.dc_volts, 0);
                    EXPECT_GT(run.model.ripple_volts, 0);
                    EXPECT_LE(run.model.ripple_volts, run.model.dc_volts);
                    ++delivered;
                } else {
                    EXPECT_EQ(run.failed_step, 7);
                    EXPECT_EQ(run.failure, CalculationFailure::CannotDeliver);
                    ++refused;
                }
            }
        }
        // the sweep must cross the edge, or it proves nothing
        EXPECT_GT(delivered, 0) << row.name;
        EXPECT_GT(refused, 0) << row.name;
    }
}

// After a good press, a load too large for the winding fails at step 7; steps 1 to 6 update the
// model, while steps 7 to 9 keep their earlier values.
TEST(Calculation, ALoadTheWindingCannotDeliverKeepsTheEarlierResults)
{
    // A first run that still delivers, but overheats, shows its results and
    // raises the resistances; the re-run then fails and keeps them.
    struct Row {
        const char* name;
        FieldTexts good;
        const char* too_much;
        size_t runs;
    };
    const Row rows[] = {
        { "first example, then 13 A", first_example(), "13", 2 },
        { "second example, then 2.5 A", second_example(), "2.5", 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        FieldTexts in = row.good;
        ASSERT_TRUE(run_calculation_cycle(model, in).last().ok());
        const Model before = model;
        in = row.good;
        in.text[7] = row.too_much;
        const Cycle cycle = run_calculation_cycle(model, in);
        ASSERT_EQ(cycle.runs.size(), row.runs);
        // With a re-run, the values kept are those the overheated first run left; with one run,
        // they are those of the good press before.
        const Model& prior = row.runs == 2 ? cycle.runs[0].model : before;
        const Calculation& calc = cycle.last();
        ASSERT_EQ(calc.failure, CalculationFailure::CannotDeliver);
        EXPECT_EQ(calc.completed_step, 6);
        EXPECT_EQ(model.load_amps, common::lenient_number(row.too_much)) << "steps 1 to 6 have run";
        EXPECT_NE(model.loaded_volts, prior.loaded_volts);
        EXPECT_NE(model.load_va, prior.load_va);
        // The member pointers cover the four results of steps 7 to 9, and each one must be
        // unchanged.
        for (double Model::*kept :
            { &Model::dc_volts, &Model::dc_amps, &Model::ripple_volts, &Model::duty_pct })
            EXPECT_EQ(model.*kept, prior.*kept) << "steps 7 to 9 never completed";
        EXPECT_GT(model.dc_volts, 0);
        EXPECT_EQ(calc.model.dc_volts, prior.dc_volts) << "the calculation reports the kept value";
        EXPECT_FALSE(cycle.warn_overheated);
        // The overheated first run set a warning due; the failed re-run leaves it pending for a
        // later press.
        EXPECT_EQ(model.overheat_state, row.runs == 2 ? OverheatState::WarningDue : OverheatState::None)
            << "a failed re-run keeps its warning due";
    }
}

// An unmatched mains text leaves the model's last matched mains in place, so the ripple matches
// the 60 Hz press exactly.
TEST(Calculation, AnUnmatchedMainsTextReusesTheLastMatch)
{
    Model model;
    FieldTexts in = fields({ "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "120V 60Hz");
    ASSERT_TRUE(run_calculation_cycle(model, in).last().ok());
    const double ripple_60 = model.ripple_volts;
    in.mains = "110V 60Hz";
    const Calculation reused = run_calculation_cycle(model, in).last();
    ASSERT_TRUE(reused.ok());
    EXPECT_EQ(model.mains_volts, 120);
    EXPECT_EQ(model.mains_hz, 60);
    EXPECT_EQ(reused.model.ripple_volts, ripple_60);
}

// A zero capacitor fails at step 9, after steps up to 8 have already overwritten their results
// with the new 40 V inputs.
TEST(Calculation, FailedStepsLeaveTheRecordOfTheCompletedOnes)
{
    Model model;
    FieldTexts good = first_example();
    ASSERT_TRUE(run_calculation_cycle(model, good).last().ok());
    const Model before = model;
    FieldTexts no_cap = fields({ "8", "0.5", "40", "35", "", "", "300", "3", "0" }, "240V 50Hz");
    const Calculation calc = run_calculation_cycle(model, no_cap).last();
    ASSERT_EQ(calc.failed_step, 9);
    EXPECT_EQ(model.no_load_volts, 40) << "steps up to 8 have run";
    EXPECT_NE(model.dc_volts, before.dc_volts);
    EXPECT_EQ(model.ripple_volts, before.ripple_volts) << "step 9 never completed";
    EXPECT_EQ(model.duty_pct, before.duty_pct);
}

// A first run that overheats but fails at step 9 is not re-run, and the state is reset, so the
// next cool press runs once and gives no warning.
TEST(OverTemperature, StateFollowsItsTransitions)
{
    // An overheating calculation that then fails must not leave a re-run
    // pending for the next, cooler one.
    Model model;
    FieldTexts hot_no_cap = fields({ "20", "1.5", "18", "15", "", "", "20", "1.5", "0" }, "230V 50Hz");
    const Cycle failed = run_calculation_cycle(model, hot_no_cap);
    ASSERT_EQ(failed.last().failed_step, 9);
    EXPECT_TRUE(failed.last().overheated);
    EXPECT_EQ(model.overheat_state, OverheatState::None);
    FieldTexts cool = first_example();
    const Cycle next = run_calculation_cycle(model, cool);
    EXPECT_EQ(next.runs.size(), 1u);
    EXPECT_FALSE(next.warn_overheated);

    // A re-run that failed leaves its warning for the next successful press.
    model.overheat_state = OverheatState::WarningDue;
    // All blank fields fail at step 2, and the warning that was due stays set until the next press
    // that succeeds.
    FieldTexts blank = fields({}, "240V 50Hz");
    EXPECT_FALSE(run_calculation_cycle(model, blank).last().ok());
    EXPECT_EQ(model.overheat_state, OverheatState::WarningDue);
    const Cycle warned = run_calculation_cycle(model, cool);
    EXPECT_EQ(warned.runs.size(), 1u);
    EXPECT_TRUE(warned.warn_overheated);
    EXPECT_EQ(model.overheat_state, OverheatState::None);
}

// Reach::TemperatureTest ends a first run that will be re-run once step 5 has decided it is
// overheated, skipping its search; the cycle's fields, re-run and outcome must match a whole
// cycle.
TEST(Calculation, AFirstRunCutShortAtTheTemperatureTestLeavesTheReRunAsItWas)
{
    struct Row {
        const char* name;
        FieldTexts fields;
        bool rerun;
    };
    const Row rows[] = {
        { "cool: the one calculation runs whole", examples::first_example(), false },
        { "hot: only the re-run runs whole", examples::second_example(), true },
        { "hot and beyond what the re-run delivers",
            { { "8", "0.5", "55", "50", "", "", "300", "15", "10000" }, "240V 50Hz" }, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Model whole_model;
        FieldTexts whole_fields = row.fields;
        const Cycle whole = run_calculation_cycle(whole_model, whole_fields);
        Model cut_model;
        FieldTexts cut_fields = row.fields;
        const Cycle cut = run_calculation_cycle(cut_model, cut_fields, Reach::TemperatureTest);
        ASSERT_EQ(cut.runs.size(), row.rerun ? 2u : 1u);
        // When there is no re-run, the limit does not apply, and the one run completes as far as a
        // whole run would.
        EXPECT_EQ(cut.runs.front().completed_step, row.rerun ? 5 : whole.runs.front().completed_step);
        EXPECT_EQ(cut.runs.front().search_passes, row.rerun ? 0 : whole.runs.front().search_passes);
        EXPECT_EQ(cut_fields.text, whole_fields.text);
        EXPECT_EQ(cut.last().failure, whole.last().failure);
        EXPECT_EQ(cut.last().search_passes, whole.last().search_passes);
        // The checks hold only when the whole re-run succeeded, because a failed re-run keeps
        // values that the skipped steps of the cut first run never set.
        if (whole.last().ok()) { // a failed re-run keeps what the skipped steps would have left
            EXPECT_EQ(cut.last().model.dc_volts, whole.last().model.dc_volts);
            EXPECT_EQ(cut.last().model.duty_pct, whole.last().model.duty_pct);
        }

        Model flag_model;
        // Called directly, calculate_transformer with this reach always stops after step 5, and
        // overheated tells whether a re-run would follow.
        const Calculation flag
            = calculate_transformer(flag_model, read_inputs(row.fields), Reach::TemperatureTest);
        EXPECT_EQ(flag.completed_step, 5);
        EXPECT_EQ(flag.overheated, row.rerun);
        EXPECT_EQ(flag.search_passes, 0);
    }
}
