#include "transformer/model.h"

#include "common/number_text.h"

#include <cmath>
#include <initializer_list>

namespace transformer {

namespace {

struct MainsEntry {
    std::string_view text;
    MainsSetting setting;
};

constexpr MainsEntry mains_table[] = {
    { "240V 50Hz", { 240, 50 } },
    { "230V 50Hz", { 230, 50 } },
    { "220V 50Hz", { 220, 50 } },
    { "120V 60Hz", { 120, 60 } },
    { "115V 60Hz", { 115, 60 } },
};

// Watches one step: a division by zero or a result that is not finite fails it.
class Step {
public:
    double divide(double dividend, double divisor)
    {
        if (divisor == 0)
            m_ok = false;
        return dividend / divisor;
    }
    bool ok(std::initializer_list<double> results)
    {
        for (double value : results)
            if (!std::isfinite(value))
                m_ok = false;
        return m_ok;
    }

private:
    bool m_ok { true };
};

// The steps of one calculation. Each works on the calculation's own copy of
// the record and gives the failure that stops it, or None.
using Failure = CalculationFailure;

// 1. inputs and mains
Failure take_inputs(Model& m, const Inputs& inputs)
{
    Step step;
    static_cast<InputValues&>(m) = inputs;
    if (auto mains = match_mains(inputs.mains)) {
        m.mains_volts = mains->volts;
        m.mains_hz = mains->hz;
    }
    m.ripple_factor = m.mains_hz == 50 ? 6 : 5;
    if (!step.ok({ m.primary_ohms, m.secondary_ohms, m.no_load_volts, m.full_load_volts, m.corner_khz,
            m.corner_load_ohms, m.rated_va, m.load_amps, m.filter_uf }))
        return Failure::DataError;
    return Failure::None;
}

// 2. defaults of the two optional inputs
Failure fill_defaults(Model& m, Calculation& calc)
{
    if (m.corner_load_ohms == 0) {
        const auto ohms = recommended_corner_load(m.no_load_volts, m.rated_va);
        if (!ohms)
            return Failure::DataError;
        m.corner_load_ohms = *ohms;
        calc.default_corner_load = true;
    }
    if (m.corner_khz == 0) {
        m.corner_khz = 5;
        calc.default_corner_khz = true;
    }
    return Failure::None;
}

// 3. equivalent load
Failure find_equivalent_load(Model& m)
{
    const auto ohms = equivalent_load(m.full_load_volts, m.load_amps);
    if (!ohms)
        return Failure::DataError;
    m.equiv_load_ohms = *ohms;
    return Failure::None;
}

// 4. the winding with a resistive load
Failure load_winding(Model& m)
{
    Step step;
    const double Vs = m.no_load_volts;
    const double R3 = m.corner_load_ohms;
    const double f3 = m.corner_khz;
    const double RL = m.equiv_load_ohms;
    m.leakage_mh = step.divide(step.divide(R3, 6.3), f3);
    m.turns_ratio = step.divide(m.mains_volts, Vs);
    const double N = m.turns_ratio;
    m.leakage_ohms = step.divide(step.divide(R3 * m.mains_hz, f3), 1000);
    const double XL = m.leakage_ohms;
    m.winding_ohms = step.divide(m.primary_ohms, N * N) + m.secondary_ohms;
    const double Rw = m.winding_ohms;
    m.source_ohms = std::sqrt(Rw * Rw + XL * XL);
    m.circuit_res_ohms = Rw + RL;
    const double Rt = m.circuit_res_ohms;
    m.circuit_ohms = std::sqrt(Rt * Rt + XL * XL);
    m.loaded_amps = step.divide(Vs, m.circuit_ohms);
    const double I = m.loaded_amps;
    m.loaded_volts = I * RL;
    m.volts_drop = Vs - m.loaded_volts;
    m.copper_watts = Rw * (I * I);
    m.short_circuit_amps = step.divide(step.divide(Vs, m.source_ohms), N);
    m.nominal_reg_pct = 100 * step.divide(Vs - m.full_load_volts, Vs);
    m.regulation_pct = 100 * step.divide(m.volts_drop, Vs);
    if (!step.ok({ m.leakage_mh, m.turns_ratio, m.leakage_ohms, m.winding_ohms, m.source_ohms,
            m.circuit_res_ohms, m.circuit_ohms, m.loaded_amps, m.loaded_volts, m.volts_drop, m.copper_watts,
            m.short_circuit_amps, m.nominal_reg_pct, m.regulation_pct }))
        return Failure::DataError;
    return Failure::None;
}

// 5. over-temperature test: strictly above a tenth of the VA rating
Failure test_temperature(Model& m, Calculation& calc)
{
    calc.overheated = m.copper_watts > m.rated_va / 10;
    if (calc.overheated && m.overheat_state == OverheatState::None)
        m.overheat_state = OverheatState::RerunDue;
    return Failure::None;
}

// 6. power and primary current at this load
Failure find_primary_current(Model& m)
{
    Step step;
    m.load_va = m.copper_watts + m.loaded_volts * m.loaded_amps;
    m.primary_amps = step.divide(m.loaded_amps, m.turns_ratio);
    if (!step.ok({ m.load_va, m.primary_amps }))
        return Failure::DataError;
    return Failure::None;
}

// 7. DC search: lower a trial load resistance in steps of 0.1 ohm until the
// DC current it draws reaches the wanted current.
Failure search_dc_supply(Model& m, Calculation& calc)
{
    Step step;
    const double V = m.loaded_volts;
    const double Zs = m.source_ohms;
    const double Idc = m.load_amps;
    double R = 100 * V;
    double Ipk = step.divide(V, R);
    const double Vpk = 1.414 * V;
    double Vd = 0;
    double Vdc = 0;
    double Ia = 0;
    if (!step.ok({ Ipk }))
        return Failure::DataError;
    for (;;) {
        Vd = 2 * (Ipk * 0.03 + 0.8);
        Vdc = (Vpk - Ipk * Zs) - Vd;
        Ia = step.divide(Vdc, R);
        Ipk = 3.6 * Ia;
        Vd = 2 * (Ipk * 0.03 + 0.8);
        Vdc = (Vpk - Ipk * Zs) - Vd;
        const bool r_was_positive = R > 0;
        R = R - 0.1;
        ++calc.search_passes;
        if (!step.ok({ Ia }))
            return Failure::DataError;
        if (Ia >= Idc)
            break;
        // Past zero the current settles near zero and never reaches the
        // wanted load: the winding cannot deliver it.
        if (!r_was_positive)
            return Failure::CannotDeliver;
        if (calc.search_passes >= max_search_passes)
            return Failure::DataError;
    }
    if (!step.ok({ Vd, Vdc, Ia, Ipk }))
        return Failure::DataError;
    // Near R = 0 each pass overshoots the last, so Ia can leap past the
    // wanted current while the larger peak current it implies drives the
    // capacitor voltage to zero or below: no supply at all, so the winding
    // cannot deliver this load either.
    if (Vdc <= 0)
        return Failure::CannotDeliver;
    m.dc_volts = Vdc;
    m.dc_amps = Ia;
    calc.peak_amps = Ipk;
    calc.diode_volts = Vd;
    return Failure::None;
}

// 8. regulation behind the rectifier replaces the resistive one
Failure find_rectified_regulation(Model& m, const Calculation& calc)
{
    Step step;
    const double peak = 1.414 * m.no_load_volts;
    m.regulation_pct = 100 * step.divide((peak - m.dc_volts) + calc.diode_volts, peak);
    if (!step.ok({ m.regulation_pct }))
        return Failure::DataError;
    return Failure::None;
}

// 9. ripple and duty cycle
Failure find_ripple_and_duty(Model& m, Calculation& calc)
{
    Step step;
    m.ripple_volts = 1000 * (m.ripple_factor * step.divide(m.load_amps, m.filter_uf));
    if (m.ripple_volts > m.dc_volts)
        m.ripple_volts = m.dc_volts;
    const double share = step.divide(m.rated_va, m.load_va);
    m.duty_pct = 100 * (share * share);
    if (m.duty_pct > 100)
        m.duty_pct = 100;
    if (!step.ok({ m.ripple_volts, m.duty_pct }))
        return Failure::DataError;
    calc.duty_limited = m.duty_pct < 100;
    return Failure::None;
}

std::string failure_message(Failure failure)
{
    switch (failure) {
    case Failure::None:
        break;
    case Failure::DataError:
        return "Please make sure that ALL input data fields are completed.  The only two that may be left blank are\r\nthe -3dB frequency and -3dB load resistance (marked with *).\r\n\r\n"
               "If these values are omitted, the results will be pessimistic for most toroidal transformers, and optimistic\r\nfor typical EI type transformers, because of the default values used.";
    case Failure::CannotDeliver:
        return "The transformer cannot deliver the requested DC load current.\r\n\r\n"
               "Reduce the Secondary Load Current, or choose a transformer with a higher voltage or VA rating.";
    }
    return {};
}

// Runs the steps in order on a copy of the record, which each step hands
// over only when it completes: a failed step leaves the record with the
// values of the steps before it, and the over-temperature state as it was.
class Steps {
public:
    Steps(Model& model, Calculation& calc)
        : m_model(model)
        , m_calc(calc)
        , m_work(model)
        , m_entry_state(model.overheat_state)
    {
    }

    Model& work() { return m_work; }

    // Takes the outcome of step number; false once a step has failed.
    bool done(int number, Failure failure)
    {
        if (failure != Failure::None) {
            m_model.overheat_state = m_entry_state;
            m_calc.failed_step = number;
            m_calc.failure = failure;
            m_calc.message = failure_message(failure);
            return false;
        }
        m_model = m_work;
        m_calc.completed_step = number;
        return true;
    }

private:
    Model& m_model;
    Calculation& m_calc;
    Model m_work;
    const OverheatState m_entry_state;
};

} // namespace

std::optional<MainsSetting> match_mains(std::string_view text)
{
    for (const auto& entry : mains_table)
        if (entry.text == text)
            return entry.setting;
    return std::nullopt;
}

std::optional<double> recommended_corner_load(double no_load_volts, double rated_va)
{
    // With Vs at 0, VA / Vs is infinite and the quotient a finite 0: no resistor.
    if (no_load_volts == 0)
        return std::nullopt;
    const double ohms = no_load_volts / (rated_va / no_load_volts);
    if (!std::isfinite(ohms))
        return std::nullopt;
    return ohms;
}

std::optional<double> equivalent_load(double full_load_volts, double load_amps)
{
    const double ohms = (full_load_volts * 1.3) / (load_amps * 1.8);
    if (!std::isfinite(ohms))
        return std::nullopt;
    return ohms;
}

Calculation calculate_transformer(Model& model, const Inputs& inputs, Reach reach)
{
    Calculation calc;
    Steps steps(model, calc);
    Model& m = steps.work();
    steps.done(1, take_inputs(m, inputs)) && steps.done(2, fill_defaults(m, calc))
        && steps.done(3, find_equivalent_load(m)) && steps.done(4, load_winding(m))
        && steps.done(5, test_temperature(m, calc))
        && reach == Reach::AllSteps&& steps.done(6, find_primary_current(m))
        && steps.done(7, search_dc_supply(m, calc)) && steps.done(8, find_rectified_regulation(m, calc))
        && steps.done(9, find_ripple_and_duty(m, calc));
    calc.model = model;
    return calc;
}

std::optional<std::string> default_corner_load_text(const Calculation& calc)
{
    if (!calc.default_corner_load)
        return std::nullopt;
    return common::picture_text(calc.model.corner_load_ohms);
}

std::optional<std::string> default_corner_frequency_text(const Calculation& calc)
{
    if (!calc.default_corner_khz)
        return std::nullopt;
    return common::general_text(calc.model.corner_khz);
}

Inputs read_inputs(const FieldTexts& fields)
{
    auto number = [&](int index) { return common::lenient_number(fields.text[size_t(index)]); };
    Inputs inputs;
    inputs.primary_ohms = number(0);
    inputs.secondary_ohms = number(1);
    inputs.no_load_volts = number(2);
    inputs.full_load_volts = number(3);
    inputs.corner_khz = number(4);
    inputs.corner_load_ohms = number(5);
    inputs.rated_va = number(6);
    inputs.load_amps = number(7);
    inputs.filter_uf = number(8);
    inputs.mains = fields.mains;
    return inputs;
}

Cycle run_calculation_cycle(Model& model, FieldTexts& fields, Reach first_run)
{
    Cycle cycle;
    for (;;) {
        const Inputs inputs = read_inputs(fields);
        Calculation calc;
        if (cycle.runs.empty() && first_run == Reach::TemperatureTest) {
            // Only a re-run may skip the rest; otherwise the first calculation is the one shown.
            Model probe = model;
            calc = calculate_transformer(probe, inputs, Reach::TemperatureTest);
            if (calc.ok() && probe.overheat_state == OverheatState::RerunDue)
                model = probe;
            else
                calc = calculate_transformer(model, inputs);
        } else {
            calc = calculate_transformer(model, inputs);
        }
        // What the window writes into the optional fields is what a re-run
        // reads back: the default R3 rounded to two decimals.
        if (calc.completed_step >= 2) {
            if (auto text = default_corner_load_text(calc))
                fields.text[5] = *text;
            if (auto text = default_corner_frequency_text(calc))
                fields.text[4] = *text;
        }
        cycle.runs.push_back(calc);
        if (!calc.ok())
            return cycle;
        if (model.overheat_state == OverheatState::WarningDue) {
            cycle.warn_overheated = true;
            model.overheat_state = OverheatState::None;
            return cycle;
        }
        if (model.overheat_state != OverheatState::RerunDue)
            return cycle;
        model.saved_primary_ohms = inputs.primary_ohms;
        model.saved_secondary_ohms = inputs.secondary_ohms;
        fields.text[0] = common::general_text(common::lenient_number(fields.text[0]) * 1.2);
        fields.text[1] = common::general_text(common::lenient_number(fields.text[1]) * 1.2);
        cycle.raised_primary_text = fields.text[0];
        cycle.raised_secondary_text = fields.text[1];
        model.overheat_state = OverheatState::WarningDue;
        // the re-run ends with its warning due or fails, so it is the last
    }
}

} // namespace transformer
