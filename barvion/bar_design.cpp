#include "barvion/bar_design.h"

namespace barvion {

namespace {

const char* const both_ways
    = "Give either --vref and --current (for the resistors) or --r1 and --r2 (for the voltage and current).";

} // namespace

const common::DesignKind& design_kind()
{
    static const common::DesignKind kind = [] {
        common::DesignKind made { "barvion design", 1, {} };
        for (const FieldName& name : field_names)
            made.keys.push_back(name.key);
        return made;
    }();
    return kind;
}

bool asks_calculation(const common::OptionTexts& options)
{
    for (const FieldName& name : field_names)
        if (options.count(name.key))
            return true;
    return false;
}

common::CommandAnswer answer_command_line(
    const common::OptionTexts& options, std::string_view decimal_separator)
{
    auto given = [&](size_t i) { return options.count(field_names[i].key) > 0; };
    const bool ideal = given(0) || given(1);
    const bool actual = given(2) || given(3);
    if (ideal == actual)
        return common::usage_failure(both_ways);
    const size_t first_input = ideal ? 0 : 2;
    BarFields fields;
    for (size_t i = first_input; i < first_input + 2; ++i) {
        if (!given(i))
            return common::usage_failure(
                std::string("--") + field_names[i].key + " is missing. " + both_ways);
        field_text(fields, field_names[i].field) = options.at(field_names[i].key);
    }
    const BarOutcome outcome
        = ideal ? calc_ideal(fields, decimal_separator) : calc_actual(fields, decimal_separator);
    if (!outcome.ok())
        return common::calculation_failure(outcome.message);
    common::CommandAnswer answer;
    const size_t first_result = ideal ? 2 : 0;
    for (size_t i = first_result; i < first_result + 2; ++i)
        answer.lines.push_back(
            { field_names[i].key, field_text(fields, field_names[i].field), field_names[i].unit });
    return answer;
}

} // namespace barvion
