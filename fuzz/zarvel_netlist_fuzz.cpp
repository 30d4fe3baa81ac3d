// Fuzz target for zarvel's SPICE netlist. The input's first forty bytes are
// five doubles taken as they are (capacitance, R1, R2, R3 in SI units and
// the GBW in Hz), so that zeros, subnormals, infinities and NaNs all come
// in; the rest is the field text quoted in the comments. The property: a
// netlist is either refused with a reason and no lines, or every number in
// it is finite, and every line is one line.
#include "fuzz/fuzz_support.h"

#include "zarvel/spice_netlist.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// No word of a line reads as a number that is not finite ("inf", "-nan").
bool all_finite(const std::string& line)
{
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        for (char& c : word)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (word.find("inf") != std::string::npos && word.find_first_of("0123456789") == std::string::npos)
            return false;
        if (word.find("nan") != std::string::npos)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double numbers[5] = { 10e-9, 79577, 1624, 159154, 1e6 };
    std::memcpy(numbers, data, std::min(size, sizeof numbers));
    zarvel::NetlistDesign design { { numbers[0], numbers[1], numbers[2], numbers[3] }, numbers[4], {} };
    if (size > sizeof numbers) {
        std::string_view rest(reinterpret_cast<const char*>(data) + sizeof numbers, size - sizeof numbers);
        const auto texts = fuzz::split(rest, "\n", design.field_texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            design.field_texts[i] = std::string(texts[i]);
    }

    const zarvel::NetlistOutcome netlist = zarvel::spice_netlist(design);
    if (!netlist.ok()) {
        check(!netlist.message.empty() && netlist.lines.empty());
        return 0;
    }
    check(netlist.message.empty() && !netlist.lines.empty() && netlist.lines.back() == ".end");
    for (const std::string& line : netlist.lines) {
        check(line.find_first_of("\r\n") == std::string::npos);
        // The comments quote typed text, which may hold any word.
        if (line.front() != '*')
            check(all_finite(line));
    }
    for (double part : { numbers[0], numbers[1], numbers[2], numbers[3], numbers[4] })
        check(std::isfinite(part) && part != 0);
    return 0;
}
