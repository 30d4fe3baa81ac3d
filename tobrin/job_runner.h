// Starting a job so that its end and its output can be known: the runner
// starts the command line as tobrin always has (split into words, the
// program looked for in tobrin's folder and then on the PATH, no shell, input
// from /dev/null), sends its standard output and error to the run's output
// file and, when it ends, leaves its status in the run's end file. Recording
// the runs is left to the run keeper. No Qt.
#pragma once

#include "tobrin/job_state.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tobrin {

// What a run keeps of its output: the first part and the last
// output_tail_kept bytes, never more than output_kept in all.
inline constexpr std::uint64_t output_kept = 1u << 20;
inline constexpr std::uint64_t output_tail_kept = 64u << 10;

struct RunFiles {
    std::string output; // standard output and error
    std::string end; // "exit 3 1250 17": how it ended, its milliseconds, the bytes it wrote
};

// The files of a run by name: the folder they lie in, with its slash, and
// the run's number. Their paths are built only where they are used, so that
// a tick that starts runs and looks at them builds no strings for them.
struct RunName {
    std::string_view folder;
    std::uint64_t id { 0 };
    RunFiles files() const;
};

struct Launch {
    bool started { false };
    int pid { 0 }; // of what watches the run
    std::string reason; // why it did not start
};

struct RunEnd {
    RunStatus status { RunStatus::Lost };
    int value { 0 };
    std::int64_t duration_ms { 0 };
    std::uint64_t output_bytes { 0 };
    std::string reason;
    bool operator==(const RunEnd&) const = default;
};

class JobRunner {
public:
    virtual ~JobRunner() = default;
    virtual Launch launch(const std::string& command_line, int style, const RunName& run) = 0;
    // How the run watched by pid ended; none while it still runs.
    virtual std::optional<RunEnd> ended(int pid, const RunName& run) = 0;
};

// Reads an end file's line; none when it is not one.
std::optional<RunEnd> parse_end_line(const std::string& line);

// The real runner. A small watcher process of its own (in a session of its
// own, so that it outlives tobrin) starts the program, copies its output into
// the output file within output_kept, waits for it and writes the end file.
class WatchedRunner final : public JobRunner {
public:
    // own_folder: where a bare program name is looked for first.
    explicit WatchedRunner(std::string own_folder)
        : m_own_folder(std::move(own_folder))
    {
    }
    Launch launch(const std::string& command_line, int style, const RunName& run) override;
    std::optional<RunEnd> ended(int pid, const RunName& run) override;

private:
    std::string m_own_folder;
    std::set<int> m_children; // watchers started here and not yet waited for
};

} // namespace tobrin
