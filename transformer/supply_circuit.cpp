#include "transformer/supply_circuit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace transformer {

namespace {

bool usable(double value) { return std::isfinite(value); }

SupplyCircuitOutcome fail(SupplyFailure failure, std::string message)
{
    SupplyCircuitOutcome outcome;
    outcome.failure = failure;
    outcome.message = std::move(message);
    return outcome;
}

} // namespace

std::string spice_number(double value)
{
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr;
    return { text, end };
}

DiodeModel rectifier_diode(double junction_volts, double reference_amps)
{
    DiodeModel diode;
    diode.junction_volts = junction_volts;
    diode.reference_amps = reference_amps;
    diode.saturation_amps = reference_amps * std::exp(-junction_volts / (diode.emission * thermal_volts));
    return diode;
}

std::string fixed_text(double value, int decimals)
{
    char text[64];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return { text, end };
}

std::string describe_diode(const DiodeModel& diode)
{
    char is[32];
    auto end = std::to_chars(is, is + sizeof is, diode.saturation_amps, std::chars_format::scientific, 3).ptr;
    return "Diodes: SPICE junction model with IS = " + std::string(is, end)
        + " A, N = " + fixed_text(diode.emission, 0) + ", RS = " + fixed_text(diode.series_ohms, 2)
        + " ohm and CJO = " + fixed_text(diode.junction_farads * 1e12, 0) + " pF, that is "
        + fixed_text(diode.junction_volts, 2) + " V plus " + fixed_text(diode.series_ohms, 2)
        + " ohm at the model's peak current of " + fixed_text(diode.reference_amps, 2) + " A.";
}

std::string describe_snubber(double farads, double ohms)
{
    return "A snubber of " + fixed_text(farads * 1e9, 0) + " nF and " + fixed_text(ohms, 0)
        + " ohm across the winding damps the ringing of the leakage inductance when the diodes turn off.";
}

SupplyCircuitOutcome supply_circuit(const Model& model, const SupplyOptions& options)
{
    if (!usable(model.load_amps) || model.load_amps <= 0)
        return fail(SupplyFailure::NoLoad,
            "There is no load to simulate: the Secondary Load Current is not above 0 A. Enter the current and press Calculate first.");
    if (!usable(model.filter_uf) || model.filter_uf <= 0)
        return fail(SupplyFailure::NoCapacitance,
            "There is no reservoir capacitor to simulate: the Filter Cap Size is not above 0 uF. Enter its value and press Calculate first.");
    if (!usable(options.diode_volts) || options.diode_volts <= 0 || options.diode_volts >= 5)
        return fail(
            SupplyFailure::NoDiodeDrop, "The diode drop must be a number of volts above 0 and below 5.");
    const double peak_amps = 3.6 * model.dc_amps;
    if (!usable(model.dc_volts) || model.dc_volts <= 0 || !usable(peak_amps) || peak_amps <= 0
        || !usable(model.no_load_volts) || model.no_load_volts <= 0 || !usable(model.mains_hz)
        || model.mains_hz <= 0 || !usable(model.winding_ohms) || model.winding_ohms < 0
        || !usable(model.leakage_mh) || model.leakage_mh < 0)
        return fail(SupplyFailure::NotCalculated,
            "The model has no DC result to simulate. Press Calculate, and when it shows the Rectified DC, simulate again.");
    if (!usable(options.mains_share) || options.mains_share <= 0)
        return fail(SupplyFailure::BadSetting, "The mains tolerance leaves no mains voltage to simulate.");

    SupplyCircuitOutcome outcome;
    SupplyCircuit& c = outcome.circuit;
    c.nominal_rms_volts = model.no_load_volts;
    c.mains_share = options.mains_share;
    c.source_rms_volts = model.no_load_volts * options.mains_share;
    c.mains_hz = model.mains_hz;
    c.mains_volts = model.mains_volts;
    c.series_ohms = model.winding_ohms;
    c.leakage_henries = model.leakage_mh / 1000;
    c.capacitor_farads = model.filter_uf * 1e-6;
    c.initial_volts = model.dc_volts * options.mains_share;
    c.load_kind = options.load_kind;
    c.load_amps = model.load_amps;
    c.load_ohms = model.dc_volts / model.load_amps;
    c.rated_va = model.rated_va;
    c.diode = rectifier_diode(options.diode_volts, peak_amps);
    c.snubber_ohms = std::max(1.0, std::sqrt(c.leakage_henries / c.snubber_farads));
    return outcome;
}

std::string supply_netlist(const SupplyCircuit& c, double stop_seconds)
{
    using namespace supply_nodes;
    const auto n = [](double value) { return spice_number(value); };
    const double period = c.period();
    const double step = period / steps_per_cycle;
    const double from = stop_seconds - 2 * period;
    const std::string window = " from=" + n(from) + " to=" + n(stop_seconds);
    std::ostringstream out;
    out << "* Bridge rectifier and reservoir capacitor behind the transformer\n"
        << "* Inputs: open-circuit secondary " << n(c.nominal_rms_volts) << " V RMS at " << n(c.mains_volts)
        << " V " << n(c.mains_hz) << " Hz mains\n"
        << "* mains at " << n(c.mains_share * 100) << "% of nominal: source " << n(c.source_rms_volts)
        << " V RMS\n"
        << "* winding resistance referred to the secondary " << n(c.series_ohms)
        << " ohm, leakage inductance " << n(c.leakage_henries * 1000) << " mH\n"
        << "* reservoir capacitor " << n(c.capacitor_farads * 1e6) << " uF, starting at "
        << n(c.initial_volts) << " V\n";
    if (c.load_kind == SupplyLoadKind::ConstantCurrent)
        out << "* load: constant current of " << n(c.load_amps) << " A\n";
    else
        out << "* load: resistor of " << n(c.load_ohms) << " ohm (" << n(c.load_amps)
            << " A at the model's DC volts)\n";
    out << "* diodes: junction drop " << n(c.diode.junction_volts) << " V at " << n(c.diode.reference_amps)
        << " A plus " << n(c.diode.series_ohms) << " ohm\n"
        << "* snubber across the winding " << n(c.snubber_farads * 1e9) << " nF and " << n(c.snubber_ohms)
        << " ohm\n"
        << "* rated " << n(c.rated_va) << " VA; figures over the last two mains cycles, " << n(from)
        << " s to " << n(stop_seconds) << " s\n";

    out << "Vsource src " << secondary_b << " SIN(0 " << n(c.source_rms_volts * std::sqrt(2.0)) << ' '
        << n(c.mains_hz) << ")\n"
        << "Rwinding src wind " << n(c.series_ohms) << '\n';
    if (c.leakage_henries > 0)
        out << "Lleakage wind lk " << n(c.leakage_henries) << '\n';
    else
        out << "Vnoleakage wind lk 0\n";
    out << secondary_sense << " lk " << secondary_a << " 0\n"
        << diode_sense << ' ' << secondary_a << " d1 0\n"
        << "D1 d1 " << output << " rectifier\n"
        << "D2 " << secondary_b << ' ' << output << " rectifier\n"
        << "D3 0 " << secondary_a << " rectifier\n"
        << "D4 0 " << secondary_b << " rectifier\n"
        << "Rfloat " << secondary_b << " 0 100Meg\n"
        << "Rsnubber " << secondary_a << " snub " << n(c.snubber_ohms) << '\n'
        << "Csnubber snub " << secondary_b << ' ' << n(c.snubber_farads) << '\n'
        << capacitor_sense << ' ' << output << " cap 0\n"
        << "Creservoir cap 0 " << n(c.capacitor_farads) << " IC=" << n(c.initial_volts) << '\n';
    if (c.load_kind == SupplyLoadKind::ConstantCurrent)
        out << "Iload " << output << " 0 " << n(c.load_amps) << '\n';
    else
        out << "Rload " << output << " 0 " << n(c.load_ohms) << '\n';
    out << ".model rectifier D(IS=" << n(c.diode.saturation_amps) << " N=" << n(c.diode.emission)
        << " RS=" << n(c.diode.series_ohms) << " CJO=" << n(c.diode.junction_farads) << ")\n"
        << ".tran " << n(step) << ' ' << n(stop_seconds) << " 0 " << n(step) << " uic\n";

    const std::string cap = "v(" + std::string(output) + ")";
    const std::string winding = "i(" + std::string(secondary_sense) + ")";
    const std::string diode = "i(" + std::string(diode_sense) + ")";
    out << ".meas tran dc_peak MAX " << cap << window << '\n'
        << ".meas tran dc_mean AVG " << cap << window << '\n'
        << ".meas tran ripple_pp PP " << cap << window << '\n'
        << ".meas tran trough MIN " << cap << window << '\n'
        << ".meas tran conduction_start WHEN " << diode << '=' << n(c.conduction_amps())
        << " RISE=1 TD=" << n(from) << '\n'
        << ".meas tran conduction_end WHEN " << diode << '=' << n(c.conduction_amps())
        << " FALL=1 TD=" << n(from) << '\n'
        << ".meas tran conduction_ms param='(conduction_end-conduction_start)*1000'\n"
        << ".meas tran secondary_peak MAX " << winding << window << '\n'
        << ".meas tran secondary_rms RMS " << winding << window << '\n'
        << ".meas tran capacitor_rms RMS i(" << capacitor_sense << ')' << window << '\n'
        << ".meas tran diode_peak MAX " << diode << window << '\n'
        << ".meas tran diode_mean AVG " << diode << window << '\n'
        << ".meas tran va_used param='secondary_rms*" << n(c.source_rms_volts) << "'\n"
        << ".end\n";
    return out.str();
}

} // namespace transformer
