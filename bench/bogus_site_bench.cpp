// A trap site of 10,000 pages of 10 paragraphs from the shipped word files,
// every address recorded in the ledger's SQLite database, timed from the
// start of the run to the end of its final sync; beside it, the time dd takes
// to write the same number of bytes (the pages, robots.txt and the ledger)
// to a new file on the same file system and sync it:
//   dd if=/dev/zero of=FILE bs=1M count=BYTES iflag=count_bytes conv=fsync
// started the same way a program starts any other, without a shell. The
// counters give both times and their ratio, which should stay below 2.
#include "bench/bogus_scratch.h"
#include "bogus/site_generator.h"
#include "bogus/sql_ledger.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::uintmax_t bytes_in(const std::string& folder)
{
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        total += entry.file_size();
    return total;
}

// Seconds that dd takes to write and sync that many bytes into path; a
// negative number when dd could not run.
double dd_seconds(const std::string& path, std::uintmax_t bytes)
{
    std::vector<std::string> words { "dd", "if=/dev/zero", "of=" + path, "bs=1M",
        "count=" + std::to_string(bytes), "iflag=count_bytes", "conv=fsync", "status=none" };
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "dd", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove(path);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// A ledger that records nothing, to show what the database costs.
class NoLedger final : public bogus::Ledger {
public:
    bogus::LedgerOutcome find_issued(
        const std::vector<std::string>&, std::vector<std::string>& issued) override
    {
        issued.clear();
        return {};
    }
    bogus::LedgerOutcome look_up(
        const std::vector<std::string>&, std::vector<bogus::IssuedAddress>& found) override
    {
        found.clear();
        return {};
    }
    bogus::LedgerOutcome add_site(const bogus::SiteRecord&, long long& id) override
    {
        id = 1;
        return {};
    }
    bogus::LedgerOutcome begin_page(const bogus::PageRecord&) override { return {}; }
    bogus::LedgerOutcome commit_page() override { return {}; }
    void abandon_page() override { }
};

// Arguments: the number of pages, and 1 for the ledger's database or 0 for
// a ledger that records nothing.
void site_against_dd(benchmark::State& state)
{
    const common::FixedClock clock { { 2026, 12, 17, 8, 0, 0 } };
    double site_total = 0;
    double dd_total = 0;
    double megabytes = 0;
    int run = 0;
    for (auto _ : state) {
        BogusScratch scratch("words", { bogus::random_file, bogus::basewords_file, bogus::html_file });
        bogus::SqlLedger database(scratch.path() + "/data/" + bogus::ledger_file);
        NoLedger nothing;
        const bool with_database = state.range(1) != 0;
        bogus::Ledger& ledger = with_database ? static_cast<bogus::Ledger&>(database) : nothing;
        std::filesystem::create_directories(scratch.path() + "/data");
        bogus::SiteInputs inputs;
        inputs.folder = scratch.path() + "/site";
        inputs.pages = std::to_string(state.range(0));
        inputs.seed = std::to_string(1000 + run++);
        inputs.page.paragraphs = "10";
        auto start = std::chrono::steady_clock::now();
        if (with_database && !database.open().ok()) {
            state.SkipWithError("the ledger could not be opened");
            break;
        }
        bogus::SiteOutcome outcome = bogus::create_site(scratch.path() + "/words", inputs, ledger, clock);
        double site = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!outcome.ok()) {
            state.SkipWithError(outcome.message.c_str());
            break;
        }
        std::uintmax_t bytes = bytes_in(inputs.folder) + bytes_in(scratch.path() + "/data");
        double dd = dd_seconds(scratch.path() + "/dd.out", bytes);
        if (dd < 0) {
            state.SkipWithError("dd could not be run");
            break;
        }
        state.SetIterationTime(site);
        site_total += site;
        dd_total += dd;
        megabytes = static_cast<double>(bytes) / 1e6;
    }
    state.counters["MB"] = megabytes;
    state.counters["site_s"] = site_total / static_cast<double>(state.iterations());
    state.counters["dd_s"] = dd_total / static_cast<double>(state.iterations());
    state.counters["site_over_dd"] = dd_total > 0 ? site_total / dd_total : 0;
}
// Each site of 10,000 pages takes minutes on a busy machine: one run each.
BENCHMARK(site_against_dd)
    ->Args({ 10000, 1 })
    ->Args({ 10000, 0 })
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(site_against_dd)
    ->Args({ 1000, 1 })
    ->Args({ 1000, 0 })
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(3);
// Small enough to run under callgrind, to see where the instructions go.
BENCHMARK(site_against_dd)
    ->Args({ 200, 1 })
    ->Args({ 200, 0 })
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Qt's database drivers are plugins, which need an application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
