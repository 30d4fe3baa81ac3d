#include "barvion/bar_graph.h"

#include "common/number_text.h"

#include <cmath>

namespace barvion {

namespace {

std::string quoted(std::string_view text)
{
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

// What the user typed, in quotes; a long paste is shown by its first twenty
// characters (never half of one), so that the message stays readable.
std::string quoted_input(std::string_view text)
{
    constexpr size_t shown = 20;
    size_t characters = 0, end = 0;
    for (; end < text.size(); ++end) {
        bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts_character && characters++ == shown)
            break;
    }
    if (end == text.size())
        return quoted(text);
    return quoted(std::string(text.substr(0, end)) + "\u2026");
}

BarOutcome failed(BarFailure failure, std::optional<BarField> field, std::string message)
{
    BarOutcome outcome;
    outcome.failure = failure;
    outcome.field = field;
    outcome.message = std::move(message);
    return outcome;
}

// Reads one field strictly into value, or says why it cannot.
BarOutcome read(BarFields& fields, BarField field, std::string_view separator, double& value)
{
    const std::string& text = field_text(fields, field);
    std::string caption = quoted(field_caption(field));
    auto number = common::strict_number(text, separator);
    if (!number) {
        if (text.find_first_not_of(" \t") == std::string::npos)
            return failed(BarFailure::Empty, field, "Please enter a number in " + caption + ".");
        return failed(BarFailure::NotANumber, field,
            quoted_input(text) + " in " + caption + " is not a number. Write numbers like 1"
                + std::string(separator) + "25.");
    }
    if (!std::isfinite(*number))
        return failed(BarFailure::TooLarge, field, quoted_input(text) + " in " + caption + " is too large.");
    value = *number;
    return {};
}

// Writes a result with "###0.00". Values near the limits of a double can
// overflow a product or a quotient; such a result is not written.
BarOutcome write(
    BarFields& fields, BarField field, double value, std::string_view separator, std::string_view quantity)
{
    if (!std::isfinite(value))
        return failed(BarFailure::TooLarge, std::nullopt,
            std::string(quantity) + " is too large to be worked out from these values.");
    field_text(fields, field) = common::picture_text(value, separator);
    return {};
}

BarOutcome zero_divisor(std::string message)
{
    return failed(BarFailure::ZeroDivisor, std::nullopt, std::move(message));
}

} // namespace

std::string& field_text(BarFields& fields, BarField field)
{
    switch (field) {
    case BarField::Text1:
        return fields.text1;
    case BarField::Text2:
        return fields.text2;
    case BarField::Text3:
        return fields.text3;
    case BarField::Text4:
        break;
    }
    return fields.text4;
}

const std::string& field_text(const BarFields& fields, BarField field)
{
    return field_text(const_cast<BarFields&>(fields), field);
}

std::string_view field_caption(BarField field)
{
    switch (field) {
    case BarField::Text1:
        return "Vref (1.25V - Vcc)";
    case BarField::Text2:
        return "LED Current (mA)";
    case BarField::Text3:
        return "R1";
    case BarField::Text4:
        break;
    }
    return "R2";
}

BarOutcome calc_ideal(BarFields& fields, std::string_view separator)
{
    double current = 0, vref = 0;
    if (auto outcome = read(fields, BarField::Text2, separator, current); !outcome.ok())
        return outcome;
    if (auto outcome = read(fields, BarField::Text1, separator, vref); !outcome.ok())
        return outcome;
    double divisor = current - vref / 2.2;
    if (divisor == 0)
        return zero_divisor(
            "The LED current equals Vref / 2.2, so R1 cannot be worked out (it would divide by zero). Change the LED current or the reference voltage.");
    if (auto outcome = write(fields, BarField::Text3, 12.5 / divisor, separator, "R1"); !outcome.ok())
        return outcome;

    // R2 comes from R1 as shown, with two decimals, not from the exact value.
    double r1 = 0;
    if (auto outcome = read(fields, BarField::Text3, separator, r1); !outcome.ok())
        return outcome;
    if (auto outcome = read(fields, BarField::Text1, separator, vref); !outcome.ok())
        return outcome;
    double scale = 5 + 0.32 * r1;
    if (scale == 0)
        return zero_divisor("R2 cannot be worked out from this R1 (it would divide by zero).");
    return write(fields, BarField::Text4, ((4 * r1) * vref - 5 * r1) / scale, separator, "R2");
}

BarOutcome calc_actual(BarFields& fields, std::string_view separator)
{
    const char* r1_is_zero
        = "R1 is zero, so the reference voltage and the LED current cannot be worked out (it would divide by zero).";
    double r2 = 0, r1 = 0;
    if (auto outcome = read(fields, BarField::Text4, separator, r2); !outcome.ok())
        return outcome;
    if (auto outcome = read(fields, BarField::Text3, separator, r1); !outcome.ok())
        return outcome;
    if (r1 == 0)
        return zero_divisor(r1_is_zero);
    if (auto outcome = write(
            fields, BarField::Text1, 1.25 * (1 + r2 / r1) + r2 * 0.08, separator, "The reference voltage");
        !outcome.ok())
        return outcome;

    // The current comes from Vref as shown, with two decimals.
    double vref = 0;
    if (auto outcome = read(fields, BarField::Text3, separator, r1); !outcome.ok())
        return outcome;
    if (auto outcome = read(fields, BarField::Text1, separator, vref); !outcome.ok())
        return outcome;
    if (r1 == 0)
        return zero_divisor(r1_is_zero);
    return write(fields, BarField::Text2, 12.5 / r1 + vref / 2.2, separator, "The LED current");
}

} // namespace barvion
