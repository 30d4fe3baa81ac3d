// Keeps the runs of the jobs: starts each due row through a job runner and
// records the run in the state (skipping a due time while the row's last run
// still lives, when the row asks for that), catches up once on due times the
// tick never examined for the rows that ask for it, hears when runs end and
// keeps each row's history and output files within their limits. Loading
// and saving the state, and showing anything, are left to the caller. No Qt.
#pragma once

#include "tobrin/job_runner.h"
#include "tobrin/job_state.h"
#include "tobrin/scheduler.h"

#include "common/text_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tobrin {

// Where the output of the jobs of one jobs folder goes:
// $XDG_STATE_HOME/tobrin/NAME-HASH, NAME the folder's own name and HASH of
// its whole path, so that two folders of one name keep apart.
std::string output_folder_for(const std::string& jobs_folder);
// The sixteen hex digits of a hash of the folder's path, that key its files.
std::string folder_key(const std::string& jobs_folder);

// The latest minute before `before` at which the row is due, looking a week
// back; none when it is never due.
std::optional<WallMinute> previous_run(const Job& job, WallMinute before);

// A run that failed, with its row.
struct RowRun {
    int row { 0 };
    RunRecord run;
};

class RunKeeper final : public RowStarter {
public:
    // output_folder is made when the first run starts.
    RunKeeper(const common::Clock& clock, JobRunner& runner, std::string output_folder)
        : m_clock(clock)
        , m_runner(runner)
        , m_output_folder(std::move(output_folder))
        , m_file_stem(common::join_path(m_output_folder, ""))
    {
        m_running.reserve(job_count);
        m_dropped.reserve(job_count);
    }

    const StateTable& state() const { return m_state; }
    // Takes over a loaded state: runs it shows running are watched again.
    void adopt(StateTable state);
    void set_options(int row, const RowOptions& options);

    void examining(const JobTable& jobs, WallMinute first, WallMinute last,
        std::vector<CatchUpStart>& caught_up) override;
    StartResult start_row(int row, const Job& job, WallMinute due) override;
    // Starts the row at once, as the tick would, whatever its time and run flag.
    StartResult run_now(int row, const Job& job);

    // Looks at the runs still running; those that ended get their end. Once
    // a second, so nothing is done when none runs.
    void poll()
    {
        if (!m_running.empty())
            poll_running();
    }
    bool is_running(int row) const;
    // Runs that failed since the last call, oldest first.
    std::vector<RowRun> take_failures() { return std::exchange(m_failures, {}); }
    // Whether the state changed since the last call of saved().
    bool changed() const { return m_changed; }
    void saved() { m_changed = false; }
    // Removes the files of runs that left the history. The tick only notes
    // them: removing them is left to a moment after it.
    void remove_dropped_files()
    {
        if (!m_dropped.empty())
            remove_files_of_dropped();
    }

    RunFiles files_of(std::uint64_t id) const;
    // The last `bytes` bytes of a run's output; "" when there is none.
    std::string output_tail(std::uint64_t id, std::size_t bytes = 4096) const;

private:
    void poll_running();
    void remove_files_of_dropped();
    StartResult start(int row, const Job& job, WallMinute due, RunTrigger trigger);
    void end_run(int row, RunRecord& run, const RunEnd& end);
    RunRecord* find(int row, std::uint64_t id);

    const common::Clock& m_clock;
    JobRunner& m_runner;
    std::string m_output_folder;
    std::string m_file_stem; // the output folder and a slash
    StateTable m_state;
    struct Running {
        int row { 0 };
        std::uint64_t id { 0 };
        int pid { 0 };
    };
    // Each run still running, also one that has left the history since: its
    // files go, and its watcher is waited for, only once it has ended.
    std::vector<Running> m_running;
    std::vector<std::uint64_t> m_dropped;
    std::vector<RowRun> m_failures;
    bool m_changed { false };
    bool m_folder_made { false };
};

} // namespace tobrin
