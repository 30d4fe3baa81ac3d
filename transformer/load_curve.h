// The DC supply across the loads a transformer can carry: for each DC load
// current, what Calculate shows with that current in the Secondary Load
// Current field (over-temperature re-run included), from near zero up to the
// largest current the model delivers. The Load Curve window draws it. No Qt.
#pragma once

#include "common/outcome.h"
#include "transformer/model.h"

#include <optional>
#include <stop_token>
#include <vector>

namespace transformer {

struct LoadPoint {
    double load_amps { 0 }; // the wanted DC load current
    double dc_volts { 0 };
    double dc_amps { 0 }; // the current the search reached
    double ripple_volts { 0 };
    double duty_pct { 0 };
    bool overheated { false }; // shown after the re-run with raised resistances
};

// Why there is no curve to draw.
enum class CurveFailure {
    None,
    NoLoad, // the load current in the field is not above zero
    DataError, // another input stops the calculation at the field's current
    NothingDelivered, // no current at all, down to the smallest the model tells apart
    Stopped, // the caller asked for the work to stop before it was done
};

// A curve to draw, or the failure and the note the window shows instead.
struct LoadCurve : common::Outcome<CurveFailure> {
    std::vector<LoadPoint> points; // by rising current
    // the current in the field, and its point when the model delivers it
    double field_amps { 0 };
    std::optional<LoadPoint> field_point;
    // the largest current found to be delivered, and the current above it,
    // closer than a two-hundredth of itself, found not to be (0 when none is).
    // The search starts from search_start_amps whatever the field holds, so
    // the field does not move the edge.
    double largest_amps { 0 };
    double refused_amps { 0 };
    // the first point at which Calculate finds the copper loss over the limit
    // and re-runs with raised resistances, where the curve drops; none when
    // no point runs that hot
    std::optional<double> overheat_amps;
    long search_passes { 0 }; // DC search passes spent on the whole curve
};

// Where the search for the largest current starts: it doubles from here
// until the model refuses, or halves until it delivers.
inline constexpr double search_start_amps = 1.5;

// Currents at evenly spaced steps up to the largest; each side of a step in
// which the over-temperature rule starts to apply gets a point of its own.
inline constexpr int load_curve_steps = 24;

// The curve of the transformer that one press of Calculate worked on: the
// record as it stood before the press and the field texts it read. Empty when
// the load current in the fields is not positive, when another input stops
// the calculation (a data error), or when no current at all is delivered.
// Every number in a curve is finite. A stop requested through stop ends the
// work at the next calculation and gives an empty curve (Stopped), so that a
// caller on another thread can drop a curve nobody waits for.
LoadCurve load_curve(const Model& model, const FieldTexts& fields, std::stop_token stop = {});

} // namespace transformer
