// Fuzz target for zarvel's frequency response. The input is the texts of the
// fields, one a line: capacitance (nF), R1, R2 and R3 (kilo-ohms) and the
// op-amp's GBW (Hz); a first byte ',' reads them with a decimal comma. The
// property: whatever the fields read as a circuit gives only finite figures,
// finite points along the sweep, and a measured band that is finite or none.
#include "fuzz/fuzz_support.h"

#include "zarvel/filter_response.h"
#include "zarvel/parts.h"

#include <cmath>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view separator = ".";
    if (!input.empty() && input.front() == ',') {
        separator = ",";
        input.remove_prefix(1);
    }
    const auto texts = fuzz::split(input, "\n", 5);
    const zarvel::CircuitOutcome read
        = zarvel::read_circuit({ texts[0], texts[1], texts[2], texts[3] }, separator);
    const zarvel::GbwOutcome gbw = zarvel::read_gbw(texts[4], separator);
    check(read.ok() == read.message.empty() && gbw.ok() == gbw.message.empty());
    if (!read.ok() || !gbw.ok())
        return 0;

    const zarvel::MfbCircuit& circuit = read.circuit;
    const zarvel::BandFigures ideal = zarvel::ideal_band(circuit);
    check(ideal.finite());
    check(zarvel::needed_gbw(circuit).finite());
    for (zarvel::OpAmp op_amp : { zarvel::OpAmp {}, zarvel::OpAmp { gbw.gbw } }) {
        const auto sweep = zarvel::frequency_response(circuit, op_amp, ideal.f0 / 100, ideal.f0 * 100, 41);
        check(sweep.size() == 41);
        for (const zarvel::ResponsePoint& point : sweep)
            check(std::isfinite(point.frequency) && point.frequency > 0 && std::isfinite(point.gain_db)
                && std::isfinite(point.phase_degrees));
        if (auto band = zarvel::measure_band(circuit, op_amp))
            check(band->finite() && band->f_low < band->f0 && band->f0 < band->f_high);
    }
    return 0;
}
