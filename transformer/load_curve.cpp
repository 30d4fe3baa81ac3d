#include "transformer/load_curve.h"

#include "common/number_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace transformer {

namespace {

// The current a field shows for amps: what the model reads back from its text.
double as_typed(double amps) { return common::lenient_number(common::general_text(amps)); }

bool finite(const LoadPoint& point)
{
    return std::isfinite(point.load_amps) && std::isfinite(point.dc_volts) && std::isfinite(point.dc_amps)
        && std::isfinite(point.ripple_volts) && std::isfinite(point.duty_pct);
}

// A press of Calculate at one load current, on copies of the record and the
// fields: the first calculation never has a re-run pending.
class Press {
public:
    Press(const Model& model, const FieldTexts& fields, std::stop_token stop)
        : m_model(model)
        , m_fields(fields)
        , m_stop(std::move(stop))
    {
        m_model.overheat_state = OverheatState::None;
    }

    struct Outcome {
        std::optional<LoadPoint> point;
        CalculationFailure failure { CalculationFailure::None };
    };

    // What Calculate shows at amps. Each current is worked out once: the
    // field's text of it decides the outcome. Once a stop is requested
    // nothing more is delivered.
    Outcome at(double amps)
    {
        const FieldTexts fields = with_current(amps);
        for (const auto& [text, outcome] : m_done)
            if (text == fields.text[7])
                return outcome;
        if (m_stop.stop_requested())
            return { std::nullopt, CalculationFailure::CannotDeliver };
        // A run that calls for the re-run is shown only as the re-run: its DC
        // search matters only when the re-run delivers, and then only whether
        // it fails, so it is left until that is known.
        Model model = m_model;
        FieldTexts cycle_fields = fields;
        const Cycle cycle = run_calculation_cycle(model, cycle_fields, Reach::TemperatureTest);
        for (const Calculation& run : cycle.runs)
            m_passes += run.search_passes;
        const Calculation& last = cycle.last();
        Outcome outcome { std::nullopt, last.failure };
        const bool rerun = cycle.runs.size() > 1;
        if (rerun && last.ok()) {
            Model first_model = m_model;
            const Calculation first = calculate_transformer(first_model, read_inputs(fields));
            m_passes += first.search_passes;
            outcome.failure = first.failure;
        }
        if (outcome.failure == CalculationFailure::None) {
            const Model& m = last.model;
            const LoadPoint point { m.load_amps, m.dc_volts, m.dc_amps, m.ripple_volts, m.duty_pct, rerun };
            if (finite(point))
                outcome.point = point;
            else
                outcome.failure = CalculationFailure::DataError;
        }
        m_done.emplace_back(fields.text[7], outcome);
        return outcome;
    }

    // Whether Calculate at amps re-runs with raised resistances: the first
    // calculation's over-temperature test alone, without its DC search. No
    // value when a step before the test fails, or once a stop is requested.
    std::optional<bool> runs_hot(double amps)
    {
        if (m_stop.stop_requested())
            return std::nullopt;
        Model model = m_model;
        const Calculation first
            = calculate_transformer(model, read_inputs(with_current(amps)), Reach::TemperatureTest);
        if (!first.ok())
            return std::nullopt;
        return first.overheated;
    }

    // DC search passes spent so far.
    long passes() const { return m_passes; }

private:
    FieldTexts with_current(double amps) const
    {
        FieldTexts fields = m_fields;
        fields.text[7] = common::general_text(amps);
        return fields;
    }

    long m_passes { 0 };
    Model m_model;
    FieldTexts m_fields;
    std::stop_token m_stop;
    std::vector<std::pair<std::string, Outcome>> m_done;
};

void fail(LoadCurve& curve, CurveFailure failure)
{
    curve.failure = failure;
    switch (failure) {
    case CurveFailure::None:
        break;
    case CurveFailure::NoLoad:
        curve.message
            = "The load curve cannot be drawn: enter a Secondary Load Current above zero and press Calculate.";
        break;
    case CurveFailure::DataError:
        curve.message
            = "The load curve cannot be drawn: the calculation cannot be completed with the data in the main window.";
        break;
    case CurveFailure::NothingDelivered:
        curve.message = "The load curve cannot be drawn: the transformer delivers no DC current at any load.";
        break;
    case CurveFailure::Stopped:
        curve.message = "The load curve was not finished.";
        break;
    }
}

LoadCurve stopped(double field_amps)
{
    LoadCurve curve;
    curve.field_amps = field_amps;
    fail(curve, CurveFailure::Stopped);
    return curve;
}

// The re-run with raised resistances drops the curve where it starts to
// apply: each step from a cool point to a hot one is narrowed down, so that
// it is drawn nearly upright, on the over-temperature test alone.
void narrow_overheat_steps(LoadCurve& curve, Press& press, double close_enough)
{
    for (size_t i = 1; i < curve.points.size(); ++i) {
        const LoadPoint& cool = curve.points[i - 1];
        const LoadPoint& hot = curve.points[i];
        if (cool.overheated || !hot.overheated)
            continue;
        double cool_amps = cool.load_amps;
        double hot_amps = hot.load_amps;
        while (hot_amps - cool_amps > close_enough) {
            const double middle = as_typed((cool_amps + hot_amps) / 2);
            const auto middle_hot = press.runs_hot(middle);
            if (!middle_hot)
                break;
            (*middle_hot ? hot_amps : cool_amps) = middle;
        }
        std::vector<LoadPoint> edge;
        for (double amps : { cool_amps, hot_amps })
            if (amps != cool.load_amps && amps != hot.load_amps)
                if (const auto point = press.at(amps).point)
                    edge.push_back(*point);
        curve.points.insert(curve.points.begin() + std::ptrdiff_t(i), edge.begin(), edge.end());
        i += edge.size();
    }
}

} // namespace

LoadCurve load_curve(const Model& model, const FieldTexts& fields, std::stop_token stop)
{
    LoadCurve curve;
    Press press(model, fields, stop);
    const double field_amps = common::lenient_number(fields.text[7]);
    curve.field_amps = field_amps;
    if (!(field_amps > 0) || !std::isfinite(field_amps)) {
        fail(curve, CurveFailure::NoLoad);
        return curve;
    }

    const Press::Outcome at_field = press.at(field_amps);
    if (at_field.failure == CalculationFailure::DataError) {
        fail(curve, CurveFailure::DataError);
        curve.search_passes = press.passes();
        return curve;
    }
    curve.field_point = at_field.point;

    // A current the model delivers (low) and one above it that it does not
    // (high), from a fixed start: doubling until the model refuses, or
    // halving until it delivers, as far as a double goes. Near the edge the
    // outcome can flip back and forth, so the edge found is one such step,
    // not always the highest.
    double low = 0;
    double high = 0;
    auto try_current = [&](double amps) {
        if (press.at(amps).point)
            low = amps;
        else
            high = amps;
    };
    try_current(search_start_amps);
    while (low != 0 && high == 0 && std::isfinite(low * 2))
        try_current(low * 2);
    while (low == 0 && high / 2 >= DBL_MIN)
        try_current(high / 2);
    if (low == 0 && curve.field_point) {
        low = field_amps; // delivered where the halving stepped over it
        high = 0; // and what was refused lies below it
    }
    if (stop.stop_requested())
        return stopped(field_amps);
    if (low == 0) {
        fail(curve, CurveFailure::NothingDelivered);
        curve.field_point.reset();
        curve.search_passes = press.passes();
        return curve;
    }
    while (high != 0 && high - low > high / 200)
        try_current((low + high) / 2);
    curve.largest_amps = press.at(low).point->load_amps;
    curve.refused_amps = high;

    for (int step = 1; step <= load_curve_steps; ++step)
        if (auto point = press.at(low * step / load_curve_steps).point)
            curve.points.push_back(*point);
    if (curve.field_point)
        curve.points.push_back(*curve.field_point);
    auto by_current = [](const LoadPoint& a, const LoadPoint& b) { return a.load_amps < b.load_amps; };
    auto same_current = [](const LoadPoint& a, const LoadPoint& b) { return a.load_amps == b.load_amps; };
    std::sort(curve.points.begin(), curve.points.end(), by_current);
    curve.points.erase(
        std::unique(curve.points.begin(), curve.points.end(), same_current), curve.points.end());

    narrow_overheat_steps(curve, press, low / 200);
    for (const LoadPoint& point : curve.points)
        if (point.overheated) {
            curve.overheat_amps = point.load_amps;
            break;
        }
    if (stop.stop_requested())
        return stopped(field_amps);
    curve.search_passes = press.passes();
    return curve;
}

} // namespace transformer
