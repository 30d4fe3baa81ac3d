#include "transformer/load_curve.h"

#include "common/number_text.h"

#include <algorithm>
#include <cmath>

namespace transformer {

namespace {

// A press of Calculate at one load current, on copies of the record and the
// fields: the first calculation never has a re-run pending.
class Press {
public:
    Press(const Model& model, const FieldTexts& fields)
        : m_model(model)
        , m_fields(fields)
    {
        m_model.overheat_state = OverheatState::None;
    }

    struct Outcome {
        std::optional<LoadPoint> point;
        CalculationFailure failure { CalculationFailure::None };
    };

    // Each current is worked out once: the field's text of it decides the outcome.
    Outcome at(double amps)
    {
        FieldTexts fields = m_fields;
        fields.text[7] = common::general_text(amps);
        for (const auto& [text, outcome] : m_done)
            if (text == fields.text[7])
                return outcome;
        Model model = m_model;
        const Cycle cycle = run_calculation_cycle(model, fields);
        for (const Calculation& run : cycle.runs)
            m_passes += run.search_passes;
        const Calculation& last = cycle.last();
        Outcome outcome { std::nullopt, last.failure };
        if (last.ok()) {
            const Model& m = last.model;
            outcome.point = LoadPoint { m.load_amps, m.dc_volts, m.dc_amps, m.ripple_volts, m.duty_pct,
                cycle.runs.size() > 1 };
        }
        m_done.emplace_back(fields.text[7], outcome);
        return outcome;
    }

    // DC search passes spent so far.
    long passes() const { return m_passes; }

private:
    long m_passes { 0 };
    Model m_model;
    FieldTexts m_fields;
    std::vector<std::pair<std::string, Outcome>> m_done;
};

// Halvings or doublings tried to find a current on the other side of the
// edge; 2^20 reaches from milliamps to kiloamps.
constexpr int max_scale_steps = 20;

void fail(LoadCurve& curve, CurveFailure failure)
{
    curve.failure = failure;
    switch (failure) {
    case CurveFailure::None:
        break;
    case CurveFailure::NoLoad:
        curve.message = "No curve: enter a Secondary Load Current above zero and press Calculate.";
        break;
    case CurveFailure::DataError:
        curve.message = "No curve: the calculation cannot be completed with the data in the main window.";
        break;
    case CurveFailure::NothingDelivered:
        curve.message = "No curve: the transformer delivers no DC current at any load.";
        break;
    }
}

} // namespace

LoadCurve load_curve(const Model& model, const FieldTexts& fields)
{
    LoadCurve curve;
    Press press(model, fields);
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
    // (high); near the edge the outcome can flip back and forth, so the
    // edge found is one such step, not always the highest.
    double low = 0;
    double high = 0;
    auto try_current = [&](double amps) {
        if (press.at(amps).point)
            low = amps;
        else
            high = amps;
    };
    if (at_field.point) {
        low = field_amps;
        for (int i = 0; i < max_scale_steps && high == 0; ++i)
            try_current(low * 2);
    } else {
        high = field_amps;
        for (int i = 0; i < max_scale_steps && low == 0; ++i)
            try_current(high / 2);
    }
    if (low == 0) {
        fail(curve, CurveFailure::NothingDelivered);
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

    // The re-run with raised resistances drops the curve where it starts to
    // apply: narrow that step down, so that it is drawn nearly upright.
    const double close_enough = low / 200;
    for (size_t i = 1; i < curve.points.size(); ++i) {
        LoadPoint cool = curve.points[i - 1];
        LoadPoint hot = curve.points[i];
        if (cool.overheated || !hot.overheated)
            continue;
        while (hot.load_amps - cool.load_amps > close_enough) {
            const auto middle = press.at((cool.load_amps + hot.load_amps) / 2);
            if (!middle.point)
                break;
            (middle.point->overheated ? hot : cool) = *middle.point;
        }
        std::vector<LoadPoint> edge;
        if (cool.load_amps != curve.points[i - 1].load_amps)
            edge.push_back(cool);
        if (hot.load_amps != curve.points[i].load_amps)
            edge.push_back(hot);
        curve.points.insert(curve.points.begin() + std::ptrdiff_t(i), edge.begin(), edge.end());
        i += edge.size();
    }
    curve.search_passes = press.passes();
    return curve;
}

} // namespace transformer
