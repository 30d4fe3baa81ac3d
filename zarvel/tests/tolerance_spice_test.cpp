// ngspice against the tolerance analysis and the GBW compensation: the
// exported netlist, with the same draws of the parts or with the
// compensated resistors, simulated and measured by ngspice itself.
#include "common/testing/temporary_folder.h"
#include "zarvel/gbw_compensation.h"
#include "zarvel/spice_netlist.h"
#include "zarvel/tolerance_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>

using namespace zarvel;
using common::test_support::TemporaryFolder;

namespace {

// Runs ngspice in batch mode on the lines; its output, stdout and stderr.
std::string run_ngspice(const std::vector<std::string>& lines)
{
    // Each line is ended with CR LF and written to filter.cir in a fresh temporary folder. The
    // file's path is single-quoted in the shell command.
    const TemporaryFolder folder;
    std::string netlist;
    for (const std::string& line : lines)
        netlist += line + "\r\n";
    folder.write("filter.cir", netlist);
    // 2>&1 sends ngspice's error output into the same pipe. That way the returned text, and the
    // message attached to the pclose check, both carry whatever ngspice printed.
    const std::string command = "ngspice -b '" + folder.file("filter.cir") + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // A failed popen is recorded as a test failure, but the function still returns an empty
    // string, so the caller's checks then fail for lack of output.
    EXPECT_NE(pipe, nullptr);
    if (!pipe)
        return {};
    std::string output;
    char buffer[4096];
    // The loop reads until fread returns 0. pclose then waits for ngspice to exit and gives its
    // status, which must be 0 for the test to pass.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << output;
    return output;
}

// The netlist as exported, without its own control block.
std::vector<std::string> circuit_lines(const NetlistDesign& design)
{
    // Every line from .control through .endc is dropped, along with .end, so the caller can append
    // its own control block and its own .end.
    std::vector<std::string> lines;
    bool in_control = false;
    for (const std::string& line : spice_netlist(design).lines) {
        if (line == ".control")
            in_control = true;
        else if (line == ".endc")
            in_control = false;
        else if (!in_control && line != ".end")
            lines.push_back(line);
    }
    return lines;
}

// The chosen member of each draw, in draw order, each written as a spice number with a leading
// space, ready to follow "compose name values".
std::string values_of(const std::vector<MfbParts>& draws, double MfbParts::*part)
{
    std::string values;
    for (const MfbParts& parts : draws)
        values += " " + spice_number(parts.*part).value();
    return values;
}

// Relative closeness measured against |reference|. With relative 0.02 and reference 1000, anything
// from 980 to 1020 passes. A zero reference accepts only zero itself.
bool within(double value, double reference, double relative)
{
    return std::abs(value - reference) <= relative * std::abs(reference);
}

} // namespace

// The percentiles of f0, gain and Q over the draws agree with ngspice's AC
// analysis of the exported netlist, each draw's parts altered in a loop.
TEST(ToleranceSpice, MonteCarloPercentilesAgreeWithNgspice)
{
    // The draw count and seed are fixed, so monte_carlo yields the same 200 draws on every run,
    // and exactly those draws are handed to ngspice below.
    const MfbCircuit circuit { 10e-9, 79577, 1624, 159154 };
    ToleranceSettings settings;
    settings.draws = 200;
    settings.seed = 2026;
    const MonteCarloRun run = monte_carlo(circuit, settings);
    const double f0 = ideal_band(circuit).f0;

    // The control block below alters elements named R1_ideal to C2_ideal and probes out_ideal, so
    // it relies on the exported netlist using those names.
    std::vector<std::string> lines = circuit_lines({ circuit, 1e6, {} });
    lines.push_back(".control");
    lines.push_back("compose r1s values" + values_of(run.draws, &MfbParts::r1));
    lines.push_back("compose r2s values" + values_of(run.draws, &MfbParts::r2));
    lines.push_back("compose r3s values" + values_of(run.draws, &MfbParts::r3));
    lines.push_back("compose c1s values" + values_of(run.draws, &MfbParts::c1));
    lines.push_back("compose c2s values" + values_of(run.draws, &MfbParts::c2));
    lines.push_back("let i = 0");
    lines.push_back("while i < length(r1s)");
    // Each alter reads the i-th entry of the vector named after the part in lower case, so
    // R1_ideal takes r1s[i].
    for (const char* part : { "R1", "R2", "R3", "C1", "C2" }) {
        std::string vector = part;
        vector[0] = char(std::tolower(vector[0]));
        lines.push_back(std::string("alter ") + part + "_ideal = " + vector + "s[i]");
    }
    // Each draw gets an AC sweep at 4000 points per decade from f0/2 to 2 f0, centred on the ideal
    // f0. Each draw's peak and both -3 dB points must therefore fall within an octave of it.
    lines.push_back("ac dec 4000 " + spice_number(f0 / 2).value() + " " + spice_number(f0 * 2).value());
    lines.push_back("meas ac gain MAX vm(out_ideal)");
    lines.push_back("meas ac fpeak MAX_AT vm(out_ideal)");
    // The first rising and first falling crossings of gain/sqrt(2) give flow and fhigh. q is then
    // fpeak over that bandwidth, the same definition measure uses.
    lines.push_back("let edge = gain/sqrt(2)");
    lines.push_back("meas ac flow WHEN vm(out_ideal)=edge RISE=1");
    lines.push_back("meas ac fhigh WHEN vm(out_ideal)=edge FALL=1");
    lines.push_back("let q = fpeak/(fhigh-flow)");
    lines.push_back("echo \"draw $&fpeak $&gain $&q\"");
    lines.push_back("destroy all");
    lines.push_back("let i = i + 1");
    lines.push_back("end");
    lines.push_back("quit");
    lines.push_back(".endc");
    lines.push_back(".end");
    const std::string output = run_ngspice(lines);

    std::vector<double> f0s, gains, qs;
    // This captures the three numbers of each echoed draw line. The assertion below requires one
    // line per draw, so any draw ngspice failed to report makes the counts differ.
    const std::regex draw_line("draw ([-+.0-9e]+) ([-+.0-9e]+) ([-+.0-9e]+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), draw_line);
         it != std::sregex_iterator(); ++it) {
        f0s.push_back(std::stod((*it)[1]));
        gains.push_back(std::stod((*it)[2]));
        qs.push_back(std::stod((*it)[3]));
    }
    ASSERT_EQ(f0s.size(), run.draws.size()) << output.substr(0, 4000);
    const common::Spread spice[]
        = { common::spread_of(f0s), common::spread_of(gains), common::spread_of(qs) };
    const common::Spread* ours[] = { &run.f0, &run.gain, &run.q };
    const char* names[] = { "f0", "gain", "Q" };
    // Only the spreads are compared, as the 1st, 50th and 99th percentiles of each figure within
    // 2%. The draws are not matched one by one.
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_TRUE(within(spice[k].p1, ours[k]->p1, 0.02)) << spice[k].p1 << " against " << ours[k]->p1;
        EXPECT_TRUE(within(spice[k].p50, ours[k]->p50, 0.02)) << spice[k].p50 << " against " << ours[k]->p50;
        EXPECT_TRUE(within(spice[k].p99, ours[k]->p99, 0.02)) << spice[k].p99 << " against " << ours[k]->p99;
    }
}

// The compensated resistors, exported with the op-amp they were worked out
// for, give ngspice the f0 and Q asked for.
TEST(ToleranceSpice, CompensatedDesignsMeetTheirTargetsInNgspice)
{
    struct Case {
        PartTargets targets;
        double capacitance;
        double gbw;
    };
    // The cases range over GBW from 1e5 to 3e6 Hz and capacitance from 1 nF to 100 nF, each
    // compensated before it is simulated.
    const Case cases[] = {
        { { 5000, 1, 10 }, 10e-9, 1e6 },
        { { 20000, 2, 3 }, 1e-9, 3e6 },
        { { 50000, 1, 10 }, 1e-9, 1e6 },
        { { 300, 0.5, 0.8 }, 100e-9, 1e5 },
    };
    // Here the exported netlist keeps its own control block, which prints this line. The regex
    // takes f0, gain and Q from it.
    const std::regex figures("GBW-limited op-amp: f0 ([-+.0-9e]+) Hz, gain ([-+.0-9e]+), Q ([-+.0-9e]+)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets.f0);
        const CompensationOutcome outcome = compensate_for_gbw(c.targets, c.capacitance, c.gbw);
        ASSERT_TRUE(outcome.ok()) << outcome.message;
        // The netlist is exported with the same GBW the resistors were compensated for, so ngspice
        // simulates the op-amp the compensation assumed.
        const std::string output = run_ngspice(spice_netlist({ outcome.circuit, c.gbw, {} }).lines);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(output, match, figures)) << output;
        const double f0 = std::stod(match[1]), q = std::stod(match[3]);
        // f0 must come within 1% of its target, while Q and gain get 2%.
        EXPECT_TRUE(within(f0, c.targets.f0, 0.01)) << f0;
        EXPECT_TRUE(within(q, c.targets.q, 0.02)) << q;
        EXPECT_TRUE(within(std::stod(match[2]), c.targets.gain, 0.02)) << match[2];
    }
}
