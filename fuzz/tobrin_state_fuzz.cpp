// Fuzz target for tobrin.state: the input is the whole file. A file it
// accepts saves and loads back as the same state, and one it refuses leaves
// the state it was given as it was.
#include "fuzz/fuzz_support.h"

#include "tobrin/job_state.h"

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
    tobrin::StateTable state;
    state.next_id = 42;
    const tobrin::StateOutcome loaded = tobrin::load_state(state, fuzz::put_file("tobrin.state", bytes));
    if (!loaded.ok()) {
        check(state == tobrin::StateTable { .next_id = 42 });
        check(!loaded.message.empty() || loaded.failure == tobrin::StateFailure::Missing);
        return 0;
    }
    const std::string saved = fuzz::scratch_folder() + "/saved.state";
    check(tobrin::save_state(state, saved).ok());
    tobrin::StateTable again;
    check(tobrin::load_state(again, saved).ok());
    check(again == state);
    return 0;
}
