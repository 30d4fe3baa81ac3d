#include "transformer/field_table.h"

#include "common/number_text.h"

namespace transformer {

std::optional<std::string> shown_number(double value) { return common::picture_text(value); }

std::optional<std::string> peak_current(const Calculation& calc)
{
    return common::picture_text(calc.peak_amps);
}

const FieldRow& field_row(Field field)
{
    for (const FieldRow& row : field_table)
        if (row.field == field)
            return row;
    // Every field has its row; the table test walks them all.
    return field_table.front();
}

} // namespace transformer
