// What a transient of the supply circuit gives: the waveform vectors, the
// rule that says when the output has settled, the figures measured over the
// last two mains cycles, the table that sets them beside the model's, and
// the headroom at the low end of the mains. Arithmetic on vectors of
// doubles; the simulator that fills them is a SpiceRunner's. No Qt.
#pragma once

#include "transformer/model.h"
#include "transformer/supply_circuit.h"

#include <optional>
#include <string>
#include <vector>

namespace transformer {

// The vectors at the simulator's accepted time points, in time order.
struct SupplyWaveform {
    std::vector<double> time;
    std::vector<double> secondary_volts; // between the winding's terminals
    std::vector<double> output_volts; // across the reservoir capacitor
    std::vector<double> secondary_amps;
    std::vector<double> diode_amps; // D1's
    std::vector<double> capacitor_amps;

    void add(double t, double secondary_v, double output_v, double secondary_i, double diode_i,
        double capacitor_i);
    std::size_t size() const { return time.size(); }
    // The points from `from` on, for the plot.
    SupplyWaveform tail(double from) const;
};

// The mean of a signal over each whole mains cycle from time 0, fed one
// accepted point at a time (trapezoids between points, split at the cycle
// boundaries).
class CycleMeans {
public:
    explicit CycleMeans(double period)
        : m_period(period)
    {
    }
    void add(double t, double value);
    const std::vector<double>& means() const { return m_means; }

private:
    double m_period;
    std::optional<double> m_last_t;
    double m_last_value { 0 };
    double m_area { 0 };
    std::vector<double> m_means;
};

// The run has settled after the given count of whole cycles once the mean of
// the last cycle differs from the one before by less than `share` of it, and
// at least min_cycles have run; no value while it has not.
inline constexpr double settle_share = 0.001;
inline constexpr int settle_min_cycles = 4;
std::optional<int> settled_cycles(
    const std::vector<double>& means, double share = settle_share, int min_cycles = settle_min_cycles);

// The figures of the table, as the simulation gives them.
struct SupplyFigures {
    double dc_peak { 0 };
    double dc_mean { 0 };
    double ripple_pp { 0 };
    double trough { 0 };
    double conduction_ms { 0 }; // one diode pair per half cycle
    double secondary_peak { 0 };
    double secondary_rms { 0 };
    double capacitor_rms { 0 };
    double diode_peak { 0 };
    double diode_mean { 0 };
    double va_used { 0 };
};

// The figures over [from, to], with the samples at both ends interpolated.
// The conduction time is that of the first pulse of D1 to start after
// `from`, as the netlist's .meas lines take it.
SupplyFigures measure_supply(
    const SupplyWaveform& wave, const SupplyCircuit& circuit, double from, double to);

// One row of the table: the model's figure (none where it has no such
// figure, with the reason), the simulation's, and how far the simulation
// lies from the model in %.
struct FigureRow {
    std::string caption;
    std::string unit;
    std::optional<double> model;
    std::string model_note; // shown in the model's cell when it has no figure
    double simulated { 0 };
    std::optional<double> difference_pct;
};

std::vector<FigureRow> compare_figures(const Model& model, const SupplyFigures& figures);

// The headroom check: the trough at the low end of the mains against the
// least input voltage the circuit after the capacitor needs.
struct Headroom {
    double trough { 0 };
    double needed { 0 };
    double margin { 0 }; // trough - needed
    bool enough { false };
    double tolerance_pct { 0 }; // how far below nominal the mains was
};
Headroom check_headroom(double trough, double needed_volts, double tolerance_pct);
std::string headroom_text(const Headroom& headroom);

} // namespace transformer
