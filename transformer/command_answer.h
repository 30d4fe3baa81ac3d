// transformer --calculate FILE.tra: the data file read as Load reads it, one
// press of Calculate on a fresh record, and the results as the window writes
// them into its result fields. No Qt.
#pragma once

#include "common/command_answer.h"
#include "transformer/field_table.h"

#include <algorithm>
#include <array>
#include <string>

namespace transformer {

struct ResultName {
    int field; // TextN that shows it
    const char* name; // as the command line prints it
    const char* unit;
};

// The result fields that have a name on the command line, in the order it
// prints them: the window's frames top down.
inline constexpr auto result_names = [] {
    constexpr auto count
        = std::ranges::count_if(field_table, [](const FieldRow& row) { return row.result_name != nullptr; });
    std::array<ResultName, count> names {};
    size_t i = 0;
    for (const FieldRow& row : field_table)
        if (row.result_name != nullptr)
            names[i++] = { field_number(row.field), row.result_name, row.result_unit };
    return names;
}();

common::CommandAnswer calculate_data_file(const std::string& path);

} // namespace transformer
