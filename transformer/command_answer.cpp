#include "transformer/command_answer.h"

#include "common/number_text.h"
#include "transformer/data_file.h"
#include "transformer/model.h"

namespace transformer {

namespace {

double result_value(const Calculation& calc, int field)
{
    const Model& m = calc.model;
    switch (field) {
    case 24:
        return m.equiv_load_ohms;
    case 10:
        return m.loaded_volts;
    case 11:
        return m.loaded_amps;
    case 12:
        return m.volts_drop;
    case 13:
        return m.regulation_pct;
    case 14:
        return m.nominal_reg_pct;
    case 15:
        return m.leakage_mh;
    case 16:
        return m.copper_watts;
    case 17:
        return m.short_circuit_amps;
    case 22:
        return m.primary_amps;
    case 25:
        return calc.peak_amps;
    case 23:
        return m.load_va;
    case 18:
        return m.dc_volts;
    case 19:
        return m.dc_amps;
    case 20:
        return m.ripple_volts;
    default:
        return m.duty_pct;
    }
}

} // namespace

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
    for (const ResultName& result : result_names)
        answer.lines.push_back(
            { result.name, common::picture_text(result_value(last, result.field)), result.unit });
    return answer;
}

} // namespace transformer
