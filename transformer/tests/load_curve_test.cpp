/*
 * Checks load_curve against the single press it stands for. Each point the curve reports must
 * equal what run_calculation_cycle shows for that current on a copy of the same record, so any
 * drift between the curve and Calculate fails a test. The tests also pin the edge search, which
 * brackets the largest delivered current against a refused one to within half a percent. They also
 * cover the narrowed step where the winding turns hot, finite results at extreme inputs,
 * cancellation through a stop token, the worked-example points, each failure kind, and that
 * load_curve reads the record without changing it.
 */
#include "transformer/load_curve.h"

#include "common/number_text.h"
#include "transformer/tests/worked_example_curves.h"
#include "transformer/tests/worked_examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stop_token>
#include <string>

using namespace transformer;

namespace {

using examples::first_example;
using examples::second_example;

// Replaces only the load-current text, index 7 of the nine field texts, and returns the changed
// copy. The text goes in as typed, so "" and "-3" reach the lenient reader unchanged.
FieldTexts with_current(FieldTexts fields, const char* amps)
{
    fields.text[7] = amps;
    return fields;
}

// What one press of Calculate on a fresh record shows with this current.
Calculation press(const Model& model, FieldTexts fields, double amps)
{
    // A calculation cycle updates the record it is given, for example the mains setting it keeps.
    // Each press therefore works on a copy, so every press starts from the caller's record and the
    // caller's model is left as it was.
    Model copy = model;
    // The loops below compare with EXPECT_EQ, so this text must read back as exactly the same
    // double the curve used for the point.
    fields.text[7] = common::general_text(amps);
    // last() takes the final calculation of the cycle, the one whose results stay in the fields
    // after the press.
    return run_calculation_cycle(copy, fields).last();
}

} // namespace

// One table row per situation; every row checks the mark, the edge bracket, the shape of the curve
// and each point replayed as a real press.
TEST(LoadCurve, RunsFromNearZeroToTheEdgeOfWhatTheModelDelivers)
{
    struct Row {
        const char* name;
        FieldTexts fields;
        // False when the field current lies above the edge, so the curve has no point to mark
        // there.
        bool field_delivered;
        bool crosses_over_temperature; // the curve has a cool and a hot part
    };
    // The last row's winding delivers less than the current the edge search starts from, so the
    // search has to move down to find its edge.
    const Row rows[] = {
        { "first example at 3 A", first_example(), true, true },
        { "first example at 13 A, beyond the edge", with_current(first_example(), "13"), false, true },
        { "first example at 50 mA", with_current(first_example(), "0.05"), true, true },
        { "second example at 1.5 A, hot", second_example(), true, true },
        { "second example at 60 Hz", { second_example().text, "120V 60Hz" }, true, true },
        { "a cool transformer", { { "0.5", "0.05", "55", "50", "", "", "30000", "3", "10000" }, "240V 50Hz" },
            true, false },
        { "first example at a microamp, 2^20 below the edge", with_current(first_example(), "0.000001"), true,
            true },
        { "a winding that delivers less than the search start",
            { { "8", "5", "3", "2.5", "", "", "300", "0.001", "10000" }, "240V 50Hz" }, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh record per row, so no kept mains setting or overheat state carries over from the
        // row before.
        const Model model;
        const LoadCurve curve = load_curve(model, row.fields);
        ASSERT_EQ(curve.failure, CurveFailure::None);
        // The curve must report the same lenient reading of the text that Calculate would use.
        const double field_amps = common::lenient_number(row.fields.text[7]);
        EXPECT_EQ(curve.field_amps, field_amps);
        ASSERT_EQ(curve.field_point.has_value(), row.field_delivered);
        if (row.field_delivered) {
            // The mark is a real press at the field current, not a value interpolated between
            // neighbouring curve points.
            const Calculation shown = press(model, row.fields, field_amps);
            EXPECT_EQ(curve.field_point->dc_volts, shown.model.dc_volts)
                << "the mark lies on what Calculate shows";
            EXPECT_EQ(curve.field_point->duty_pct, shown.model.duty_pct);
            const auto& points = curve.points;
            // Exact equality: the field current is one of the curve's own points, not merely close
            // to one.
            EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const LoadPoint& point) {
                return point.load_amps == field_amps;
            })) << "the curve passes through the mark";
        } else {
            // Beyond the edge the curve ends at largest_amps, which must lie below what the field
            // asks for.
            EXPECT_LT(curve.largest_amps, field_amps);
        }

        // the edge: the largest current delivers, one just above it does not
        ASSERT_GT(curve.refused_amps, curve.largest_amps);
        // refused − largest ≤ refused/200 bounds the bracket to half a percent. For the first
        // example's largest of 12.28125 A, refused can be at most about 12.343 A.
        EXPECT_LE(curve.refused_amps - curve.largest_amps, curve.refused_amps / 200);
        // Both ends of the bracket are confirmed by presses: the largest current calculates, and
        // the refused one fails with CannotDeliver rather than some other failure.
        EXPECT_TRUE(press(model, row.fields, curve.largest_amps).ok());
        EXPECT_EQ(press(model, row.fields, curve.refused_amps).failure, CalculationFailure::CannotDeliver);

        // The first point lies within one grid step, largest/load_curve_steps, of zero; the factor
        // 1.000001 allows for rounding in that division.
        EXPECT_LE(curve.points.front().load_amps, curve.largest_amps / load_curve_steps * 1.000001)
            << "near zero";
        EXPECT_EQ(curve.points.back().load_amps, curve.largest_amps);
        // Points may fail to deliver and be dropped, or may be added, but the curve keeps at least
        // load_curve_steps − 2 of them.
        EXPECT_GE(curve.points.size(), size_t(load_curve_steps) - 2) << "most steps below the edge deliver";
        bool any_cool = false;
        bool any_hot = false;
        for (size_t i = 0; i < curve.points.size(); ++i) {
            const LoadPoint& point = curve.points[i];
            SCOPED_TRACE(std::to_string(point.load_amps) + " A");
            if (i > 0) {
                // Strictly increasing currents, so a field current that falls on a grid step
                // appears only once.
                EXPECT_LT(curve.points[i - 1].load_amps, point.load_amps);
            }
            // Every point is replayed, so each stored value must be exactly what a press shows at
            // that current.
            const Calculation shown = press(model, row.fields, point.load_amps);
            ASSERT_TRUE(shown.ok());
            EXPECT_EQ(point.dc_volts, shown.model.dc_volts);
            EXPECT_EQ(point.dc_amps, shown.model.dc_amps);
            EXPECT_EQ(point.ripple_volts, shown.model.ripple_volts);
            EXPECT_EQ(point.duty_pct, shown.model.duty_pct);
            EXPECT_GT(point.dc_volts, 0);
            (point.overheated ? any_hot : any_cool) = true;
            // At the switch from cool to hot, the gap to the previous point is at most
            // largest/200. The drop in volts is thus located to half a percent of the edge, not to
            // a whole grid step.
            if (i > 0 && point.overheated && !curve.points[i - 1].overheated) {
                EXPECT_LE(
                    point.load_amps - curve.points[i - 1].load_amps, curve.largest_amps / 200 * 1.000001)
                    << "the drop where the winding starts to run hot is narrowed down";
            }
            if (i > 0) {
                // Once a point is hot, every later point stays hot: the curve changes over only
                // once.
                EXPECT_FALSE(curve.points[i - 1].overheated && !point.overheated) << "hot stays hot";
            }
        }
        EXPECT_TRUE(any_cool);
        EXPECT_EQ(any_hot, row.crosses_over_temperature);
        // where the re-run starts is reported: the first hot point, after a cool one
        ASSERT_EQ(curve.overheat_amps.has_value(), row.crosses_over_temperature);
        if (curve.overheat_amps) {
            const auto first_hot = std::find_if(curve.points.begin(), curve.points.end(),
                [](const LoadPoint& point) { return point.overheated; });
            // The first point must be cool, so the first hot point marks a real crossing rather
            // than the start of the curve.
            ASSERT_NE(first_hot, curve.points.begin());
            EXPECT_EQ(*curve.overheat_amps, first_hot->load_amps);
        }
    }
}

// The edge search depends only on the record and the other fields. For field currents from a
// microamp to far beyond the edge, it must find the same bracket as at 3 A, bit for bit.
TEST(LoadCurve, TheEdgeDoesNotDependOnTheCurrentInTheField)
{
    const LoadCurve at_three = load_curve(Model {}, first_example());
    ASSERT_TRUE(at_three.ok());
    for (const char* amps : { "0.000001", "0.05", "1", "5", "12.3", "13", "1000" }) {
        SCOPED_TRACE(amps);
        const LoadCurve curve = load_curve(Model {}, with_current(first_example(), amps));
        ASSERT_TRUE(curve.ok());
        EXPECT_EQ(curve.largest_amps, at_three.largest_amps);
        EXPECT_EQ(curve.refused_amps, at_three.refused_amps);
    }
}

// Extreme inputs may make load_curve fail, but every number it returns must still be finite.
TEST(LoadCurve, EveryNumberIsFiniteAtTheEdgesOfTheInputs)
{
    struct Row {
        const char* name;
        FieldTexts fields;
    };
    const Row rows[] = {
        { "a load current near the largest double", with_current(first_example(), "1e308") },
        { "a tiny load current", with_current(first_example(), "1e-300") },
        { "a tiny full-load voltage, so a tiny edge",
            { { "8", "0.5", "55", "1e-300", "", "", "300", "3", "10000" }, "240V 50Hz" } },
        { "resistances and -3 dB data next to nothing",
            { { "1e-300", "1e-300", "55", "50", "1e-300", "1e-300", "300", "3", "10000" }, "240V 50Hz" } },
        { "a huge VA rating and a tiny capacitor",
            { { "8", "0.5", "55", "50", "", "", "1e300", "3", "1e-300" }, "240V 50Hz" } },
        { "a huge no-load voltage",
            { { "8", "0.5", "1e300", "50", "", "", "300", "3", "10000" }, "240V 50Hz" } },
        { "negative voltages", { { "8", "0.5", "-55", "-50", "", "", "300", "3", "10000" }, "240V 50Hz" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LoadCurve curve = load_curve(Model {}, row.fields);
        EXPECT_TRUE(std::isfinite(curve.largest_amps));
        EXPECT_TRUE(std::isfinite(curve.refused_amps));
        EXPECT_TRUE(std::isfinite(curve.field_amps));
        // ok() must agree with having points, so a curve without points always carries a failure
        // and its message.
        EXPECT_EQ(curve.ok(), !curve.points.empty()) << curve.message;
        auto points = curve.points;
        // The field point is checked along with the curve, since it may come from a press separate
        // from the grid.
        if (curve.field_point)
            points.push_back(*curve.field_point);
        for (const LoadPoint& point : points) {
            for (double value :
                { point.load_amps, point.dc_volts, point.dc_amps, point.ripple_volts, point.duty_pct })
                EXPECT_TRUE(std::isfinite(value)) << point.load_amps << " A";
        }
        if (curve.overheat_amps) {
            EXPECT_TRUE(std::isfinite(*curve.overheat_amps));
        }
    }
}

// A stop requested before the call must end the work before any search pass, so a cancelled worker
// costs no calculations at all.
TEST(LoadCurve, AStopRequestedEndsTheWorkWithNoCurve)
{
    std::stop_source stop;
    stop.request_stop();
    const LoadCurve curve = load_curve(Model {}, first_example(), stop.get_token());
    EXPECT_EQ(curve.failure, CurveFailure::Stopped);
    EXPECT_TRUE(curve.points.empty());
    EXPECT_EQ(curve.search_passes, 0) << "no calculation was started";
}

TEST(LoadCurve, TheWorkedExamplesKeepTheirPoints)
{
    struct Row {
        const char* name;
        FieldTexts fields;
        const std::vector<LoadPoint>& points;
        double largest_amps;
    };
    const Row rows[] = {
        { "first example", first_example(), examples::first_example_curve(), 12.28125 },
        { "second example", second_example(), examples::second_example_curve(), 2.25 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LoadCurve curve = load_curve(Model {}, row.fields);
        ASSERT_TRUE(curve.ok());
        EXPECT_EQ(curve.largest_amps, row.largest_amps);
        ASSERT_EQ(curve.points.size(), row.points.size());
        // Every value, including the hot flag, must match the pinned points exactly, so any change
        // in the numbers shows up here.
        for (size_t i = 0; i < row.points.size(); ++i) {
            const LoadPoint& drawn = curve.points[i];
            const LoadPoint& pinned = row.points[i];
            SCOPED_TRACE(std::to_string(pinned.load_amps) + " A");
            EXPECT_EQ(drawn.load_amps, pinned.load_amps);
            EXPECT_EQ(drawn.dc_volts, pinned.dc_volts);
            EXPECT_EQ(drawn.dc_amps, pinned.dc_amps);
            EXPECT_EQ(drawn.ripple_volts, pinned.ripple_volts);
            EXPECT_EQ(drawn.duty_pct, pinned.duty_pct);
            EXPECT_EQ(drawn.overheated, pinned.overheated);
        }
    }
}

// Inputs that stop every calculation produce a failure kind, no points, no mark and a largest
// current of 0.
TEST(LoadCurve, NoCurveWithoutALoadOrWhenAnotherInputStopsTheCalculation)
{
    struct Row {
        const char* name;
        FieldTexts fields;
        CurveFailure failure;
    };
    const Row rows[] = {
        { "no load current", with_current(first_example(), ""), CurveFailure::NoLoad },
        { "load current 0", with_current(first_example(), "0"), CurveFailure::NoLoad },
        { "a negative load current", with_current(first_example(), "-3"), CurveFailure::NoLoad },
        { "capacitor 0", { { "8", "0.5", "55", "50", "", "", "300", "3", "0" }, "240V 50Hz" },
            CurveFailure::DataError },
        { "no mains setting ever matched", { first_example().text, "250V" }, CurveFailure::DataError },
        { "loaded voltage below the diode drop at any load",
            { { "8", "0.5", "1", "0.9", "", "", "300", "3", "10000" }, "240V 50Hz" },
            CurveFailure::NothingDelivered },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LoadCurve curve = load_curve(Model {}, row.fields);
        EXPECT_EQ(curve.failure, row.failure);
        EXPECT_FALSE(curve.ok());
        EXPECT_TRUE(curve.points.empty());
        EXPECT_FALSE(curve.field_point);
        EXPECT_EQ(curve.largest_amps, 0);
    }
}

// The curve must read the record as the last press left it, not a fresh one.
TEST(LoadCurve, UsesTheRecordAsThePressFoundIt)
{
    // A mains text that matches nothing reuses the setting the record kept.
    Model model;
    FieldTexts fields = first_example();
    fields.mains = "120V 60Hz";
    // This press at 120V 60Hz stores that mains setting in the record.
    ASSERT_TRUE(run_calculation_cycle(model, fields).last().ok());
    FieldTexts unmatched = first_example();
    unmatched.mains = "110V 60Hz";
    // "110V 60Hz" matches no entry, so the curve falls back on the stored 60 Hz setting, exactly
    // as a press on the same record does.
    const LoadCurve reused = load_curve(model, unmatched);
    ASSERT_TRUE(reused.ok());
    EXPECT_EQ(reused.field_point->ripple_volts, press(model, unmatched, 3).model.ripple_volts);
    EXPECT_NE(
        reused.field_point->ripple_volts, load_curve(Model {}, first_example()).field_point->ripple_volts)
        << "60 Hz ripple, not 50 Hz";

    // A re-run left pending by a failed press does not reach the curve.
    model.overheat_state = OverheatState::WarningDue;
    const LoadCurve pending = load_curve(model, first_example());
    ASSERT_TRUE(pending.field_point);
    EXPECT_FALSE(pending.field_point->overheated);
    EXPECT_EQ(model.overheat_state, OverheatState::WarningDue) << "the record itself is left alone";
}
