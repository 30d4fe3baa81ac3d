// How far real parts move the reference voltage and LED current: the two
// resistors within their tolerance, and the chip's internal reference and
// adjust current anywhere within the spread its data sheet gives. The least
// and greatest over every corner, and seeded Monte Carlo draws. Numbers only.
#pragma once

#include "common/tolerance.h"

#include <cstdint>

namespace barvion {

struct BarToleranceSettings {
    double resistor_tolerance { 0.01 }; // a fraction: 0.01 is 1%
    common::Interval reference { 1.2, 1.3 }; // V, nominally 1.25
    common::Interval adjust_current { 0.06, 0.1 }; // mA, nominally 0.08
    int draws { 1000 };
    std::uint64_t seed { 1 };
};

struct BarFigures {
    double vref { 0 }; // V
    double current { 0 }; // mA
};

// The formulas of calc_actual with the chip's own reference and adjust
// current (kilo-ohms, V, mA): Vref = Vr (1 + R2 / R1) + Iadj R2 and
// I = 10 Vr / R1 + Vref / 2.2; Vr 1.25 and Iadj 0.08 give calc_actual's.
BarFigures bar_figures(double r1, double r2, double reference, double adjust_current);

struct BarWorstCase {
    BarFigures least;
    BarFigures greatest;
    size_t corners { 0 };
};
BarWorstCase bar_worst_case(double r1, double r2, const BarToleranceSettings& settings);

struct BarMonteCarlo {
    common::Spread vref;
    common::Spread current;
};
BarMonteCarlo bar_monte_carlo(double r1, double r2, const BarToleranceSettings& settings);

} // namespace barvion
