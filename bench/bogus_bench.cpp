// The bogus engine on the files it ships with: one randomisation of the full
// word list, and one page of 100 paragraphs.
#include "page_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>

namespace {

// A scratch copy of the shipped files, so the runs never touch the sources.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bogus-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        for (const char* name :
            { bogus::words_file, bogus::random_file, bogus::basewords_file, bogus::html_file })
            std::filesystem::copy_file(std::string(BOGUS_DATA_DIR) + "/" + name, m_path + "/" + name);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void randomise_shipped_words(benchmark::State& state)
{
    ScratchFolder folder;
    common::Random random;
    for (auto _ : state) {
        if (!bogus::randomise_words(folder.path(), random).ok)
            state.SkipWithError("the randomiser failed");
    }
}
BENCHMARK(randomise_shipped_words)->Unit(benchmark::kMillisecond);

void write_hundred_paragraph_page(benchmark::State& state)
{
    ScratchFolder folder;
    common::Random random;
    const common::FixedClock clock { { 2026, 12, 16, 12, 0, 0 } };
    bogus::PageInputs inputs;
    inputs.paragraphs = "100";
    inputs.random_names = state.range(0) != 0;
    for (auto _ : state) {
        if (!bogus::write_page(folder.path(), inputs, random, clock).ok)
            state.SkipWithError("the page could not be written");
    }
    state.SetLabel(inputs.random_names ? "random names" : "names from random.txt");
}
BENCHMARK(write_hundred_paragraph_page)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
