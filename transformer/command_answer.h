// transformer --calculate FILE.tra: the data file read as Load reads it, one
// press of Calculate on a fresh record, and the results as the window writes
// them into its result fields. No Qt.
#pragma once

#include "common/command_answer.h"

#include <array>
#include <string>

namespace transformer {

struct ResultName {
    int field; // TextN that shows it
    const char* name; // as the command line prints it
    const char* unit;
};

// In the order the command line prints them: the window's frames top down.
inline constexpr std::array<ResultName, 16> result_names { {
    { 24, "equiv_load_resistance", "ohm" },
    { 10, "loaded_voltage", "Vrms" },
    { 11, "loaded_current", "Arms" },
    { 12, "voltage_drop", "Vrms" },
    { 13, "regulation_factor", "%" },
    { 14, "nominal_regulation", "%" },
    { 15, "leakage_inductance", "mH" },
    { 16, "copper_loss", "W" },
    { 17, "short_circuit_primary_current", "Arms" },
    { 22, "primary_current", "Arms" },
    { 25, "secondary_current", "Apeak" },
    { 23, "power", "VA" },
    { 18, "rectified_dc", "Vpeak" },
    { 19, "dc_load_current", "Apeak" },
    { 20, "ripple_voltage", "Vpp" },
    { 21, "duty_cycle", "%" },
} };

common::CommandAnswer calculate_data_file(const std::string& path);

} // namespace transformer
