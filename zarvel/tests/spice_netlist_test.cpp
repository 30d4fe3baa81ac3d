#include "zarvel/spice_netlist.h"

#include "common/testing/temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

using namespace zarvel;
using common::test_support::TemporaryFolder;

namespace {

MfbCircuit worked_circuit() { return { 10e-9, 79577, 1624, 159154 }; }

NetlistDesign worked_design(double gbw = 1e6)
{
    return { worked_circuit(), gbw, { "1000", "1", "5", "10", "79.577", "1.624", "159.154" } };
}

std::vector<std::string> split(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The element lines, by name: nodes and value.
std::map<std::string, std::vector<std::string>> elements(const std::vector<std::string>& lines)
{
    std::map<std::string, std::vector<std::string>> found;
    bool in_control = false;
    for (const std::string& line : lines) {
        if (line == ".control")
            in_control = true;
        if (line == ".endc")
            in_control = false;
        if (in_control || line.empty() || line[0] == '*' || line[0] == '.')
            continue;
        auto words = split(line);
        found[words[0]] = { words.begin() + 1, words.end() };
    }
    return found;
}

} // namespace

TEST(SpiceNetlist, NumbersHaveNoScaleLetters)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        { 79577, "79577" },
        { 1e-8, "1e-08" },
        { 1e6, "1000000" },
        { 1.5915494309189535e-5, "1.591549431e-05" },
        { 0.5, "0.5" },
        { 1234567890123, "1.23456789e+12" },
        { 2.2e-12, "2.2e-12" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(spice_number(c.value), c.text);
}

TEST(SpiceNetlist, NumbersThatAreNoPartAreRefused)
{
    for (double value : { 0.0, -0.0, 1e-320, HUGE_VAL, -HUGE_VAL, double(NAN) })
        EXPECT_EQ(spice_number(value), std::nullopt) << value;
}

// A part or a figure that is no finite number above 0 writes no netlist at
// all, and the message names it.
TEST(SpiceNetlist, ADesignWithAnUnwritableNumberGivesAReasonAndNoLines)
{
    struct Case {
        const char* what;
        MfbCircuit circuit;
        double gbw;
        const char* message;
    };
    const Case cases[] = {
        { "R1 of 1e306 k", { 10e-9, 1e306 * 1000, 1624, 159154 }, 1e6,
            "The netlist cannot be written: R1 (ohms) would not be a finite number, and SPICE needs every part, gain and frequency as a finite number other than 0." },
        { "Cap of 1e-320 nF", { 1e-320 * 1e-9, 79577, 1624, 159154 }, 1e6,
            "The netlist cannot be written: C1 and C2 (farads) would be 0, and SPICE needs every part, gain and frequency as a finite number other than 0." },
        { "subnormal capacitance", { 1e-320, 79577, 1624, 159154 }, 1e6,
            "The netlist cannot be written: C1 and C2 (farads) would be 9.99989e-321, and SPICE needs every part, gain and frequency as a finite number other than 0." },
        { "GBW of 1e-320", worked_circuit(), 1e-320,
            "The netlist cannot be written: the op-amp's GBW (Hz) would be 9.99989e-321, and SPICE needs every part, gain and frequency as a finite number other than 0." },
        { "f0 beyond a double", { 1e-307, 1e-3, 1e-3, 1e-3 }, 1e6,
            "The netlist cannot be written: the figures of the filter (f0, gain and Q) would not be finite, and SPICE needs every part, gain and frequency as a finite number other than 0." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NetlistOutcome outcome = spice_netlist({ c.circuit, c.gbw, {} });
        EXPECT_EQ(outcome.failure, NetlistFailure::NotANumber);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_TRUE(outcome.lines.empty());
    }
}

TEST(SpiceNetlist, BothCopiesAreTheCircuitOfTheFields)
{
    const auto lines = spice_netlist(worked_design()).lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()[0], '*') << "the first line is the title";
    EXPECT_EQ(lines.back(), ".end");
    auto parts = elements(lines);
    using Nodes = std::vector<std::string>;
    EXPECT_EQ(parts["VIN"], (Nodes { "in", "0", "DC", "0", "AC", "1" }));
    for (std::string tag : { "ideal", "gbw" }) {
        SCOPED_TRACE(tag);
        const std::string n1 = "n1_" + tag, inv = "inv_" + tag, out = "out_" + tag;
        EXPECT_EQ(parts["R1_" + tag], (Nodes { "in", n1, "79577" }));
        EXPECT_EQ(parts["R2_" + tag], (Nodes { n1, "0", "1624" }));
        EXPECT_EQ(parts["C1_" + tag], (Nodes { n1, out, "1e-08" }));
        EXPECT_EQ(parts["C2_" + tag], (Nodes { n1, inv, "1e-08" }));
        EXPECT_EQ(parts["R3_" + tag], (Nodes { inv, out, "159154" }));
    }
    // Vout = gain (0 - Vinv): the op-amp inverts.
    EXPECT_EQ(parts["E_ideal"], (Nodes { "out_ideal", "0", "0", "inv_ideal", "100000000" }));
    EXPECT_EQ(parts["X_gbw"], (Nodes { "0", "inv_gbw", "out_gbw", "opamp_gbw" }));
    // Inside the subcircuit, the pole at GBW / A0 = 10 Hz: R C = 1 / (2 pi 10).
    EXPECT_EQ(parts["E_gain"], (Nodes { "a1", "0", "plus", "minus", "100000" }));
    const double rc = std::stod(parts["R_pole"][2]) * std::stod(parts["C_pole"][2]);
    EXPECT_NEAR(rc, 1 / (2 * M_PI * 10), 1e-12);

    const auto ac = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with(".ac "); });
    ASSERT_NE(ac, lines.end());
    auto sweep = split(*ac);
    ASSERT_EQ(sweep.size(), 5u);
    EXPECT_EQ(sweep[1], "dec");
    const double f0 = ideal_band(worked_circuit()).f0;
    EXPECT_NEAR(std::stod(sweep[3]), f0 / 100, 1e-6);
    EXPECT_NEAR(std::stod(sweep[4]), f0 * 100, 1e-3);
}

TEST(SpiceNetlist, CommentsCarryTheDesignOnOneLineEach)
{
    NetlistDesign design = worked_design(3e6);
    design.field_texts[0] = "1000\n.end\nR9 in 0 1";
    const auto lines = spice_netlist(design).lines;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find('\r'), std::string::npos);
    }
    EXPECT_EQ(elements(lines).count("R9"), 0u) << "typed text never becomes a line of the netlist";
    auto has = [&](const std::string& text) {
        return std::any_of(
            lines.begin(), lines.end(), [&](auto& l) { return l[0] == '*' && l.find(text) != l.npos; });
    };
    EXPECT_TRUE(has("Freq (Hz) 1000 .end R9 in 0 1, Gain 1, Q 5, Cap (nF) 10"));
    EXPECT_TRUE(has("C1 = C2 = 10 nF, R1 79.577 k, R2 1.624 k, R3 159.154 k"));
    EXPECT_TRUE(has("Ideal op-amp: f0 1000.01 Hz, gain 1 (0 dB), Q 5"));
    EXPECT_TRUE(has("GBW 3e+06 Hz"));
}

// ngspice runs the netlist as it is written, with its CR LF line ends, and
// measures what the engine computes.
TEST(SpiceNetlist, NgspiceMeasuresTheComputedBand)
{
    struct Case {
        const char* what;
        MfbCircuit circuit;
        double gbw;
    };
    const Case cases[] = {
        { "1 kHz, G 1, Q 5", worked_circuit(), 1e6 },
        { "1 kHz, G 10, Q 5, slow op-amp", { 10e-9, 7957, 1989, 159154 }, 3e5 },
        { "100 Hz, G 0.5, Q 0.7", { 100e-9, 22282, 23210, 22282 }, 1e6 },
        { "10 kHz, G 2, Q 10", { 1e-9, 79577, 805, 318309 }, 1e7 },
    };
    const TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string netlist;
        for (const std::string& line : spice_netlist({ c.circuit, c.gbw, {} }).lines)
            netlist += line + "\r\n";
        folder.write("filter.cir", netlist);
        const std::string command = "ngspice -b '" + folder.file("filter.cir") + "' 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << output;

        const std::regex figures(": f0 ([-+.0-9e]+) Hz, gain ([-+.0-9e]+), Q ([-+.0-9e]+)");
        std::map<std::string, std::array<double, 3>> measured;
        for (std::string title : { "ideal op-amp", "GBW-limited op-amp" }) {
            std::smatch match;
            const std::string line_start = title + ": f0";
            auto at = output.find(line_start);
            ASSERT_NE(at, std::string::npos) << output;
            std::string line = output.substr(at, output.find('\n', at) - at);
            ASSERT_TRUE(std::regex_search(line, match, figures)) << line;
            measured[title] = { std::stod(match[1]), std::stod(match[2]), std::stod(match[3]) };
        }
        const BandFigures ideal = ideal_band(c.circuit);
        const auto limited = measure_band(c.circuit, OpAmp { c.gbw });
        ASSERT_TRUE(limited.has_value());
        auto within
            = [](double spice, double ours) { return std::abs(spice - ours) <= 0.005 * std::abs(ours); };
        const auto& a = measured["ideal op-amp"];
        EXPECT_TRUE(within(a[0], ideal.f0)) << a[0] << " against " << ideal.f0;
        EXPECT_TRUE(within(a[1], ideal.gain)) << a[1] << " against " << ideal.gain;
        EXPECT_TRUE(within(a[2], ideal.q)) << a[2] << " against " << ideal.q;
        const auto& b = measured["GBW-limited op-amp"];
        EXPECT_TRUE(within(b[0], limited->f0)) << b[0] << " against " << limited->f0;
        EXPECT_TRUE(within(b[1], limited->gain)) << b[1] << " against " << limited->gain;
        EXPECT_TRUE(within(b[2], limited->q)) << b[2] << " against " << limited->q;
    }
}
