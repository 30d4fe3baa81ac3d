// Start-up of each program up to its first painted window, against a bare
// window (one label; linked with Qt Charts for the programs that draw charts)
// built in the same build. Each program runs offscreen in a folder and home
// of its own and ends after its first paint (VANDRA_QUIT_AFTER_FIRST_PAINT).
//   startup_cpu/PROGRAM: the CPU time (user and system) of a start, measured
//     as pairs, bare window then program; counter "vs_bare" is the median of
//     the pairs' ratios.
//   startup_instructions/PROGRAM: the instructions of one start under
//     valgrind's cachegrind ("I refs"), which do not move with the machine's
//     load; counters "instructions", "bare" and "vs_bare".
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Program {
    const char* name;
    const char* path;
    const char* bare;
};

const char* const bare_plain = BARE_WINDOW;
const char* const bare_charts = BARE_CHART_WINDOW;

const Program programs[] = {
    { "transformer", TRANSFORMER_PROGRAM, bare_charts },
    { "zarvel", ZARVEL_PROGRAM, bare_charts },
    { "tobrin", TOBRIN_PROGRAM, bare_plain },
    { "bogus", BOGUS_PROGRAM, bare_plain },
    { "barvion", BARVION_PROGRAM, bare_plain },
};

// A folder of its own for each start, removed afterwards.
class Scratch {
public:
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "startup_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        m_folder = pattern;
    }
    ~Scratch() { std::filesystem::remove_all(m_folder); }
    std::string path() const { return m_folder.string(); }

private:
    std::filesystem::path m_folder;
};

struct Run {
    double cpu_seconds { 0 };
    std::string errors;
};

// Starts argv in a scratch folder that is also its home, waits for it and
// returns its CPU time and what it wrote to standard error.
Run run(const std::vector<std::string>& argv)
{
    Scratch folder;
    const std::string errors = folder.path() + "/.errors";
    std::vector<std::string> environment
        = { "HOME=" + folder.path(), "XDG_DATA_HOME=" + folder.path() + "/.local/share",
              "XDG_CONFIG_HOME=" + folder.path() + "/.config", "XDG_CACHE_HOME=" + folder.path() + "/.cache",
              "QT_QPA_PLATFORM=offscreen", "VANDRA_QUIT_AFTER_FIRST_PAINT=1" };
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (name == "PATH" || name == "LANG" || name == "LC_ALL" || name == "FONTCONFIG_FILE")
            environment.push_back(text);
    }
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (auto& variable : environment)
        env.push_back(variable.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    Run result;
    result.cpu_seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::ifstream stream(errors);
    result.errors.assign(std::istreambuf_iterator<char>(stream), {});
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " did not end cleanly: " + result.errors);
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void startup_cpu(benchmark::State& state, const Program& program)
{
    std::vector<double> ratios;
    for (auto _ : state) {
        const double bare = run({ program.bare }).cpu_seconds;
        const double own = run({ program.path }).cpu_seconds;
        state.SetIterationTime(own);
        if (bare > 0)
            ratios.push_back(own / bare);
    }
    if (!ratios.empty())
        state.counters["vs_bare"] = median(ratios);
}

double instructions(const char* path)
{
    const Run result
        = run({ "valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null", path });
    std::smatch match;
    if (!std::regex_search(result.errors, match, std::regex("I\\s+refs:\\s+([0-9,]+)")))
        throw std::runtime_error("valgrind reported no instructions: " + result.errors);
    std::string digits = match[1];
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    return std::stod(digits);
}

void startup_instructions(benchmark::State& state, const Program& program)
{
    double own = 0;
    double bare = 0;
    for (auto _ : state) {
        bare = instructions(program.bare);
        own = instructions(program.path);
        state.SetIterationTime(own / 1e9);
    }
    state.counters["instructions"] = own;
    state.counters["bare"] = bare;
    state.counters["vs_bare"] = bare > 0 ? own / bare : 0;
}

[[maybe_unused]] const bool registered = [] {
    for (const Program& program : programs) {
        benchmark::RegisterBenchmark(
            (std::string("startup_cpu/") + program.name).c_str(), startup_cpu, program)
            ->UseManualTime()
            ->Iterations(9)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("startup_instructions/") + program.name).c_str(), startup_instructions, program)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
