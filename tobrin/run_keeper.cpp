/*
 * Keeps the record of each row's runs and starts, skips and finishes them through the job runner.
 * start() writes a RunRecord into the row's bounded history and, for launched runs, an entry in
 * m_running. poll_running() asks the runner about each entry and closes its record through
 * end_run(). Failures collect in m_failures for the window to notify about, and ids of records
 * that fell out of the history collect in m_dropped until remove_files_of_dropped() unlinks their
 * output and end files. m_changed is set by every change to the state and cleared by adopt(). The
 * file also derives the per-folder output folder and the last due time before a minute.
 */
#include "tobrin/run_keeper.h"

#include "common/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tobrin {

namespace {

constexpr int minutes_per_day = 24 * 60;

std::string user_state_home()
{
    // XDG_STATE_HOME counts only when it is an absolute path; a relative or empty value falls
    // through to HOME.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/')
        return state;
    const char* home = std::getenv("HOME");
    std::string folder = home != nullptr && home[0] == '/' ? home : "";
    if (folder.empty()) {
        // With no usable HOME, the home folder comes from the password entry of the real user.
        if (const passwd* entry = getpwuid(getuid()))
            folder = entry->pw_dir;
    }
    return common::join_path(folder, ".local/state");
}

// Makes the folder and any missing folders above it, each readable by the user alone.
std::string make_private_folder(const std::string& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return {};
    // Walks every prefix after the leading slash: "/a/b/c" makes "/a", "/a/b" and "/a/b/c" in
    // turn. A folder that already exists (EEXIST) is passed over and its mode is left as it is.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string path = folder.substr(0, slash);
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return "The folder " + path + " for its output could not be made.";
        // The full path was just handled, so the walk ends with success; an empty return means the
        // folder exists.
        if (slash == std::string::npos)
            return {};
    }
}

} // namespace

std::string folder_key(const std::string& jobs_folder)
{
    // FNV-1a over the whole path.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : jobs_folder) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string output_folder_for(const std::string& jobs_folder)
{
    // Trailing slashes are trimmed first, so "/home/u/my jobs/" gives the last part "my jobs". For
    // "/" nothing is left, and rfind then yields npos + 1 = 0, which produces an empty name.
    const size_t slash = jobs_folder.find_last_not_of('/');
    std::string name = jobs_folder.substr(0, slash == std::string::npos ? 0 : slash + 1);
    name = name.substr(name.rfind('/') + 1);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '_' || c == '.';
        // Any byte outside letters, digits, '-', '_' and '.' becomes '_', so "my jobs" turns into
        // "my_jobs".
        if (!plain)
            c = '_';
    }
    if (name.size() > 40)
        name.resize(40);
    // An empty name or one that begins with '.' gets "jobs" in front ("" becomes "jobs", ".cfg"
    // becomes "jobs.cfg"), so the folder is never hidden and never empty. The key keeps different
    // folders with the same name apart.
    if (name.empty() || name.front() == '.')
        name.insert(0, "jobs");
    return common::join_path(
        common::join_path(user_state_home(), "tobrin"), name + "-" + folder_key(jobs_folder));
}

std::optional<WallMinute> previous_run(const Job& job, WallMinute before)
{
    if (!may_run(job) || !check_time(job.time.bytes()).ok() || job.time.empty())
        return std::nullopt;
    // Eight days back: the earlier part of today and a whole week before it.
    WallMinute midnight = before - ((before % minutes_per_day) + minutes_per_day) % minutes_per_day;
    const std::string& time = job.time.bytes();
    const bool hourly = time.starts_with("xx");
    // The minute is taken from the last two characters and the hour from the first two, which
    // assumes a time that check_time has already accepted.
    const int minute = (time[time.size() - 2] - '0') * 10 + (time[time.size() - 1] - '0');
    const int hour = hourly ? -1 : (time[0] - '0') * 10 + (time[1] - '0');
    for (int offset = 0; offset <= 7; ++offset, midnight -= minutes_per_day) {
        if (!passes_day(job.days.bytes(), common::weekday(date_time_of(midnight))))
            continue;
        // Hours are tried from 23 down to 0, so the first candidate before `before` is the latest
        // due time of that day. For an "xx:45" job and before = 10:20 today, the result is 09:45.
        for (int h = 23; h >= 0; --h) {
            if (hour >= 0 && h != hour)
                continue;
            const WallMinute candidate = midnight + h * 60 + minute;
            if (candidate < before)
                return candidate;
        }
    }
    return std::nullopt;
}

void RunKeeper::adopt(StateTable state)
{
    m_state = std::move(state);
    m_running.clear();
    // m_running is rebuilt from every record still marked Running, so runs that were going on when
    // the state was saved are polled again.
    for (int row = 0; row < job_count; ++row) {
        for (const RunRecord& run : m_state.rows[row].runs) {
            if (run.status == RunStatus::Running)
                m_running.push_back({ row, run.id, run.pid });
        }
    }
    // A freshly adopted state counts as saved.
    m_changed = false;
}

void RunKeeper::set_options(int row, const RowOptions& options)
{
    // at() rejects a row out of range, and equal options leave m_changed untouched, so saving is
    // skipped when nothing changed.
    if (m_state.rows.at(row).options == options)
        return;
    m_state.rows[row].options = options;
    m_changed = true;
}

void RunKeeper::examining(
    const JobTable& jobs, WallMinute first, WallMinute last, std::vector<CatchUpStart>& caught_up)
{
    for (int row = 0; row < job_count; ++row) {
        RowState& state = m_state.rows[row];
        // Only minutes the tick passed over and never examined are caught up
        // on: after a clock that went back, first lies at or before them.
        if (state.options.catch_up && state.examined && first - 1 > *state.examined
            && !jobs[row].command.empty()) {
            const std::optional<WallMinute> due = previous_run(jobs[row], first);
            // A row due in the minutes examined now runs then anyway.
            const std::optional<common::DateTime> now_due = next_run(jobs[row], date_time_of(first));
            const bool runs_now = now_due && wall_minute(*now_due) <= last;
            if (due && !runs_now && *due > *state.examined && (!state.last_start || *due > *state.last_start))
                caught_up.push_back({ row, *due, start(row, jobs[row], *due, RunTrigger::CatchUp) });
        }
        // Every row's examined minute advances to last, including rows without catch-up or with an
        // empty command.
        state.examined = last;
    }
}

StartResult RunKeeper::start_row(int row, const Job& job, WallMinute due)
{
    return start(row, job, due, RunTrigger::Schedule);
}

StartResult RunKeeper::run_now(int row, const Job& job)
{
    return start(row, job, wall_minute(m_clock.now()), RunTrigger::RunNow);
}

bool RunKeeper::is_running(int row) const
{
    return std::any_of(
        m_running.begin(), m_running.end(), [row](const Running& run) { return run.row == row; });
}

RunFiles RunKeeper::files_of(std::uint64_t id) const { return RunName { m_file_stem, id }.files(); }

RunRecord* RunKeeper::find(int row, std::uint64_t id)
{
    // A run looked for is nearly always one of the newest.
    auto& runs = m_state.rows[row].runs;
    // Records are appended with rising ids, so the walk from the newest end can stop at the first
    // id below the one sought.
    for (auto run = runs.rbegin(); run != runs.rend() && run->id >= id; ++run) {
        if (run->id == id)
            return &*run;
    }
    return nullptr;
}

StartResult RunKeeper::start(int row, const Job& job, WallMinute due, RunTrigger trigger)
{
    RowState& state = m_state.rows.at(row);
    if (state.options.skip_if_running && trigger != RunTrigger::RunNow && is_running(row)) {
        // A run that ended in the last second must not stop this one.
        poll();
    }
    RunRecord run;
    // Ids come from the state and are never reused, even for skipped or failed starts.
    run.id = m_state.next_id++;
    run.due = due;
    run.started = m_clock.now();
    run.trigger = trigger;
    StartResult result = StartResult::Started;
    if (state.options.skip_if_running && trigger != RunTrigger::RunNow && is_running(row)) {
        run.status = RunStatus::Skipped;
        run.reason = "The run before it was still running.";
        result = StartResult::Skipped;
    } else {
        // The output folder is made on the first start and again after any failed attempt. If it
        // cannot be made, the run is recorded as not started with the folder message as its
        // reason.
        std::string problem = m_folder_made ? std::string() : make_private_folder(m_output_folder);
        m_folder_made = problem.empty();
        const Launch launch = problem.empty() ? m_runner.launch(job.command.bytes(),
                                  window_style(job.style.bytes()), RunName { m_file_stem, run.id })
                                              : Launch { false, 0, problem };
        if (launch.started) {
            run.status = RunStatus::Running;
            run.pid = launch.pid;
            m_running.push_back({ row, run.id, run.pid });
        } else {
            run.status = RunStatus::NotStarted;
            run.reason = launch.reason.substr(0, reason_limit);
            result = StartResult::Failed;
            m_failures.push_back({ row, run });
        }
        // Run Now never moves last_start, so a manual run does not hold back a catch-up of a
        // scheduled due time. A failed scheduled start still moves it.
        if (trigger != RunTrigger::RunNow)
            state.last_start = due;
    }
    state.runs.push_back(std::move(run));
    // Keeps the history at runs_kept records. A dropped record that still runs keeps its files,
    // and poll_running queues its id once find no longer finds it.
    while (state.runs.size() > runs_kept) {
        if (state.runs.front().status != RunStatus::Running)
            m_dropped.push_back(state.runs.front().id);
        state.runs.pop_front();
    }
    m_changed = true;
    return result;
}

void RunKeeper::end_run(int row, RunRecord& run, const RunEnd& end)
{
    run.status = end.status;
    run.value = end.value;
    run.duration_ms = end.duration_ms;
    run.output_bytes = end.output_bytes;
    // The reason is cut to reason_limit characters, as it is for failed starts.
    run.reason.assign(end.reason, 0, reason_limit);
    run.pid = 0;
    m_changed = true;
    if (is_failure(run))
        m_failures.push_back({ row, run });
}

void RunKeeper::poll_running()
{
    // index advances only when the run is still going; after an erase, the same index already
    // holds the next entry.
    for (size_t index = 0; index < m_running.size();) {
        const Running running = m_running[index];
        RunRecord* run = find(running.row, running.id);
        const std::optional<RunEnd> end = m_runner.ended(running.pid, RunName { m_file_stem, running.id });
        if (!end) {
            ++index;
            continue;
        }
        if (run)
            end_run(running.row, *run, *end);
        else
            m_dropped.push_back(running.id);
        m_running.erase(m_running.begin() + long(index));
    }
}

void RunKeeper::remove_files_of_dropped()
{
    for (std::uint64_t id : m_dropped) {
        const RunFiles files = files_of(id);
        unlink(files.output.c_str());
        unlink(files.end.c_str());
    }
    m_dropped.clear();
}

std::string RunKeeper::output_tail(std::uint64_t id, std::size_t bytes) const
{
    // Opens without following a link and without blocking. Only a regular file is read; anything
    // else gives "".
    const int fd = open(files_of(id).output.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat info { };
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const off_t size = info.st_size;
        // Reads only the last `bytes` bytes. For example, a 10000-byte file with bytes = 4096 is
        // read from offset 5904, and a smaller file is read whole.
        const off_t from = size > off_t(bytes) ? size - off_t(bytes) : 0;
        text.resize(size_t(size - from));
        const ssize_t got = pread(fd, text.data(), text.size(), from);
        // A short read keeps only what arrived, and an error or empty read gives "".
        text.resize(got > 0 ? size_t(got) : 0);
    }
    close(fd);
    return text;
}

} // namespace tobrin
