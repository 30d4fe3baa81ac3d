// What tobrin remembers about its jobs beyond the job table: the options of
// each row, the last minute it examined and the last start of each row (for
// catching up after tobrin was closed), and the last runs of each row. It
// lives in "tobrin.state" beside tobrin.ini, which stays as it is; this file
// reads and writes it, as strictly as tobrin.ini. Running jobs and keeping
// their output is left to the run keeper. No Qt.
#pragma once

#include "common/clock.h"
#include "common/outcome.h"
#include "common/text_file.h"
#include "tobrin/job_table.h"
#include "tobrin/scheduler.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace tobrin {

inline constexpr const char* state_file = "tobrin.state";
// Runs kept per row; the oldest goes when another comes.
inline constexpr std::size_t runs_kept = 100;
// 10 rows of 100 runs stay far below this; a larger file is no state of ours.
inline constexpr common::ReadLimits state_file_limits { 1u << 20, 4096 };
// A reason longer than this is cut, so that a run always fits on its line.
inline constexpr std::size_t reason_limit = 400;

enum class RunTrigger { Schedule, CatchUp, RunNow };

enum class RunStatus {
    Running,
    Exited, // value is the exit status
    Signalled, // value is the signal
    NotStarted, // reason says why
    Skipped, // the previous run was still alive
    Lost, // tobrin lost sight of the run; reason says how
};

struct RunRecord {
    std::uint64_t id { 0 };
    WallMinute due { 0 }; // the minute it was due (the minute of a Run Now)
    common::DateTime started; // when it started, or was skipped or refused
    RunTrigger trigger { RunTrigger::Schedule };
    RunStatus status { RunStatus::Running };
    int value { 0 };
    std::int64_t duration_ms { 0 };
    std::uint64_t output_bytes { 0 }; // all it wrote, also what was not kept
    int pid { 0 }; // of the process that watches a running run
    std::string reason;
    bool operator==(const RunRecord&) const = default;
};

// A run that could not start or that ended badly: a non-zero status, a
// signal, or lost from sight.
bool is_failure(const RunRecord& run);
// How a run ended, in a sentence: "Ended with status 3.", "Not started: ...".
std::string run_end_text(const RunRecord& run);
// "1.25 s", "2 min 5 s", "1 h 2 min"; "" for a run that never started.
std::string duration_text(const RunRecord& run);

struct RowOptions {
    bool catch_up { false }; // run once a due time missed while tobrin was closed
    bool skip_if_running { false }; // a due time while the last run lives is skipped
    bool notify_on_failure { false };
    bool operator==(const RowOptions&) const = default;
};

struct RowState {
    RowOptions options;
    std::optional<WallMinute> examined; // the last minute the tick examined
    std::optional<WallMinute> last_start; // the due minute of the last start
    std::deque<RunRecord> runs; // oldest first, at most runs_kept
    bool operator==(const RowState&) const = default;
};

struct StateTable {
    std::array<RowState, job_count> rows;
    std::uint64_t next_id { 1 };
    bool operator==(const StateTable&) const = default;
};

enum class StateFailure {
    None,
    Missing, // no file yet: a first run, with no message
    Unreadable, // the message says why: refused, too large, or not a state file
};

using StateOutcome = common::Outcome<StateFailure>;

// Fills state from the file, whole or not at all. A link, a special file, a
// file above state_file_limits, or one that is not in the form save_state
// writes, is refused with a message naming what is wrong (and on which
// line) and leaves state as it was.
StateOutcome load_state(StateTable& state, const std::string& path = state_file);

// Writes the whole state through an atomic save. A link under that name is
// refused, never written through: the caller removes it once the user agrees.
common::FileOutcome save_state(const StateTable& state, const std::string& path = state_file);

// The text of the file, line by line, as save_state writes it.
std::vector<std::string> state_lines(const StateTable& state);

} // namespace tobrin
