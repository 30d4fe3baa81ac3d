// A filter design outside the window: the seven fields by the names a design
// file and the command line give them, the design file's kind, and the
// calculations the command line asks for, answered with the texts the
// window would write. No Qt.
#pragma once

#include "common/command_answer.h"
#include "common/design_file.h"

#include <array>
#include <string_view>

namespace zarvel {

struct FieldName {
    const char* key; // in design files and as the command-line option
    const char* unit; // as the command line prints it
};

// By field index (0 to 6): frequency, gain, Q, capacitance, R1, R2, R3.
inline constexpr std::array<FieldName, 7> field_names { {
    { "freq", "Hz" },
    { "gain", "ratio" },
    { "q", "ratio" },
    { "cap", "nF" },
    { "r1", "kohm" },
    { "r2", "kohm" },
    { "r3", "kohm" },
} };

// "zarvel design 1", with the seven keys.
const common::DesignKind& design_kind();

// True when the options ask for a calculation (any of the seven fields).
bool asks_calculation(const common::OptionTexts& options);

// --freq, --gain, --q and --cap give R1, R2 and R3; --cap, --r1, --r2 and
// --r3 give frequency, gain and Q. Texts are read as the window reads its
// fields, part markings included.
common::CommandAnswer answer_command_line(
    const common::OptionTexts& options, std::string_view decimal_separator = ".");

} // namespace zarvel
