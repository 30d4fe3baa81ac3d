// A bar-graph design outside the window: the four fields by the names a
// design file and the command line give them, the design file's kind, and
// the calculations the command line asks for, answered with the texts the
// window would write. No Qt.
#pragma once

#include "barvion/bar_graph.h"
#include "common/command_answer.h"
#include "common/design_file.h"

#include <array>
#include <string_view>

namespace barvion {

struct FieldName {
    BarField field;
    const char* key; // in design files and as the command-line option
    const char* unit; // as the command line prints it
};

inline constexpr std::array<FieldName, 4> field_names { {
    { BarField::Text1, "vref", "V" },
    { BarField::Text2, "current", "mA" },
    { BarField::Text3, "r1", "kohm" },
    { BarField::Text4, "r2", "kohm" },
} };

// "barvion design 1", with the four keys.
const common::DesignKind& design_kind();

// True when the options ask for a calculation (any of the four fields).
bool asks_calculation(const common::OptionTexts& options);

// --vref and --current give R1 and R2 (Calculate Ideal); --r1 and --r2 give
// the reference voltage and the LED current (Calculate Actual).
common::CommandAnswer answer_command_line(
    const common::OptionTexts& options, std::string_view decimal_separator = ".");

} // namespace barvion
