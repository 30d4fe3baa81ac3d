#include "zarvel/filter_design.h"

#include "zarvel/filter_equations.h"

namespace zarvel {

namespace {

const char* const both_ways
    = "Give either --freq, --gain, --q and --cap (for the resistors) or --cap, --r1, --r2 and --r3 (for the filter).";

bool given(const common::OptionTexts& options, size_t index)
{
    return options.count(field_names[index].key) > 0;
}

std::string text(const common::OptionTexts& options, size_t index)
{
    return options.at(field_names[index].key);
}

} // namespace

const common::DesignKind& design_kind()
{
    static const common::DesignKind kind = [] {
        common::DesignKind made { "zarvel design", 1, {} };
        for (const FieldName& name : field_names)
            made.keys.push_back(name.key);
        return made;
    }();
    return kind;
}

bool asks_calculation(const common::OptionTexts& options)
{
    for (size_t i = 0; i < field_names.size(); ++i)
        if (given(options, i))
            return true;
    return false;
}

common::CommandAnswer answer_command_line(
    const common::OptionTexts& options, std::string_view decimal_separator)
{
    const bool design = given(options, 0) || given(options, 1) || given(options, 2);
    const bool analysis = given(options, 4) || given(options, 5) || given(options, 6);
    if (design == analysis)
        return common::usage_failure(both_ways);
    const std::array<size_t, 4> inputs
        = design ? std::array<size_t, 4> { 0, 1, 2, 3 } : std::array<size_t, 4> { 3, 4, 5, 6 };
    for (size_t i : inputs)
        if (!given(options, i))
            return common::usage_failure(
                std::string("--") + field_names[i].key + " is missing. " + both_ways);
    const FilterOutcome outcome = design ? calc_resistors(text(options, 0), text(options, 1),
                                      text(options, 2), text(options, 3), decimal_separator)
                                         : calc_filter(text(options, 3), text(options, 4), text(options, 5),
                                             text(options, 6), decimal_separator);
    if (!outcome.ok())
        return common::calculation_failure(outcome.message);
    common::CommandAnswer answer;
    const size_t first = design ? 4 : 0;
    for (size_t i = 0; i < outcome.results.size(); ++i)
        answer.lines.push_back(
            { field_names[first + i].key, outcome.results[i], field_names[first + i].unit });
    return answer;
}

} // namespace zarvel
