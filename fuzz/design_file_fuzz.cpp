// Fuzz target for the calculators' design file reader: the input is the
// whole file, read as a zarvel design. A load is refused with a message or
// gives known keys only, each once, in the kind's order; saving what was
// loaded and loading it again gives the same.
#include "fuzz/fuzz_support.h"

#include "common/design_file.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const common::DesignKind kind { "zarvel design", 1, { "freq", "gain", "q", "cap", "r1", "r2", "r3" } };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::put_file("fuzz.zrv", bytes);
    const common::DesignOutcome loaded = common::load_design(path, kind);
    check(loaded.ok() == loaded.message.empty());
    if (!loaded.ok()) {
        check(loaded.values.empty());
        return 0;
    }
    size_t next_key = 0;
    for (const auto& [key, text] : loaded.values) {
        while (next_key < kind.keys.size() && kind.keys[next_key] != key)
            ++next_key;
        check(next_key < kind.keys.size());
        ++next_key;
        check(text.find_first_of("\r\n") == std::string::npos);
    }
    const std::string saved = fuzz::scratch_folder() + "/saved.zrv";
    check(common::save_design(saved, kind, loaded.values).ok());
    const common::DesignOutcome again = common::load_design(saved, kind);
    check(again.ok());
    // Keys the file left out come back empty.
    for (const std::string& key : kind.keys)
        check(common::design_value(again.values, key) == common::design_value(loaded.values, key));
    return 0;
}
