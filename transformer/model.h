// The transformer model: from the winding resistances, the no-load and rated
// voltages, the VA rating, the optional -3 dB leakage test, the mains setting
// and the wanted DC load it works out the loaded winding and the DC supply of
// a bridge rectifier with a reservoir capacitor. Plain arithmetic on doubles;
// the window reads the fields, shows the results and the messages.
#pragma once

#include "common/outcome.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transformer {

struct MainsSetting {
    double volts { 0 };
    double hz { 0 };
};

// The mains setting a text names, compared exactly with the five settings
// ("240V 50Hz" ... "115V 60Hz"); no value for any other text.
std::optional<MainsSetting> match_mains(std::string_view text);

// The load resistor recommended for the -3 dB test: Vs / (VA / Vs). No value
// when Vs is 0 or the quotient is not a finite number (a VA of 0, numbers at
// the ends of the range). Step 2 puts it in R3 when the field is blank.
std::optional<double> recommended_corner_load(double no_load_volts, double rated_va);

// The resistive load that stands for the DC load: (Vfl × 1.3) / (Idc × 1.8).
// No value when the quotient is not a finite number (a current of 0). Step 3
// works it out; the window shows it as soon as the load current is typed.
std::optional<double> equivalent_load(double full_load_volts, double load_amps);

// The over-temperature rule: nothing pending, a re-run with raised resistances
// due, or the re-run under way and its warning due.
enum class OverheatState { None, RerunDue, WarningDue };

// The nine numbers of the input fields (Text1 to Text9), as a calculation
// reads them and as the record keeps them.
struct InputValues {
    double primary_ohms { 0 };
    double secondary_ohms { 0 };
    double no_load_volts { 0 };
    double full_load_volts { 0 };
    double corner_khz { 0 };
    double corner_load_ohms { 0 };
    double rated_va { 0 };
    double load_amps { 0 };
    double filter_uf { 0 };
};

// Everything the program keeps of the transformer between events; one record
// lives as long as the main window. Every number starts at 0. Its inputs are
// those of the last calculation, or as the window's fields last set them.
struct Model : InputValues {
    // the last mains setting that matched; kept when a text matches none
    double mains_volts { 0 };
    double mains_hz { 0 };
    // derived quantities and results
    double ripple_factor { 0 };
    double equiv_load_ohms { 0 };
    double leakage_mh { 0 };
    double turns_ratio { 0 };
    double leakage_ohms { 0 };
    double winding_ohms { 0 };
    double source_ohms { 0 };
    double circuit_res_ohms { 0 };
    double circuit_ohms { 0 };
    double loaded_amps { 0 };
    double loaded_volts { 0 };
    double volts_drop { 0 };
    double copper_watts { 0 };
    double short_circuit_amps { 0 };
    double nominal_reg_pct { 0 };
    double regulation_pct { 0 };
    double load_va { 0 };
    double primary_amps { 0 };
    double dc_volts { 0 };
    double dc_amps { 0 };
    double ripple_volts { 0 };
    double duty_pct { 0 };
    OverheatState overheat_state { OverheatState::None };
    std::optional<double> saved_primary_ohms;
    std::optional<double> saved_secondary_ohms;
};

// What one calculation reads: the nine numbers and the mains text.
struct Inputs : InputValues {
    std::string mains;
};

enum class CalculationFailure {
    None,
    DataError, // a division by zero or a result that is not a finite number
    // the DC search ran R through zero without reaching the wanted current,
    // or reached it with no DC voltage left (at or below zero)
    CannotDeliver,
};

// The outcome of one calculation. Steps run from 1 to 9; the results of the
// steps up to completed_step are in model (a copy of the record as this
// calculation left it), those of later steps are the values from before. A
// failed calculation carries the message the user is shown, lines ended by
// CR LF.
struct Calculation : common::Outcome<CalculationFailure> {
    int completed_step { 0 };
    int failed_step { 0 }; // 0 when the calculation succeeded
    bool default_corner_load { false }; // step 2 put in R3
    bool default_corner_khz { false }; // step 2 put in f3 = 5
    bool overheated { false }; // Pcu > VA / 10
    bool duty_limited { false }; // D < 100
    double peak_amps { 0 }; // Ipk left by the DC search
    double diode_volts { 0 }; // Vd left by the DC search
    long search_passes { 0 };
    Model model;
};

// How far a calculation goes: all nine steps, or only up to the
// over-temperature test of step 5, for a caller that needs no more than its
// flag and would otherwise pay for the DC search of step 7.
enum class Reach { AllSteps, TemperatureTest };

// One calculation, steps 1 to 9 (or to 5), on the given inputs. The record is
// updated step by step; a failed calculation leaves overheat_state as it
// found it.
Calculation calculate_transformer(Model& model, const Inputs& inputs, Reach reach = Reach::AllSteps);

// The texts step 2 puts into the optional fields it found blank: R3 rounded
// as the window shows it and f3 as "5", which a re-run reads back; nothing
// for a field it left alone.
std::optional<std::string> default_corner_load_text(const Calculation& calc);
std::optional<std::string> default_corner_frequency_text(const Calculation& calc);

// The texts of the input fields the calculation reads: Text1 to Text9 (index
// 0 to 8) and the mains setting.
struct FieldTexts {
    std::array<std::string, 9> text;
    std::string mains;
};

// What one press of Calculate does, with the over-temperature rule: one
// calculation, and when its copper loss first exceeded the limit, the
// resistances raised by 20% and one re-run on the fields as they then stand.
struct Cycle {
    std::vector<Calculation> runs; // one, or two with the re-run
    // the texts put into Text1 and Text2 before the re-run
    std::string raised_primary_text;
    std::string raised_secondary_text;
    bool warn_overheated { false }; // the high-temperature message is due

    const Calculation& last() const { return runs.back(); }
};

// Reads the numbers from the texts (leading number, rest ignored).
Inputs read_inputs(const FieldTexts& fields);

// Runs the cycle; fields end as the window shows them (defaults written into
// Text5 and Text6, raised resistances into Text1 and Text2). With first_run
// TemperatureTest, a first calculation whose copper loss calls for the re-run
// stops after that test and the re-run follows at once: the re-run reads
// nothing the skipped steps work out, so it comes out the same, but whether
// the first calculation would have failed at a later step is left unknown
// (runs.front() then ends at step 5). Calculate itself runs all steps.
Cycle run_calculation_cycle(Model& model, FieldTexts& fields, Reach first_run = Reach::AllSteps);

// The DC search gives up (a failure at step 7) after this many passes. A
// search makes about 1000 passes per volt of loaded voltage, so the limit
// lies near 20 kV, far beyond any mains transformer, and keeps one press of
// Calculate well under a second whatever the fields hold.
inline constexpr long max_search_passes = 20'000'000;

} // namespace transformer
