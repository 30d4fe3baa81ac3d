// The fields of the main window, one row each, in the order of the screen:
// the input frame, the output frame and the DC frame, each top to bottom. A
// row holds all the program knows of its field: its objectName, caption and
// unit, the calculation step that writes it and what it writes, whether the
// user types into it, what turns it red and its name on the command line.
// The window lays out, orders and fills its fields from here; no Qt.
#pragma once

#include "transformer/model.h"

#include <array>
#include <optional>
#include <string>

namespace transformer {

// The fields by role; each value is the N of the field's objectName TextN.
enum class Field {
    PrimaryResistance = 1,
    SecondaryResistance,
    NoLoadVolts,
    RatedVolts,
    CornerFrequency,
    CornerLoad,
    RatedVa,
    LoadCurrent,
    FilterCapacitor,
    LoadedVolts,
    LoadedCurrent,
    VoltageDrop,
    Regulation,
    NominalRegulation,
    LeakageInductance,
    CopperLoss,
    ShortCircuitCurrent,
    RectifiedDc,
    DcCurrent,
    Ripple,
    DutyCycle,
    PrimaryCurrent,
    Power,
    EquivalentLoad,
    PeakCurrent,
};

inline constexpr int field_number(Field field) { return static_cast<int>(field); }

enum class Frame { Inputs, Outputs, DcConditions };

// What turns a field red; the window says the same in words.
enum class Warning { None, OverTemperature, DutyCycle };

// The step that decides a warning, and whether the calculation raised it.
inline constexpr int warning_step(Warning warning)
{
    return warning == Warning::OverTemperature ? 5 : warning == Warning::DutyCycle ? 9 : 0;
}
inline bool warning_raised(Warning warning, const Calculation& calc)
{
    return warning == Warning::OverTemperature ? calc.overheated
        : warning == Warning::DutyCycle        ? calc.duty_limited
                                               : false;
}

// What a step shows in a field, or nothing when it leaves the field alone.
using ShownText = std::optional<std::string> (*)(const Calculation&);

struct FieldRow {
    Field field;
    Frame frame;
    const char* caption_label;
    const char* caption;
    const char* unit_label; // nullptr when the row has no unit
    const char* unit;
    int step; // the calculation step that writes the field; 0 for none
    ShownText shown; // nullptr for none
    bool typed; // the user types into it; else it only shows what the program writes
    Warning warning;
    const char* result_name; // as the command line prints it; nullptr when it does not
    const char* result_unit;
};

// A number a step leaves in the record, as the window shows it ("12.04").
std::optional<std::string> shown_number(double value);
template <double Model::*value> std::optional<std::string> picture_of(const Calculation& calc)
{
    return shown_number(calc.model.*value);
}
// Ipk, left by the DC search of step 7.
std::optional<std::string> peak_current(const Calculation& calc);

inline constexpr std::array<FieldRow, 25> field_table { {
    { Field::PrimaryResistance, Frame::Inputs, "Label1", "Primary Resistance", "Label3", "Ohms", 0, nullptr,
        true, Warning::OverTemperature, nullptr, nullptr },
    { Field::SecondaryResistance, Frame::Inputs, "Label2", "Secondary Resistance", "Label4", "Ohms", 0,
        nullptr, true, Warning::OverTemperature, nullptr, nullptr },
    { Field::NoLoadVolts, Frame::Inputs, "Label5", "Secondary Volts (No Load)", "Label6", "Volts AC", 0,
        nullptr, true, Warning::None, nullptr, nullptr },
    { Field::RatedVolts, Frame::Inputs, "Label7", "Rated Voltage (Full Load)", "Label8", "Volts AC", 0,
        nullptr, true, Warning::None, nullptr, nullptr },
    { Field::RatedVa, Frame::Inputs, "Label13", "Rated VA", nullptr, nullptr, 0, nullptr, true, Warning::None,
        nullptr, nullptr },
    { Field::CornerFrequency, Frame::Inputs, "Label9", "-3dB Frequency *", "Label10", "kHz", 2,
        default_corner_frequency_text, true, Warning::None, nullptr, nullptr },
    { Field::CornerLoad, Frame::Inputs, "Label11", "-3dB Load Resistance *", "Label12", "Ohms", 2,
        default_corner_load_text, true, Warning::None, nullptr, nullptr },
    { Field::LoadCurrent, Frame::Inputs, "Label14", "Secondary Load Current", "Label15", "Amps DC", 0,
        nullptr, true, Warning::None, nullptr, nullptr },
    { Field::EquivalentLoad, Frame::Inputs, "Label47", "Equiv. Load Resistance", "Label49", "Ohms", 3,
        picture_of<&Model::equiv_load_ohms>, false, Warning::None, "equiv_load_resistance", "ohm" },
    { Field::FilterCapacitor, Frame::Inputs, "Label16", "Filter Cap Size", "Label17", "uF", 0, nullptr, true,
        Warning::None, nullptr, nullptr },

    { Field::LoadedVolts, Frame::Outputs, "Label18", "Loaded Voltage", "Label19", "Volts RMS", 4,
        picture_of<&Model::loaded_volts>, false, Warning::None, "loaded_voltage", "Vrms" },
    { Field::LoadedCurrent, Frame::Outputs, "Label20", "Loaded Current", "Label21", "Amps RMS", 4,
        picture_of<&Model::loaded_amps>, false, Warning::None, "loaded_current", "Arms" },
    { Field::VoltageDrop, Frame::Outputs, "Label22", "Voltage Drop", "Label23", "Volts RMS", 4,
        picture_of<&Model::volts_drop>, false, Warning::None, "voltage_drop", "Vrms" },
    // Step 4 shows the regulation with a resistive load; step 8 replaces it
    // in the record with the regulation behind the rectifier.
    { Field::Regulation, Frame::Outputs, "Label24", "Regulation Factor", "Label25", "% (DC)", 4,
        picture_of<&Model::regulation_pct>, false, Warning::None, "regulation_factor", "%" },
    { Field::NominalRegulation, Frame::Outputs, "Label26", "Nominal Regulation", "Label27", "%", 4,
        picture_of<&Model::nominal_reg_pct>, false, Warning::None, "nominal_regulation", "%" },
    { Field::LeakageInductance, Frame::Outputs, "Label28", "Leakage Inductance", "Label29", "mH", 4,
        picture_of<&Model::leakage_mh>, false, Warning::None, "leakage_inductance", "mH" },
    { Field::CopperLoss, Frame::Outputs, "Label30", "Copper Loss", "Label31", "Watts", 4,
        picture_of<&Model::copper_watts>, false, Warning::OverTemperature, "copper_loss", "W" },
    { Field::ShortCircuitCurrent, Frame::Outputs, "Label32", "Short Circuit Prim. Amps", "Label33",
        "Amps RMS", 5, picture_of<&Model::short_circuit_amps>, false, Warning::None,
        "short_circuit_primary_current", "Arms" },
    { Field::PrimaryCurrent, Frame::Outputs, "Label43", "Primary Current", "Label44", "Amps RMS", 6,
        picture_of<&Model::primary_amps>, false, Warning::None, "primary_current", "Arms" },
    { Field::PeakCurrent, Frame::Outputs, "Label50", "Secondary Current", "Label48", "Amps Peak", 7,
        peak_current, true, Warning::None, "secondary_current", "Apeak" },
    { Field::Power, Frame::Outputs, "Label45", "Power (at present load)", "Label46", "VA", 6,
        picture_of<&Model::load_va>, false, Warning::None, "power", "VA" },

    { Field::RectifiedDc, Frame::DcConditions, "Label34", "Rectified DC (Approx)", "Label35", "Peak Volts", 9,
        picture_of<&Model::dc_volts>, false, Warning::None, "rectified_dc", "Vpeak" },
    { Field::DcCurrent, Frame::DcConditions, "Label36", "At DC Load Current", "Label37", "Peak Amps", 9,
        picture_of<&Model::dc_amps>, false, Warning::None, "dc_load_current", "Apeak" },
    { Field::Ripple, Frame::DcConditions, "Label38", "Ripple Voltage", "Label39", "Volts P-P", 9,
        picture_of<&Model::ripple_volts>, false, Warning::None, "ripple_voltage", "Vpp" },
    { Field::DutyCycle, Frame::DcConditions, "Label40", "Duty Cycle", "Label41", "%", 9,
        picture_of<&Model::duty_pct>, false, Warning::DutyCycle, "duty_cycle", "%" },
} };

// The row of a field.
const FieldRow& field_row(Field field);

// The fields a calculation reads, Text1 to Text9: those the user types in
// the input frame. Their numbers are also their places in FieldTexts.
inline constexpr bool is_calculation_input(const FieldRow& row)
{
    return row.typed && row.frame == Frame::Inputs;
}

} // namespace transformer
