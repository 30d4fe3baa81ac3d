// The bogus engine on the files it ships with: one randomisation of the full
// word list and its reading step beside a minimal bulk reader, a page of 100
// paragraphs, and the largest page beside writing the same bytes in large
// blocks and syncing them, as "dd bs=1M conv=fsync" does.
#include "bench/bogus_scratch.h"
#include "bogus/page_generator.h"
#include "bogus/word_files.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every shipped file, in the scratch folder itself.
BogusScratch shipped_files()
{
    return BogusScratch(
        "", { bogus::words_file, bogus::random_file, bogus::basewords_file, bogus::html_file });
}

void randomise_shipped_words(benchmark::State& state)
{
    BogusScratch folder = shipped_files();
    common::Random random;
    for (auto _ : state) {
        if (!bogus::randomise_words(folder.path(), random).ok())
            state.SkipWithError("the randomiser failed");
    }
}
BENCHMARK(randomise_shipped_words)->Unit(benchmark::kMillisecond);

// What the randomiser does to read words.txt: the checked read and the count
// of its lines.
void read_shipped_words(benchmark::State& state)
{
    std::string path = std::string(BOGUS_DATA_DIR) + "/" + bogus::words_file;
    for (auto _ : state) {
        const bogus::WordFile words = bogus::read_word_file(path, bogus::words_limits);
        if (!words.ok())
            state.SkipWithError("words.txt could not be read");
        benchmark::DoNotOptimize(bogus::count_lines(words.bytes));
    }
}
BENCHMARK(read_shipped_words)->Unit(benchmark::kMicrosecond);

// The floor for reading: open, one read of the whole file, close.
void read_shipped_words_minimal(benchmark::State& state)
{
    std::string path = std::string(BOGUS_DATA_DIR) + "/" + bogus::words_file;
    for (auto _ : state) {
        int fd = open(path.c_str(), O_RDONLY);
        struct stat info { };
        fstat(fd, &info);
        std::string bytes(static_cast<size_t>(info.st_size), '\0');
        benchmark::DoNotOptimize(read(fd, bytes.data(), bytes.size()));
        close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(read_shipped_words_minimal)->Unit(benchmark::kMicrosecond);

void write_hundred_paragraph_page(benchmark::State& state)
{
    BogusScratch folder = shipped_files();
    common::Random random;
    const common::FixedClock clock { { 2026, 12, 16, 12, 0, 0 } };
    bogus::PageInputs inputs;
    inputs.paragraphs = "100";
    inputs.random_names = state.range(0) != 0;
    for (auto _ : state) {
        if (!bogus::write_page(folder.path(), inputs, random, clock).ok())
            state.SkipWithError("the page could not be written");
    }
    state.SetLabel(inputs.random_names ? "random names" : "names from random.txt");
}
BENCHMARK(write_hundred_paragraph_page)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const std::string largest_page_name = "largest.html";

void write_largest_page(benchmark::State& state)
{
    BogusScratch folder = shipped_files();
    common::Random random;
    random.seed(1.0);
    const common::FixedClock clock { { 2026, 12, 16, 12, 0, 0 } };
    bogus::PageInputs inputs;
    inputs.page_name = largest_page_name;
    inputs.paragraphs = "100000";
    for (auto _ : state) {
        if (!bogus::write_page(folder.path(), inputs, random, clock).ok())
            state.SkipWithError("the page could not be written");
    }
    auto bytes = std::filesystem::file_size(folder.path() + "/" + largest_page_name);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(write_largest_page)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor for the largest page: the same number of bytes (the size of a
// largest page of the shipped files, given as the argument in MB) written in
// 1 MB blocks to a new file, synced and closed.
void write_same_bytes_floor(benchmark::State& state)
{
    BogusScratch folder = shipped_files();
    const auto total = static_cast<size_t>(state.range(0)) * 1000 * 1000;
    std::string block(1u << 20, 'x');
    std::string path = folder.path() + "/floor.html";
    for (auto _ : state) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (size_t written = 0; written < total;) {
            size_t size = std::min(block.size(), total - written);
            ssize_t got = write(fd, block.data(), size);
            if (got <= 0) {
                state.SkipWithError("the floor file could not be written");
                break;
            }
            written += static_cast<size_t>(got);
        }
        fsync(fd);
        close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(write_same_bytes_floor)->Arg(260)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
