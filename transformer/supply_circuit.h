// The supply behind the transformer as a circuit for a transient simulation:
// the open-circuit secondary as a sine source, the winding resistance and the
// leakage inductance the model derives, a bridge of four diodes, the
// reservoir capacitor and the DC load. It builds the circuit from the model's
// record and writes it as SPICE netlist text; running it is left to a
// SpiceRunner. No Qt.
#pragma once

#include "common/outcome.h"
#include "transformer/model.h"

#include <string>

namespace transformer {

enum class SupplyLoadKind { ConstantCurrent, Resistor };

// What the user chooses beside the model's figures.
struct SupplyOptions {
    // the junction drop of one diode at the model's peak current; the
    // model's 0.03 ohm lies in series with it
    double diode_volts { 0.8 };
    SupplyLoadKind load_kind { SupplyLoadKind::ConstantCurrent };
    // the mains as a share of its nominal voltage: 0.9 at the low end of a
    // ±10% tolerance
    double mains_share { 1.0 };
};

// A junction diode with a series resistance, in SPICE's terms. The
// saturation current is chosen so that the junction drops junction_volts
// at reference_amps; with an emission coefficient of 1 the drop moves by
// only 60 mV for each tenfold change of current, so over the currents that
// flow the diode stays close to the model's fixed drop plus 0.03 ohm.
struct DiodeModel {
    double junction_volts { 0.8 };
    double reference_amps { 0 };
    double saturation_amps { 0 }; // IS
    double emission { 1 }; // N
    double series_ohms { 0.03 }; // RS
    // CJO: the order of a 3 A rectifier's; it also lets the simulator
    // follow the bridge's switching without its time step collapsing
    double junction_farads { 100e-12 };
};

// The thermal voltage kT/q at the simulator's default 27 °C.
inline constexpr double thermal_volts = 1.380649e-23 * 300.15 / 1.602176634e-19;

DiodeModel rectifier_diode(double junction_volts, double reference_amps);

// One line for the window: which diode model the circuit uses.
std::string describe_diode(const DiodeModel& diode);
// One line for the window: the snubber beside the transformer's own parts.
std::string describe_snubber(double farads, double ohms);

struct SupplyCircuit {
    double source_rms_volts { 0 }; // open-circuit secondary at this mains
    double mains_hz { 0 };
    double series_ohms { 0 }; // both windings referred to the secondary
    double leakage_henries { 0 };
    double capacitor_farads { 0 };
    // the capacitor starts at the model's DC voltage, so that the run
    // settles in a few cycles instead of charging from nothing
    double initial_volts { 0 };
    SupplyLoadKind load_kind { SupplyLoadKind::ConstantCurrent };
    double load_amps { 0 }; // the current asked for
    double load_ohms { 0 }; // the resistor that draws it at the model's DC voltage
    DiodeModel diode;
    // An RC snubber across the winding: the leakage inductance and the
    // diodes' capacitance ring at near a megahertz each time the diodes turn
    // off, which would take the simulator tens of thousands of steps a
    // cycle. A resistor equal to sqrt(L / C) damps the ring; 10 nF passes
    // well under a milliampere at the mains frequency.
    double snubber_farads { 10e-9 };
    double snubber_ohms { 0 };
    double mains_share { 1.0 };
    // inputs named in the netlist's comments
    double nominal_rms_volts { 0 };
    double mains_volts { 0 };
    double rated_va { 0 };

    double period() const { return 1 / mains_hz; }
    // A diode conducts while its current exceeds this: 1% of the DC load.
    double conduction_amps() const { return load_amps / 100; }
};

enum class SupplyFailure {
    None,
    NotCalculated, // the model has no DC result to build from
    NoLoad,
    NoCapacitance,
    NoDiodeDrop, // the diode drop is not a usable number
    BadSetting, // the mains tolerance or the least input voltage is not usable
    Cancelled,
    NoConvergence, // the simulator gave up
    NotSettled, // the output still moved at the limit of simulated time
    Simulator, // the simulator refused the circuit or could not run
};

struct SupplyCircuitOutcome : common::Outcome<SupplyFailure> {
    SupplyCircuit circuit;
};

// The circuit from the record a Calculate left: Vs, Rw = Rp/N² + Rs, L, C,
// the wanted current, and the model's peak current for the diode.
SupplyCircuitOutcome supply_circuit(const Model& model, const SupplyOptions& options);

// The settings of one transient: a time step of a 200th of a mains cycle,
// used as the largest step too, so that runs of different lengths take the
// same steps over the cycles they share.
inline constexpr int steps_per_cycle = 200;

// The netlist text of the circuit, run to stop_seconds, with .meas lines that
// print the figures of the last two mains cycles and comments that give the
// inputs. Every value in it is formatted from a number.
std::string supply_netlist(const SupplyCircuit& circuit, double stop_seconds);

// The names the netlist gives the nodes and sense sources whose vectors the
// figures read.
namespace supply_nodes {
inline constexpr const char* secondary_a = "sec_a";
inline constexpr const char* secondary_b = "sec_b";
inline constexpr const char* output = "out";
inline constexpr const char* secondary_sense = "vsec"; // the winding's current
inline constexpr const char* diode_sense = "vdiode"; // the current of D1
inline constexpr const char* capacitor_sense = "vcap";
} // namespace supply_nodes

// A number as SPICE reads it, whatever the locale: nine significant digits.
std::string spice_number(double value);
// A number with a fixed count of decimals and a "." whatever the locale.
std::string fixed_text(double value, int decimals);

} // namespace transformer
