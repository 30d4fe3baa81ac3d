/*
 * Turns the sampled waveforms of a supply transient into the supply's figures. SupplyWaveform
 * keeps six parallel vectors in time order. CycleMeans folds each new output sample into one mean
 * per whole cycle, and settled_cycles judges those means. measure_supply cuts each signal to a
 * window with span, whose interpolated ends make the trapezoid mean and RMS cover exactly that
 * window. compare_figures sets the figures beside the model's, and check_headroom compares a
 * trough with the voltage needed.
 */
#include "transformer/supply_figures.h"

#include <algorithm>
#include <cmath>

namespace transformer {

// Each vector gets one value per call, so one index addresses the same sample in all six.
void SupplyWaveform::add(
    double t, double secondary_v, double output_v, double secondary_i, double diode_i, double capacitor_i)
{
    time.push_back(t);
    secondary_volts.push_back(secondary_v);
    output_volts.push_back(output_v);
    secondary_amps.push_back(secondary_i);
    diode_amps.push_back(diode_i);
    capacitor_amps.push_back(capacitor_i);
}

SupplyWaveform SupplyWaveform::tail(double from) const
{
    SupplyWaveform out;
    // lower_bound needs time in ascending order. The copy starts at the first point at or after
    // from, and is empty when from lies past the last point.
    auto first = std::lower_bound(time.begin(), time.end(), from) - time.begin();
    for (auto i = static_cast<std::size_t>(first); i < time.size(); ++i)
        out.add(time[i], secondary_volts[i], output_volts[i], secondary_amps[i], diode_amps[i],
            capacitor_amps[i]);
    return out;
}

void CycleMeans::add(double t, double value)
{
    // The first point only sets the start. A later point whose time is not past the stored one
    // replaces the stored value but keeps the stored time, so no area of zero or negative width is
    // added.
    if (!m_last_t || t <= *m_last_t) {
        if (!m_last_t)
            m_last_t = t;
        m_last_value = value;
        return;
    }
    // Split the trapezoid at every cycle boundary it crosses.
    double t0 = *m_last_t;
    double v0 = m_last_value;
    // One step may cross several boundaries, and each pass closes one cycle. Example with a 0.02 s
    // period, no means yet, last point (0.018, 10) and new point (0.022, 12): the boundary is 0.02
    // and the value there is 11. The first cycle gains 0.002 × 21 / 2 = 0.021 and its mean is
    // pushed. The next boundary, 0.04, lies past t, so 0.002 × 23 / 2 = 0.023 starts the second
    // cycle.
    for (;;) {
        const double boundary = (static_cast<double>(m_means.size()) + 1) * m_period;
        if (t < boundary) {
            m_area += (t - t0) * (v0 + value) / 2;
            break;
        }
        const double at_boundary = v0 + (value - v0) * (boundary - t0) / (t - t0);
        m_area += (boundary - t0) * (v0 + at_boundary) / 2;
        m_means.push_back(m_area / m_period);
        m_area = 0;
        t0 = boundary;
        v0 = at_boundary;
    }
    m_last_t = t;
    m_last_value = value;
}

std::optional<int> settled_cycles(const std::vector<double>& means, double share, int min_cycles)
{
    const int count = static_cast<int>(means.size());
    // Fewer means than min_cycles, or fewer than two, give no value.
    if (count < std::max(min_cycles, 2))
        return std::nullopt;
    const double last = means[count - 1];
    const double before = means[count - 2];
    // Example with share 0.001: means 10.000 then 10.005 differ by 0.005, which is under 0.010005,
    // so the count is returned. A last mean of zero never counts as settled, as no difference is
    // below zero.
    if (std::abs(last - before) < share * std::abs(last))
        return count;
    return std::nullopt;
}

namespace {

// One signal over [from, to]: the points inside with the values at both ends
// interpolated.
struct Span {
    std::vector<double> t;
    std::vector<double> y;
};

double value_at(const std::vector<double>& t, const std::vector<double>& y, double at)
{
    // t must be sorted and non-empty. Outside its range the end value is held.
    auto upper = std::lower_bound(t.begin(), t.end(), at);
    if (upper == t.begin())
        return y.front();
    if (upper == t.end())
        return y.back();
    const auto i = static_cast<std::size_t>(upper - t.begin());
    // Two points at the same time: the later one is taken, which also avoids dividing by zero.
    if (t[i] == t[i - 1])
        return y[i];
    return y[i - 1] + (y[i] - y[i - 1]) * (at - t[i - 1]) / (t[i] - t[i - 1]);
}

Span span(const std::vector<double>& t, const std::vector<double>& y, double from, double to)
{
    Span s;
    // The window's own ends head and close the span, so the division in mean and rms is by exactly
    // to - from.
    s.t.push_back(from);
    s.y.push_back(value_at(t, y, from));
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] > from && t[i] < to) {
            s.t.push_back(t[i]);
            s.y.push_back(y[i]);
        }
    s.t.push_back(to);
    s.y.push_back(value_at(t, y, to));
    return s;
}

double mean(const Span& s)
{
    double area = 0;
    for (std::size_t i = 1; i < s.t.size(); ++i)
        area += (s.t[i] - s.t[i - 1]) * (s.y[i] + s.y[i - 1]) / 2;
    return area / (s.t.back() - s.t.front());
}

double rms(const Span& s)
{
    double area = 0;
    for (std::size_t i = 1; i < s.t.size(); ++i)
        area += (s.t[i] - s.t[i - 1]) * (s.y[i] * s.y[i] + s.y[i - 1] * s.y[i - 1]) / 2;
    return std::sqrt(area / (s.t.back() - s.t.front()));
}

double largest(const Span& s) { return *std::max_element(s.y.begin(), s.y.end()); }

double smallest(const Span& s) { return *std::min_element(s.y.begin(), s.y.end()); }

// The time the signal first rises through the level after the span's start,
// and the time it next falls through it.
double first_pulse_length(const Span& s, double level)
{
    std::optional<double> start;
    for (std::size_t i = 1; i < s.t.size(); ++i) {
        const double a = s.y[i - 1] - level;
        const double b = s.y[i] - level;
        // a / (a - b) is the fraction of the step at which y reaches the level. With a = -0.2 and
        // b = 0.2 it is 0.5, the middle of the step.
        const auto crossing = [&] { return s.t[i - 1] + (s.t[i] - s.t[i - 1]) * a / (a - b); };
        if (!start) {
            // A rise counts from strictly below to at or above the level; after it, only a fall
            // from strictly above to at or below ends the pulse.
            if (a < 0 && b >= 0)
                start = crossing();
        } else if (a > 0 && b <= 0) {
            return crossing() - *start;
        }
    }
    // A span with no pulse that both starts and ends inside it gives 0.
    return 0;
}

} // namespace

SupplyFigures measure_supply(const SupplyWaveform& wave, const SupplyCircuit& circuit, double from, double to)
{
    SupplyFigures f;
    // Fewer than two samples, or a window of no width, give the all-zero figures.
    if (wave.size() < 2 || to <= from)
        return f;
    const Span out = span(wave.time, wave.output_volts, from, to);
    const Span winding = span(wave.time, wave.secondary_amps, from, to);
    const Span diode = span(wave.time, wave.diode_amps, from, to);
    const Span cap = span(wave.time, wave.capacitor_amps, from, to);
    f.dc_peak = largest(out);
    f.dc_mean = mean(out);
    f.trough = smallest(out);
    f.ripple_pp = f.dc_peak - f.trough;
    f.conduction_ms = first_pulse_length(diode, circuit.conduction_amps()) * 1000;
    f.secondary_peak = largest(winding);
    f.secondary_rms = rms(winding);
    f.capacitor_rms = rms(cap);
    f.diode_peak = largest(diode);
    f.diode_mean = mean(diode);
    // The RMS winding current times the source's RMS volts.
    f.va_used = f.secondary_rms * circuit.source_rms_volts;
    return f;
}

std::vector<FigureRow> compare_figures(const Model& model, const SupplyFigures& f)
{
    // A fixed 3.6 times the model's DC current is the model figure for both the secondary and the
    // diode peak.
    const double model_peak_amps = 3.6 * model.dc_amps;
    const std::string none = "no such figure";
    std::vector<FigureRow> rows {
        { "DC volts, peak", "V", model.dc_volts, {}, f.dc_peak, {} },
        { "DC volts, mean", "V", {}, none, f.dc_mean, {} },
        { "Ripple, peak to peak", "V", model.ripple_volts, {}, f.ripple_pp, {} },
        { "Ripple trough", "V", {}, none, f.trough, {} },
        { "Conduction per half cycle", "ms", {},
            "none: its duty cycle (" + fixed_text(model.duty_pct, 2) + " %) is a thermal rating",
            f.conduction_ms, {} },
        { "Secondary current, peak", "A", model_peak_amps, {}, f.secondary_peak, {} },
        { "Secondary current, RMS", "A", model.loaded_amps, {}, f.secondary_rms, {} },
        { "Capacitor current, RMS", "A", {}, none, f.capacitor_rms, {} },
        { "Diode current, peak", "A", model_peak_amps, {}, f.diode_peak, {} },
        { "Diode current, average", "A", {}, none, f.diode_mean, {} },
        { "VA used (rated " + fixed_text(model.rated_va, 0) + " VA)", "VA", model.load_va, {}, f.va_used,
            {} },
    };
    // The difference is relative to |model|. Rows whose model figure is absent, zero or not finite
    // keep no difference. Example: model 12 V and simulation 12.3 V give +2.5 %.
    for (FigureRow& row : rows)
        if (row.model && *row.model != 0 && std::isfinite(*row.model))
            row.difference_pct = 100 * (row.simulated - *row.model) / std::abs(*row.model);
    return rows;
}

Headroom check_headroom(double trough, double needed_volts, double tolerance_pct)
{
    Headroom h;
    h.tolerance_pct = tolerance_pct;
    h.trough = trough;
    h.needed = needed_volts;
    h.margin = trough - needed_volts;
    // A margin of exactly zero counts as not enough.
    h.enough = h.margin > 0;
    return h;
}

std::string headroom_text(const Headroom& h)
{
    std::string text = "At the low end of the mains (-" + fixed_text(h.tolerance_pct, 1)
        + " %) the trough is " + fixed_text(h.trough, 2) + " V: ";
    if (h.enough)
        return text + fixed_text(h.margin, 2) + " V above the " + fixed_text(h.needed, 2)
            + " V the circuit after the capacitor needs.";
    // The shortfall is written as a positive number of volts.
    return text + "NOT enough, " + fixed_text(h.needed - h.trough, 2) + " V below the "
        + fixed_text(h.needed, 2) + " V the circuit after the capacitor needs.";
}

} // namespace transformer
