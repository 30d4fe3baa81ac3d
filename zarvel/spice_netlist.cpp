#include "zarvel/spice_netlist.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace zarvel {

namespace {

std::string digits(double value, int precision)
{
    char buffer[64];
    auto [end, error]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string shown(double value) { return digits(value, 6); }

// Text a user typed goes into a comment as one line: a line break in it
// would start a line of the netlist.
std::string comment_text(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return safe.empty() ? std::string("(empty)") : safe;
}

// The numbers of the netlist, each refused by spice_number remembered by what
// it stands for; the first one refused decides the message.
class Numbers {
public:
    std::string operator()(double value, std::string_view what)
    {
        if (auto text = spice_number(value))
            return *text;
        if (m_refused.empty())
            m_refused = std::string(what)
                + (std::isfinite(value) ? " would be " + shown(value)
                                        : std::string(" would not be a finite number"));
        return "?";
    }
    // Figures that only go into comments still have to be numbers.
    void check(bool finite, std::string_view what)
    {
        if (!finite && m_refused.empty())
            m_refused = std::string(what) + " would not be finite";
    }
    const std::string& refused() const { return m_refused; }

private:
    std::string m_refused;
};

std::string band_comment(const BandFigures& band)
{
    return "f0 " + shown(band.f0) + " Hz, gain " + shown(band.gain) + " (" + digits(band.gain_db(), 4)
        + " dB), Q " + shown(band.q) + ", -3 dB at " + shown(band.f_low) + " Hz and " + shown(band.f_high)
        + " Hz";
}

void add_filter(std::vector<std::string>& lines, Numbers& number, const MfbCircuit& c, const std::string& tag)
{
    const std::string junction = "n1_" + tag, inverting = "inv_" + tag, out = "out_" + tag;
    lines.push_back("R1_" + tag + " in " + junction + " " + number(c.r1, "R1 (ohms)"));
    lines.push_back("R2_" + tag + " " + junction + " 0 " + number(c.r2, "R2 (ohms)"));
    lines.push_back(
        "C1_" + tag + " " + junction + " " + out + " " + number(c.capacitance, "C1 and C2 (farads)"));
    lines.push_back(
        "C2_" + tag + " " + junction + " " + inverting + " " + number(c.capacitance, "C1 and C2 (farads)"));
    lines.push_back("R3_" + tag + " " + inverting + " " + out + " " + number(c.r3, "R3 (ohms)"));
}

void add_measures(std::vector<std::string>& lines, const std::string& tag, const std::string& title)
{
    const std::string out = "vm(out_" + tag + ")";
    lines.push_back("meas ac gain_" + tag + " MAX " + out);
    lines.push_back("meas ac f0_" + tag + " MAX_AT " + out);
    lines.push_back("let edge_" + tag + " = gain_" + tag + "/sqrt(2)");
    lines.push_back("meas ac flow_" + tag + " WHEN " + out + "=edge_" + tag + " RISE=1");
    lines.push_back("meas ac fhigh_" + tag + " WHEN " + out + "=edge_" + tag + " FALL=1");
    lines.push_back("let q_" + tag + " = f0_" + tag + "/(fhigh_" + tag + "-flow_" + tag + ")");
    lines.push_back(
        "echo \"" + title + ": f0 $&f0_" + tag + " Hz, gain $&gain_" + tag + ", Q $&q_" + tag + "\"");
}

} // namespace

std::optional<std::string> spice_number(double value)
{
    if (!std::isfinite(value) || std::abs(value) < std::numeric_limits<double>::min())
        return std::nullopt;
    return digits(value, 10);
}

NetlistOutcome spice_netlist(const NetlistDesign& design)
{
    const MfbCircuit& c = design.circuit;
    Numbers number;
    // The parts first, so that a message names the part before what follows from it.
    for (auto [value, what] : { std::pair { c.r1, "R1 (ohms)" }, { c.r2, "R2 (ohms)" }, { c.r3, "R3 (ohms)" },
             { c.capacitance, "C1 and C2 (farads)" }, { design.gbw, "the op-amp's GBW (Hz)" } })
        number(value, what);
    const BandFigures ideal = ideal_band(c);
    const auto limited = measure_band(c, OpAmp { design.gbw });
    const GbwNeed need = needed_gbw(c);
    number.check(ideal.finite(), "the figures of the filter (f0, gain and Q)");
    number.check(need.finite(), "the GBW needed");
    const auto& text = design.field_texts;

    std::vector<std::string> lines;
    lines.push_back("* zarvel: multiple-feedback band-pass filter, AC analysis around f0");
    lines.push_back("* Design asked for: Freq (Hz) " + comment_text(text[0]) + ", Gain "
        + comment_text(text[1]) + ", Q " + comment_text(text[2]) + ", Cap (nF) " + comment_text(text[3]));
    lines.push_back("* Parts: C1 = C2 = " + shown(c.capacitance * 1e9) + " nF, R1 " + shown(c.r1 / 1000)
        + " k, R2 " + shown(c.r2 / 1000) + " k, R3 " + shown(c.r3 / 1000) + " k");
    lines.push_back("* Ideal op-amp: " + band_comment(ideal));
    lines.push_back("* Op-amp with GBW " + shown(design.gbw)
        + " Hz: " + (limited ? band_comment(*limited) : std::string("no band found")));
    lines.push_back("* GBW needed: " + shown(need.gbw) + " Hz, from open-loop gain at f0 at least "
        + shown(loop_gain_margin) + " times the noise gain " + shown(need.noise_gain) + " (1 + 2 Q^2)");
    lines.push_back(
        "* out_ideal: op-amp as a controlled source of gain " + *spice_number(ideal_source_gain) + ".");
    lines.push_back("* out_gbw: single-pole op-amp, DC gain " + *spice_number(open_loop_dc_gain)
        + ", gain-bandwidth product " + number(design.gbw, "the op-amp's GBW (Hz)") + " Hz.");
    lines.push_back("* Run with: ngspice -b <this file>; it prints f0, gain and Q of both.");
    lines.push_back("VIN in 0 DC 0 AC 1");

    lines.push_back("* the filter with the ideal op-amp");
    add_filter(lines, number, c, "ideal");
    lines.push_back("E_ideal out_ideal 0 0 inv_ideal " + *spice_number(ideal_source_gain));

    lines.push_back("* the filter with the gain-bandwidth-limited op-amp");
    add_filter(lines, number, c, "gbw");
    lines.push_back("X_gbw 0 inv_gbw out_gbw opamp_gbw");

    // A0 / (1 + s R C) with R C = A0 / (2 pi GBW): the pole sits at GBW / A0.
    constexpr double pole_resistance = 1000;
    const double pole_capacitance = open_loop_dc_gain / (2 * std::numbers::pi * design.gbw * pole_resistance);
    lines.push_back(".subckt opamp_gbw plus minus out");
    lines.push_back("E_gain a1 0 plus minus " + *spice_number(open_loop_dc_gain));
    lines.push_back("R_pole a1 p1 " + *spice_number(pole_resistance));
    lines.push_back("C_pole p1 0 " + number(pole_capacitance, "the op-amp's pole capacitor (farads)"));
    lines.push_back("E_out out 0 p1 0 1");
    lines.push_back(".ends opamp_gbw");

    // A thousand points a decade, two decades either side of f0: the peak is
    // found to within 0.12% of its frequency.
    lines.push_back(".ac dec 1000 " + number(ideal.f0 / 100, "the start of the sweep, f0 / 100 (Hz)") + " "
        + number(ideal.f0 * 100, "the end of the sweep, f0 \u00B7 100 (Hz)"));
    lines.push_back(".control");
    lines.push_back("run");
    add_measures(lines, "ideal", "ideal op-amp");
    add_measures(lines, "gbw", "GBW-limited op-amp");
    lines.push_back("if $?batchmode");
    lines.push_back("quit");
    lines.push_back("end");
    lines.push_back("echo \"To see the response: plot vdb(out_ideal) vdb(out_gbw)\"");
    lines.push_back(".endc");
    lines.push_back(".end");

    NetlistOutcome outcome;
    if (!number.refused().empty()) {
        outcome.failure = NetlistFailure::NotANumber;
        outcome.message = "The netlist cannot be written: " + number.refused()
            + ", and SPICE needs every part, gain and frequency as a finite number other than 0.";
        return outcome;
    }
    outcome.lines = std::move(lines);
    return outcome;
}

} // namespace zarvel
