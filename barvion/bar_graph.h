// The two calculations of the bar-graph resistor calculator. They work on the
// texts of the window's four fields, step by step, reading with the strict
// number conversion and writing with the picture "###0.00": a step that
// cannot be computed stops there, and what earlier steps wrote stays. The
// window shows the failure; nothing here knows about widgets.
#pragma once

#include "common/outcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace barvion {

// The texts of the calculator's fields, named as the window names them.
struct BarFields {
    std::string text1; // reference voltage Vref, in V
    std::string text2; // LED current I, in mA
    std::string text3; // R1, in kilohms
    std::string text4; // R2, in kilohms

    bool operator==(const BarFields&) const = default;
};

enum class BarField { Text1, Text2, Text3, Text4 };

// The text of one field of fields.
std::string& field_text(BarFields& fields, BarField field);
const std::string& field_text(const BarFields& fields, BarField field);
enum class BarFailure { None, Empty, NotANumber, TooLarge, ZeroDivisor };

// Why a calculation stopped, with a message for the user and the field that
// could not be read, if one; ok() when it ran through.
struct BarOutcome : common::Outcome<BarFailure> {
    std::optional<BarField> field;
};

// From Vref (Text1) and I (Text2): R1 into Text3, then R2 into Text4 from the
// R1 as written. Gives the failure of the step that stopped it, if any.
BarOutcome calc_ideal(BarFields& fields, std::string_view decimal_separator = ".");

// From R2 (Text4) and R1 (Text3): Vref into Text1, then I into Text2 from the
// Vref as written.
BarOutcome calc_actual(BarFields& fields, std::string_view decimal_separator = ".");

// The caption of the field in the window ("LED Current (mA)").
std::string_view field_caption(BarField field);

} // namespace barvion
