// Fuzz target for the transformer data file reader: the input is the whole
// file. A load gives at most nine fields, each a number's general text that
// reads back as itself, and the mains line only after all nine; saving what
// was loaded and loading it again gives the same.
#include "fuzz/fuzz_support.h"

#include "common/number_text.h"
#include "transformer/data_file.h"

#include <cmath>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string path = fuzz::put_file("fuzz.tra", bytes);
    const transformer::LoadedData loaded = transformer::load_data_file(path);
    check(loaded.failure != transformer::DataFileFailure::NotOpened);
    check(loaded.fields.size() <= transformer::data_field_count);
    check(!loaded.mains || loaded.fields.size() == transformer::data_field_count);
    check(loaded.ok() == loaded.mains.has_value() && loaded.ok() == loaded.message.empty());
    for (const std::string& field : loaded.fields) {
        // Below the normal range a double holds fewer than 15 digits.
        double value = common::lenient_number(field);
        if (value == 0 || std::isnormal(value))
            check(common::general_text(value) == field);
    }
    if (!loaded.ok())
        return 0;

    transformer::TransformerData texts;
    for (size_t i = 0; i < texts.fields.size(); ++i)
        texts.fields[i] = loaded.fields[i];
    texts.mains = *loaded.mains;
    std::string saved = fuzz::scratch_folder() + "/saved.tra";
    // A mains line the reader took whole always fits back in a file.
    check(transformer::save_data_file(saved, "saved.tra", texts).ok());
    const transformer::LoadedData again = transformer::load_data_file(saved);
    check(again.ok() && again.fields == loaded.fields);
    check(again.mains == loaded.mains);
    return 0;
}
