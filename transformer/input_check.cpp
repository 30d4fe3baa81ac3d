#include "transformer/input_check.h"

#include "common/number_text.h"

#include <cmath>

namespace transformer {

namespace {

// The fields the calculation cannot do without, as they stand on screen;
// the -3 dB frequency and load resistance (Text5, Text6) may stay blank.
constexpr int needed_fields[] = { 1, 2, 3, 4, 7, 8, 9 };

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Blank text, or text that does not begin with a number: the reading left
// out all of it.
bool holds_no_number(std::string_view text) { return common::read_lenient(text).ignored == trimmed(text); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string reading_note(std::string_view text)
{
    const common::LenientReading reading = common::read_lenient(text);
    if (reading.whole())
        return {};
    std::string note = "Read as " + common::general_text(reading.value) + ": ";
    if (holds_no_number(text))
        note += "the text does not begin with a number.";
    else
        note += '"' + reading.ignored + "\" after the number is ignored.";
    // "0,5" or "1,000": a comma written for a decimal or thousands separator
    if (reading.ignored.size() > 1 && reading.ignored[0] == ',' && is_digit(reading.ignored[1]))
        note += " Use \".\" for decimals and no thousands separator.";
    return note;
}

std::optional<InputField> field_to_fill(const FieldTexts& fields, const Calculation& failed)
{
    if (failed.ok())
        return std::nullopt;
    if (failed.failure == CalculationFailure::CannotDeliver)
        return InputField { 8 };
    for (int number : needed_fields)
        if (holds_no_number(fields.text[size_t(number - 1)]))
            return InputField { number };

    const Inputs in = read_inputs(fields);
    switch (failed.failed_step) {
    case 1:
        for (int number : needed_fields)
            if (!std::isfinite(common::lenient_number(fields.text[size_t(number - 1)])))
                return InputField { number };
        break;
    case 2:
    case 4:
        if (in.no_load_volts == 0)
            return InputField { 3 };
        if (failed.failed_step == 2 && in.rated_va == 0)
            return InputField { 7 };
        if (failed.failed_step == 4 && failed.model.mains_volts == 0)
            return InputField {}; // no mains setting has matched yet
        break;
    case 3:
        if (in.load_amps == 0)
            return InputField { 8 };
        break;
    case 7:
        // no trial resistance: no loaded voltage, as with a rated voltage of 0
        if (in.full_load_volts == 0)
            return InputField { 4 };
        break;
    case 9:
        if (in.filter_uf == 0)
            return InputField { 9 };
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace transformer
