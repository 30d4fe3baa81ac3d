#include "transformer/command_answer.h"

#include "common/number_text.h"
#include "transformer/data_file.h"
#include "transformer/model.h"

namespace transformer {

common::CommandAnswer calculate_data_file(const std::string& path)
{
    const LoadedData loaded = load_data_file(path);
    if (!loaded.ok())
        return common::calculation_failure(loaded.message);
    FieldTexts fields;
    for (size_t i = 0; i < fields.text.size() && i < loaded.fields.size(); ++i)
        fields.text[i] = loaded.fields[i];
    fields.mains = loaded.mains->shown();
    // Load refuses a file whose rated voltage and load current give no equivalent load.
    if (!equivalent_load(common::lenient_number(fields.text[3]), common::lenient_number(fields.text[7])))
        return common::calculation_failure(data_file_error);
    Model model;
    const Cycle cycle = run_calculation_cycle(model, fields);
    const Calculation& last = cycle.last();
    if (!last.ok())
        return common::calculation_failure(last.message);
    common::CommandAnswer answer;
    for (const FieldRow& row : field_table)
        if (row.result_name != nullptr)
            answer.lines.push_back({ row.result_name, row.shown(last).value_or(""), row.result_unit });
    return answer;
}

} // namespace transformer
