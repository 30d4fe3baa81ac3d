// The pure parts of the supply simulation: the circuit built from the model,
// the diode model, the netlist text, the settle rule, the figures measured
// from the vectors, the table beside the model's figures and the headroom.
#include "transformer/supply_circuit.h"
#include "transformer/supply_figures.h"
#include "transformer/tests/worked_examples.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <regex>

namespace transformer {
namespace {

// Returns a model filled by one calculation cycle over the given field texts.
Model calculated(FieldTexts fields)
{
    Model model;
    run_calculation_cycle(model, fields);
    return model;
}

// The low-mains row scales the 55 V source to 49.5 V and starts the capacitor at 0.9 of the
// model's DC volts. The nominal voltage stays 55 in both rows.
TEST(SupplyCircuit, BuiltFromTheModelsRecord)
{
    const Model model = calculated(examples::first_example());
    const struct {
        const char* name;
        SupplyOptions options;
        double source_volts;
        double initial_volts;
    } rows[] = {
        { "nominal", {}, 55, model.dc_volts },
        { "low mains", { 0.8, SupplyLoadKind::Resistor, 0.9 }, 49.5, 0.9 * model.dc_volts },
    };
    for (const auto& row : rows) {
        const SupplyCircuitOutcome outcome = supply_circuit(model, row.options);
        ASSERT_TRUE(outcome.ok()) << row.name;
        const SupplyCircuit& c = outcome.circuit;
        EXPECT_DOUBLE_EQ(c.source_rms_volts, row.source_volts) << row.name;
        EXPECT_DOUBLE_EQ(c.nominal_rms_volts, 55) << row.name;
        EXPECT_DOUBLE_EQ(c.initial_volts, row.initial_volts) << row.name;
        EXPECT_EQ(c.load_kind, row.options.load_kind) << row.name;
        // Rw = Rp / N² + Rs with N = 240 / 55
        EXPECT_NEAR(c.series_ohms, 8 / std::pow(240.0 / 55, 2) + 0.5, 1e-12) << row.name;
        // The model keeps leakage in millihenries and the circuit in henries. The first example
        // gives about 0.32 mH.
        EXPECT_DOUBLE_EQ(c.leakage_henries, model.leakage_mh / 1000) << row.name;
        EXPECT_NEAR(c.leakage_henries, 0.32e-3, 1e-6) << row.name;
        // The 10000 µF filter becomes 0.01 F.
        EXPECT_DOUBLE_EQ(c.capacitor_farads, 0.01) << row.name;
        EXPECT_DOUBLE_EQ(c.load_amps, 3) << row.name;
        // Both rows expect the same load resistance, the model's DC volts divided by 3 A,
        // whichever load kind is chosen.
        EXPECT_DOUBLE_EQ(c.load_ohms, model.dc_volts / 3) << row.name;
        // The diode's reference current is 3.6 times the DC current, the same factor the figures
        // table uses for the secondary peak.
        EXPECT_DOUBLE_EQ(c.diode.reference_amps, 3.6 * model.dc_amps) << row.name;
        // The period is 1 / 50 Hz = 0.02 s.
        EXPECT_DOUBLE_EQ(c.period(), 0.02) << row.name;
    }
}

// Each row breaks one field of a good model through a member pointer and expects a specific
// failure, each with a message.
TEST(SupplyCircuit, RefusesWhatCannotBeSimulated)
{
    const Model good = calculated(examples::first_example());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double Model::*field;
        double value;
        double diode_volts;
        SupplyFailure failure;
    } rows[] = {
        { "no load", &Model::load_amps, 0, 0.8, SupplyFailure::NoLoad },
        { "negative load", &Model::load_amps, -3, 0.8, SupplyFailure::NoLoad },
        { "load not a number", &Model::load_amps, nan, 0.8, SupplyFailure::NoLoad },
        // the load is named first when both are missing
        { "no capacitor", &Model::filter_uf, 0, 0.8, SupplyFailure::NoCapacitance },
        { "diode drop zero", &Model::filter_uf, 10000, 0, SupplyFailure::NoDiodeDrop },
        { "diode drop of 5 V", &Model::filter_uf, 10000, 5, SupplyFailure::NoDiodeDrop },
        { "diode drop not a number", &Model::filter_uf, 10000, nan, SupplyFailure::NoDiodeDrop },
        { "no DC result", &Model::dc_volts, 0, 0.8, SupplyFailure::NotCalculated },
        { "no DC current", &Model::dc_amps, 0, 0.8, SupplyFailure::NotCalculated },
        { "no mains", &Model::mains_hz, 0, 0.8, SupplyFailure::NotCalculated },
        { "no secondary", &Model::no_load_volts, 0, 0.8, SupplyFailure::NotCalculated },
    };
    for (const auto& row : rows) {
        Model model = good;
        model.*row.field = row.value;
        SupplyOptions options;
        options.diode_volts = row.diode_volts;
        const SupplyCircuitOutcome outcome = supply_circuit(model, options);
        EXPECT_EQ(outcome.failure, row.failure) << row.name;
        EXPECT_FALSE(outcome.message.empty()) << row.name;
    }
    // When the load and the capacitor are both missing, the load is reported.
    Model both = good;
    both.load_amps = 0;
    both.filter_uf = 0;
    EXPECT_EQ(supply_circuit(both, {}).failure, SupplyFailure::NoLoad);
}

// The model's diode is a fixed drop plus 0.03 ohm; the SPICE diode must give
// the same at the peak current and stay near it over the conduction pulse.
TEST(RectifierDiode, MatchesTheModelsDropAtTheCurrentsThatFlow)
{
    // The rows pair a junction drop with the peak current it must match, from 1 A up to 40 A.
    const struct {
        double junction_volts;
        double peak_amps;
    } rows[] = { { 0.8, 10.82 }, { 0.8, 5.4 }, { 0.7, 1 }, { 1.1, 40 } };
    for (const auto& row : rows) {
        const DiodeModel d = rectifier_diode(row.junction_volts, row.peak_amps);
        // Diode law plus series resistance: emission times the thermal voltage times ln(I / Is +
        // 1), plus Rs·I.
        const auto drop = [&](double amps) {
            return d.emission * thermal_volts * std::log(amps / d.saturation_amps + 1) + d.series_ohms * amps;
        };
        const auto model_drop = [&](double amps) { return row.junction_volts + 0.03 * amps; };
        // The fitted diode must equal the model's drop at the peak. At a quarter, a half and three
        // quarters of the peak it may differ by up to 36 mV.
        EXPECT_NEAR(drop(row.peak_amps), model_drop(row.peak_amps), 1e-9) << row.peak_amps;
        for (double share : { 0.25, 0.5, 0.75 })
            EXPECT_NEAR(drop(share * row.peak_amps), model_drop(share * row.peak_amps), 0.036)
                << row.peak_amps << " at " << share;
        // The series resistance is fixed at 0.03 ohm, so only the other diode parameters are
        // fitted to the drop.
        EXPECT_DOUBLE_EQ(d.series_ohms, 0.03);
    }
    const std::string text = describe_diode(rectifier_diode(0.8, 10.82));
    EXPECT_NE(text.find("N = 1, RS = 0.03 ohm"), std::string::npos) << text;
    EXPECT_NE(text.find("0.80 V plus 0.03 ohm at the model's peak current of 10.82 A"), std::string::npos)
        << text;
}

TEST(SupplyNetlist, HoldsTheCircuitTheFiguresAndTheInputs)
{
    const Model model = calculated(examples::first_example());
    SupplyCircuit c = supply_circuit(model, {}).circuit;
    // Three netlists from one circuit with a 0.14 s run: a constant-current load, then a resistor
    // load, then a resistor load with no leakage.
    const std::string cc = supply_netlist(c, 0.14);
    c.load_kind = SupplyLoadKind::Resistor;
    const std::string resistor = supply_netlist(c, 0.14);
    c.leakage_henries = 0;
    const std::string no_leakage = supply_netlist(c, 0.14);
    const struct {
        const std::string& netlist;
        const char* line;
    } rows[] = {
        { cc, "* Inputs: open-circuit secondary 55 V RMS at 240 V 50 Hz mains\n" },
        { cc, "* load: constant current of 3 A\n" },
        { cc, "\nVsource src sec_b SIN(0 77.7817459 50)\n" },
        { cc, "\nLleakage wind lk 0.000320105" },
        { cc, "\nvsec lk sec_a 0\n" },
        { cc, "\nD1 d1 out rectifier\n" },
        { cc, "\nCreservoir cap 0 0.01 IC=59.979" },
        { cc, "\nIload out 0 3\n" },
        { cc, "\n.tran 0.0001 0.14 0 0.0001 uic\n" },
        { cc, "\n.meas tran dc_peak MAX v(out) from=0.1 to=0.14\n" },
        { cc, "\n.meas tran conduction_start WHEN i(vdiode)=0.03 RISE=1 TD=0.1\n" },
        { cc, "\n.meas tran va_used param='secondary_rms*55'\n" },
        { cc, "\n.end\n" },
        { resistor, "\nRload out 0 19.99" },
        { resistor, "* load: resistor of 19.99" },
        { no_leakage, "\nVnoleakage wind lk 0\n" },
    };
    for (const auto& row : rows)
        EXPECT_NE(row.netlist.find(row.line), std::string::npos) << row.line << "\nin\n" << row.netlist;
    // Each variant holds only its own load element. A zero leakage becomes the 0 V source
    // Vnoleakage instead of an inductor.
    EXPECT_EQ(cc.find("Rload"), std::string::npos);
    EXPECT_EQ(resistor.find("Iload"), std::string::npos);
    EXPECT_EQ(no_leakage.find("Lleakage"), std::string::npos);
}

// A desktop in a locale with a decimal comma must not put commas into the
// netlist or the texts.
TEST(SupplyNetlist, NumbersIgnoreTheLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // If this locale is not installed, setlocale returns null, the locale is unchanged and the
    // test stops here.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const Model model = calculated(examples::first_example());
    const SupplyCircuit c = supply_circuit(model, {}).circuit;
    const std::string netlist = supply_netlist(c, 0.14);
    const std::string diode = describe_diode(c.diode);
    // The locale is restored before any check, so a failing check does not leave later tests in
    // the German locale.
    std::setlocale(LC_ALL, before.c_str());
    // Any digit, comma, digit sequence would mean a decimal comma reached the netlist.
    EXPECT_FALSE(std::regex_search(netlist, std::regex("[0-9],[0-9]"))) << netlist;
    EXPECT_NE(diode.find("0.80 V"), std::string::npos) << diode;
    // SPICE numbers are written with nine significant digits, independent of the locale.
    EXPECT_EQ(spice_number(1.0 / 3), "0.333333333");
    EXPECT_EQ(fixed_text(2.005, 1), "2.0");
}

TEST(CycleMeans, SplitsTheAreaAtEachCycleBoundary)
{
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> points;
        std::vector<double> means;
    } rows[] = {
        { "constant", { { 0, 4 }, { 0.3, 4 }, { 1, 4 }, { 2.5, 4 } }, { 4, 4 } },
        // y = t sampled across the boundaries: the mean of cycle k is k + 0.5
        { "ramp", { { 0, 0 }, { 0.5, 0.5 }, { 1.5, 1.5 }, { 3.2, 3.2 } }, { 0.5, 1.5, 2.5 } },
        { "a repeated time keeps the later value", { { 0, 0 }, { 0, 7 }, { 1, 1 } }, { 4 } },
        { "not yet a cycle", { { 0, 1 }, { 0.9, 1 } }, {} },
    };
    for (const auto& row : rows) {
        // With a period of 1, each mean is the area under the samples over one whole cycle, split
        // at the cycle boundary.
        CycleMeans means(1.0);
        for (auto [t, y] : row.points)
            means.add(t, y);
        ASSERT_EQ(means.means().size(), row.means.size()) << row.name;
        for (std::size_t i = 0; i < row.means.size(); ++i)
            EXPECT_NEAR(means.means()[i], row.means[i], 1e-12) << row.name << " cycle " << i;
    }
}

// A run settles once at least four cycle means exist and the last two differ by less than 0.1 %.
// The result is the count of means at that point. For example, 60 to 60.0541 is a 0.09 % change
// and settles, while 60 to 60.066 is 0.11 % and does not.
TEST(SettleRule, MeanChangesByLessThanATenthOfAPercent)
{
    const struct {
        const char* name;
        std::vector<double> means;
        std::optional<int> settled;
    } rows[] = {
        { "nothing yet", {}, std::nullopt },
        { "steady but too few cycles", { 60, 60, 60 }, std::nullopt },
        { "steady after four", { 50, 60, 60, 60 }, 4 },
        { "0.09% moves", { 60, 60, 60, 60.0541 }, 4 },
        { "0.11% still moving", { 60, 60, 60, 60.066 }, std::nullopt },
        { "falling counts too", { 70, 65, 62, 61.95 }, 4 },
        { "only the last two count", { 10, 90, 10, 60, 60.01 }, 5 },
    };
    for (const auto& row : rows)
        EXPECT_EQ(settled_cycles(row.means), row.settled) << row.name;
}

TEST(SupplyFigures, MeasuredOverTheWindowLikeNgspicesMeas)
{
    // One cycle of 1 s in 1000 steps: output 10 + sin, winding current
    // 2 sin, a diode pulse of 1 A from 0.2 s to 0.3 s, capacitor current 1
    // then -1.
    SupplyWaveform w;
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 1000.0;
        const double s = std::sin(2 * std::numbers::pi * t);
        const double phase = t - std::floor(t);
        // The output is 10 + sin, the winding current is 2 sin, the diode carries 1 A between
        // phases 0.2 and 0.3, and the capacitor carries +1 A then -1 A.
        w.add(t, 3 * s, 10 + s, 2 * s, phase > 0.2 && phase < 0.3 ? 1.0 : 0.0, phase < 0.5 ? 1.0 : -1.0);
    }
    SupplyCircuit c;
    c.load_amps = 10; // conduction above 0.1 A
    c.source_rms_volts = 50;
    // The window from 0.5 s to 1.5 s is exactly one cycle.
    const SupplyFigures f = measure_supply(w, c, 0.5, 1.5);
    EXPECT_NEAR(f.dc_peak, 11, 1e-4);
    EXPECT_NEAR(f.trough, 9, 1e-4);
    EXPECT_NEAR(f.ripple_pp, 2, 2e-4);
    EXPECT_NEAR(f.dc_mean, 10, 1e-6);
    EXPECT_NEAR(f.secondary_peak, 2, 1e-4);
    EXPECT_NEAR(f.secondary_rms, std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(f.capacitor_rms, 1, 1e-9);
    EXPECT_NEAR(f.diode_peak, 1, 1e-12);
    // The diode carries 1 A for a tenth of the cycle, so its mean is 0.1 A.
    EXPECT_NEAR(f.diode_mean, 0.1, 2e-3);
    // the pulse's crossings of 0.1 A are interpolated within a step
    EXPECT_NEAR(f.conduction_ms, 100, 1.0);
    // VA used is the source's 50 V RMS times the measured secondary RMS of √2 A.
    EXPECT_NEAR(f.va_used, 50 * std::sqrt(2.0), 1e-2);

    // a window that starts between samples interpolates its end values
    const SupplyFigures shifted = measure_supply(w, c, 0.2505, 1.2505);
    EXPECT_NEAR(shifted.dc_mean, 10, 1e-5);
    EXPECT_NEAR(shifted.dc_peak, 11, 1e-4);

    // The tail from 1.5 s to 2.0 s in 1 ms steps includes both ends, giving 501 samples.
    const SupplyWaveform tail = w.tail(1.5);
    ASSERT_EQ(tail.size(), 501u);
    EXPECT_DOUBLE_EQ(tail.time.front(), 1.5);
}

TEST(SupplyFigures, TableSetsTheSimulationBesideTheModel)
{
    Model model;
    model.dc_volts = 60;
    model.ripple_volts = 2;
    model.dc_amps = 3;
    model.loaded_amps = 4;
    model.load_va = 200;
    model.rated_va = 300;
    model.duty_pct = 100;
    SupplyFigures f;
    f.dc_peak = 63;
    f.ripple_pp = 1.5;
    f.secondary_peak = 5.4;
    f.secondary_rms = 5;
    f.diode_peak = 11.88;
    f.va_used = 250;
    f.dc_mean = 62;
    // Each difference is (simulated - model) / model × 100. For example, a 63 V peak against 60 V
    // is +5 %, ripple of 1.5 V against 2 V is -25 %, and 250 VA used against the 200 VA load is
    // +25 %.
    const auto rows = compare_figures(model, f);
    ASSERT_EQ(rows.size(), 11u);
    const struct {
        std::size_t row;
        const char* caption;
        std::optional<double> difference;
    } expected[] = {
        { 0, "DC volts, peak", 5.0 },
        { 1, "DC volts, mean", std::nullopt },
        { 2, "Ripple, peak to peak", -25.0 },
        { 3, "Ripple trough", std::nullopt },
        { 4, "Conduction per half cycle", std::nullopt },
        { 5, "Secondary current, peak", -50.0 }, // against 3.6 × 3 A
        { 6, "Secondary current, RMS", 25.0 },
        { 7, "Capacitor current, RMS", std::nullopt },
        { 8, "Diode current, peak", 10.0 },
        { 9, "Diode current, average", std::nullopt },
        { 10, "VA used (rated 300 VA)", 25.0 },
    };
    for (const auto& e : expected) {
        const FigureRow& row = rows[e.row];
        EXPECT_EQ(row.caption, e.caption);
        // A row either has a model figure and a difference, or only a note explaining why it has
        // none.
        EXPECT_EQ(row.model.has_value(), e.difference.has_value()) << e.caption;
        EXPECT_EQ(row.model_note.empty(), e.difference.has_value()) << e.caption;
        ASSERT_EQ(row.difference_pct.has_value(), e.difference.has_value()) << e.caption;
        if (e.difference) {
            EXPECT_NEAR(*row.difference_pct, *e.difference, 1e-9) << e.caption;
        }
    }
    // The conduction row quotes the model's duty cycle to two decimals.
    EXPECT_EQ(rows[4].model_note, "none: its duty cycle (100.00 %) is a thermal rating");
    EXPECT_EQ(rows[1].simulated, 62);

    // A model figure of 0 gives no difference rather than an infinity.
    model.ripple_volts = 0;
    EXPECT_FALSE(compare_figures(model, f)[2].difference_pct);
}

TEST(Headroom, TroughAgainstTheNeededVoltage)
{
    const struct {
        double trough;
        double needed;
        bool enough;
        const char* text;
    } rows[] = {
        { 55.5, 50, true,
            "At the low end of the mains (-10.0 %) the trough is 55.50 V: 5.50 V above the 50.00 V the circuit after the capacitor needs." },
        { 48, 50, false,
            "At the low end of the mains (-10.0 %) the trough is 48.00 V: NOT enough, 2.00 V below the 50.00 V the circuit after the capacitor needs." },
        { 50, 50, false,
            "At the low end of the mains (-10.0 %) the trough is 50.00 V: NOT enough, 0.00 V below the 50.00 V the circuit after the capacitor needs." },
    };
    for (const auto& row : rows) {
        // Enough only when the trough lies strictly above the needed voltage, so a trough equal to
        // the 50 V needed fails with a 0.00 V margin. The third argument gives the "-10.0 %" in
        // the text.
        const Headroom h = check_headroom(row.trough, row.needed, 10);
        EXPECT_EQ(h.enough, row.enough) << row.trough;
        EXPECT_DOUBLE_EQ(h.margin, row.trough - row.needed);
        EXPECT_EQ(headroom_text(h), row.text);
    }
}

} // namespace
} // namespace transformer
