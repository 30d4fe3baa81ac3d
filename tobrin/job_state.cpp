/*
 * Reads and writes tobrin's state file as lines of blank-separated words: a header, one "next"
 * line with the next run number, a "row" line for each of the job_count rows and any number of
 * "run" lines. state_lines builds that text from a StateTable, and save_state hands it to an
 * atomic save. load_state feeds each line to a StateParser, which fills a fresh table and checks
 * order and numbering as it goes. Only a file that passes every line and the final check replaces
 * the caller's table. The two name tables map the enums to the words of the file in both
 * directions.
 */
#include "tobrin/job_state.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tobrin {

namespace {

constexpr std::string_view header = "tobrin state 1";

struct Name {
    const char* text;
    int value;
};

// The words for RunTrigger in the file; name_of and value_of search this list in both directions,
// and each word and each value appears in it once.
constexpr Name trigger_names[] = {
    { "schedule", int(RunTrigger::Schedule) },
    { "catch-up", int(RunTrigger::CatchUp) },
    { "run-now", int(RunTrigger::RunNow) },
};

// The words for RunStatus in the file; for "exit" and "signal" the run's value holds the exit
// status or the signal number.
constexpr Name status_names[] = {
    { "running", int(RunStatus::Running) },
    { "exit", int(RunStatus::Exited) },
    { "signal", int(RunStatus::Signalled) },
    { "not-started", int(RunStatus::NotStarted) },
    { "skipped", int(RunStatus::Skipped) },
    { "lost", int(RunStatus::Lost) },
};

// Finds the word for value by a linear search; a value not in the list falls back to the first
// word, so a run line is written with a word from the list.
template <size_t N> const char* name_of(const Name (&names)[N], int value)
{
    for (const Name& name : names) {
        if (name.value == value)
            return name.text;
    }
    return names[0].text;
}

// The reverse search, exact and case-sensitive: a word not in the list gives none, which the run
// parser treats as a value out of its form.
template <size_t N> std::optional<int> value_of(const Name (&names)[N], std::string_view text)
{
    for (const Name& name : names) {
        if (text == name.text)
            return name.value;
    }
    return std::nullopt;
}

// A minute as "yyyy-mm-ddThh:mm", the form date_time_text reads back without seconds; snprintf
// stops at 48 bytes, well above the 16 that a four-digit year needs.
std::string minute_text(WallMinute minute)
{
    const common::DateTime t = date_time_of(minute);
    char buffer[48];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buffer;
}

// A missing minute is written as "-", which optional_minute_of reads back as none.
std::string optional_minute_text(const std::optional<WallMinute>& minute)
{
    return minute ? minute_text(*minute) : "-";
}

// The run's start with seconds, 19 characters, read back by date_time_text with seconds set.
std::string second_text(const common::DateTime& t)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
        t.minute, t.second);
    return buffer;
}

// Reads a whole decimal number of the given type: empty text, a leading plus, trailing characters
// or a value outside the type give none. For example "12x" stops at the x and is refused, and "-1"
// is refused for an unsigned type, since from_chars takes a minus sign only for signed ones.
template <typename Number> std::optional<Number> number_of(std::string_view text)
{
    Number value {};
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "yyyy-mm-ddThh:mm" and, with seconds, ":ss" after it; a real date only.
std::optional<common::DateTime> date_time_text(std::string_view text, bool seconds)
{
    // The length and the separators at offsets 4, 7, 10, 13 and 16 are checked before any number
    // is read; then each field must read as a number, with the hour at most 23 and the minute and
    // second at most 59.
    if (text.size() != (seconds ? 19u : 16u) || text[4] != '-' || text[7] != '-' || text[10] != 'T'
        || text[13] != ':' || (seconds && text[16] != ':'))
        return std::nullopt;
    auto part = [&](size_t at, size_t size) { return number_of<int>(text.substr(at, size)); };
    const auto year = part(0, 4), month = part(5, 2), day = part(8, 2), hour = part(11, 2),
               minute = part(14, 2);
    // Without seconds the second is 0, so both forms fill the same DateTime.
    const auto second = seconds ? part(17, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    // std::chrono checks the day against its month and leap years, so a day that the month does
    // not have is refused rather than rolled into the next month.
    const std::chrono::year_month_day date { std::chrono::year { *year },
        std::chrono::month { unsigned(*month) }, std::chrono::day { unsigned(*day) } };
    if (!date.ok())
        return std::nullopt;
    return common::DateTime { *year, *month, *day, *hour, *minute, *second };
}

std::optional<std::optional<WallMinute>> optional_minute_of(std::string_view text)
{
    // The outer optional tells whether the text read; the inner one is the minute itself, empty
    // for "-".
    if (text == "-")
        return std::optional<WallMinute>();
    const auto time = date_time_text(text, false);
    if (!time)
        return std::nullopt;
    return std::optional<WallMinute>(wall_minute(*time));
}

// Only "0" and "1" are accepted; "01", "true" or an empty word give none.
std::optional<bool> flag_of(std::string_view text)
{
    if (text == "0" || text == "1")
        return text == "1";
    return std::nullopt;
}

// The first count words of line, split at single blanks, and the rest after
// them (the rest may hold blanks); none when there are fewer words.
std::optional<std::vector<std::string_view>> words_of(std::string_view line, size_t count)
{
    // Splits at each single blank, so two blanks in a row give an empty word. words_of("a b c", 2)
    // gives "a" and "b" with the rest "c"; words_of("a b", 2) lets the second word run to the end
    // and the rest is empty; words_of("a", 2) gives none.
    std::vector<std::string_view> words;
    size_t start = 0;
    while (words.size() < count) {
        const size_t blank = line.find(' ', start);
        if (blank == std::string_view::npos) {
            words.push_back(line.substr(start));
            // Moving start past the end marks that no rest follows, which the last step turns into
            // an empty rest.
            start = line.size() + 1;
            break;
        }
        words.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    if (words.size() < count)
        return std::nullopt;
    words.push_back(start <= line.size() ? line.substr(start) : std::string_view {});
    return words;
}

// Checks a state file line by line into the table it is given. The next and row flags carry across
// lines so that end can tell what was never seen, and load_state stops at the first line that
// returns a problem.
class StateParser {
public:
    explicit StateParser(StateTable& state)
        : m_state(state)
    {
    }

    // The problem of line number (from 1), or "" when it reads.
    std::string line(size_t number, std::string_view text)
    {
        if (number == 1)
            return text == header ? "" : "it does not start with \"" + std::string(header) + "\"";
        // Lines are dispatched by their prefix, so the kinds may come in any order after the
        // header; the numbering checks in next and run hold whichever comes first.
        if (text.starts_with("next "))
            return next(text.substr(5));
        if (text.starts_with("row "))
            return row(text);
        if (text.starts_with("run "))
            return run(text);
        return "it holds a line of no known kind";
    }

    // The problem of the whole, once every line read.
    std::string end(size_t lines)
    {
        // A file with no lines at all is refused rather than read as an empty state.
        if (lines == 0)
            return "it is empty";
        if (!m_next_seen)
            return "it has no \"next\" line";
        // Every row needs its row line, but run lines are optional, so a row with no history still
        // loads.
        for (int row = 0; row < job_count; ++row) {
            if (!m_row_seen[row])
                return "it has no line for row " + std::to_string(row + 1);
        }
        return {};
    }

private:
    std::string next(std::string_view text)
    {
        const auto id = number_of<std::uint64_t>(text);
        // Zero is refused, and so is a second next line.
        if (!id || *id == 0 || m_next_seen)
            return "its \"next\" line is not one number above 0";
        m_next_seen = true;
        m_state.next_id = *id;
        // Runs read before this line were checked only for their order; here the last run of each
        // row, its highest number, must lie below next.
        for (const RowState& row : m_state.rows) {
            if (!row.runs.empty() && row.runs.back().id >= *id)
                return "a run has a number it has not given out yet";
        }
        return {};
    }

    std::optional<int> row_number(std::string_view text)
    {
        // Rows are numbered from 1 in the file and from 0 in the table: "10" gives index 9, while
        // "0" or "11" give none.
        const auto number = number_of<int>(text);
        if (!number || *number < 1 || *number > job_count)
            return std::nullopt;
        return *number - 1;
    }

    std::string row(std::string_view text)
    {
        // Seven words and an empty rest: "row", the number, three flags and two minutes; anything
        // after the seventh word is refused.
        const auto words = words_of(text, 7);
        if (!words || !(*words)[7].empty())
            return "a row line does not have its seven parts";
        const auto& w = *words;
        const auto index = row_number(w[1]);
        const auto catch_up = flag_of(w[2]), skip = flag_of(w[3]), notify = flag_of(w[4]);
        const auto examined = optional_minute_of(w[5]), last_start = optional_minute_of(w[6]);
        if (!index || !catch_up || !skip || !notify || !examined || !last_start)
            return "a row line holds a value that is not a row, a 0 or 1, or a minute";
        // A second line for the same row would overwrite the first without notice, so it is
        // refused.
        if (m_row_seen[*index])
            return "row " + std::to_string(*index + 1) + " has two row lines";
        m_row_seen[*index] = true;
        RowState& row = m_state.rows[*index];
        row.options = { *catch_up, *skip, *notify };
        row.examined = *examined;
        row.last_start = *last_start;
        return {};
    }

    std::string run(std::string_view text)
    {
        // Eleven words, then the reason as the rest of the line, which may hold blanks or be
        // empty.
        const auto words = words_of(text, 11);
        if (!words)
            return "a run line does not have its eleven parts";
        const auto& w = *words;
        const auto index = row_number(w[1]);
        const auto id = number_of<std::uint64_t>(w[2]);
        const auto due = date_time_text(w[3], false);
        const auto started = date_time_text(w[4], true);
        const auto trigger = value_of(trigger_names, w[5]);
        const auto status = value_of(status_names, w[6]);
        const auto value = number_of<int>(w[7]);
        const auto duration = number_of<std::int64_t>(w[8]);
        const auto bytes = number_of<std::uint64_t>(w[9]);
        const auto pid = number_of<int>(w[10]);
        // A negative duration or pid is refused; value may be any int, since it holds an exit
        // status or a signal number.
        if (!index || !id || !due || !started || !trigger || !status || !value || !duration || !bytes || !pid
            || *duration < 0 || *pid < 0)
            return "a run line holds a value out of its form";
        // The reason is measured in bytes, against the same limit that state_lines cuts to.
        if (w[11].size() > reason_limit)
            return "a run line gives a reason longer than " + std::to_string(reason_limit) + " bytes";
        std::deque<RunRecord>& runs = m_state.rows[*index].runs;
        // Each row's runs must rise in number; an equal number counts as out of order, so
        // duplicates are refused too.
        if (!runs.empty() && runs.back().id >= *id)
            return "the runs of row " + std::to_string(*index + 1) + " are out of order";
        // Checked only once next is known; runs read before it are checked when the next line
        // arrives.
        if (m_next_seen && *id >= m_state.next_id)
            return "a run has a number it has not given out yet";
        // A row already holding runs_kept runs refuses another, matching the cap on each row's
        // history.
        if (runs.size() == runs_kept)
            return "row " + std::to_string(*index + 1) + " has more than " + std::to_string(runs_kept)
                + " runs";
        // due was read as a DateTime and is stored as a WallMinute; the reason keeps the bytes it
        // was written with.
        runs.push_back({ *id, wall_minute(*due), *started, RunTrigger(*trigger), RunStatus(*status), *value,
            *duration, *bytes, *pid, std::string(w[11]) });
        return {};
    }

    StateTable& m_state;
    bool m_next_seen { false };
    std::array<bool, job_count> m_row_seen {};
};

} // namespace

// Exited counts as a failure only with a non-zero status, and Running and Skipped never do; the
// last return covers a status value outside the enum.
bool is_failure(const RunRecord& run)
{
    switch (run.status) {
    case RunStatus::Running:
    case RunStatus::Skipped:
        return false;
    case RunStatus::Exited:
        return run.value != 0;
    case RunStatus::Signalled:
    case RunStatus::NotStarted:
    case RunStatus::Lost:
        return true;
    }
    return false;
}

std::string run_end_text(const RunRecord& run)
{
    switch (run.status) {
    case RunStatus::Running:
        return "Still running.";
    case RunStatus::Exited:
        return run.value == 0 ? "Ended with status 0."
                              : "Failed: it ended with status " + std::to_string(run.value) + ".";
    case RunStatus::Signalled: {
        // sigabbrev_np gives the signal's name without its SIG prefix, or null for a number it
        // does not know, and then the name is left out: signal 9 reads "Failed: it was ended by
        // signal 9 (SIGKILL).".
        const char* name = sigabbrev_np(run.value);
        return "Failed: it was ended by signal " + std::to_string(run.value)
            + (name != nullptr ? std::string(" (SIG") + name + ")" : std::string()) + ".";
    }
    case RunStatus::NotStarted:
        return "Failed: not started. " + run.reason;
    case RunStatus::Skipped:
        return "Skipped: the run before it was still running.";
    case RunStatus::Lost:
        return "Failed: tobrin lost sight of it. " + run.reason;
    }
    return {};
}

std::string duration_text(const RunRecord& run)
{
    // No duration is shown for runs that never started, were skipped or still run; ended and Lost
    // runs show theirs.
    if (run.status == RunStatus::NotStarted || run.status == RunStatus::Skipped
        || run.status == RunStatus::Running)
        return {};
    const std::int64_t ms = run.duration_ms;
    char buffer[64];
    // Three ranges, each truncating toward zero: 1250 ms gives "1.25 s"; 125000 ms gives 2 min and
    // 125 % 60 = 5 s; 3720000 ms gives 1 h and 62 % 60 = 2 min.
    if (ms < 60000)
        std::snprintf(buffer, sizeof buffer, "%.2f s", double(ms) / 1000);
    else if (ms < 3600000)
        std::snprintf(
            buffer, sizeof buffer, "%lld min %lld s", (long long)(ms / 60000), (long long)(ms / 1000 % 60));
    else
        std::snprintf(buffer, sizeof buffer, "%lld h %lld min", (long long)(ms / 3600000),
            (long long)(ms / 60000 % 60));
    return buffer;
}

StateOutcome load_state(StateTable& state, const std::string& path)
{
    std::error_code error;
    // symlink_status looks at the name itself rather than at what a link points to, so a link is
    // seen as a link.
    const auto status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return { StateFailure::Missing, {} };
    // The state is tobrin's own file: a link in its place was put there by
    // someone else, and following it would let them choose what tobrin runs.
    if (status.type() == std::filesystem::file_type::symlink)
        return { StateFailure::Unreadable, "it is a link, not a file of its own" };
    // A folder, a FIFO or a device is refused before anything is read.
    if (status.type() != std::filesystem::file_type::regular)
        return { StateFailure::Unreadable, "it is not a regular file" };
    common::TextReader reader;
    // Parsed into a fresh table, so a failure on any line leaves the caller's state untouched.
    StateTable loaded;
    StateParser parser(loaded);
    std::string line;
    size_t number = 0;
    // If open fails, the loop is skipped and the reader's outcome below reports why.
    if (reader.open(path, state_file_limits)) {
        while (reader.read_line(line)) {
            ++number;
            std::string problem = parser.line(number, line);
            if (!problem.empty())
                return { StateFailure::Unreadable,
                    "it is no tobrin state: line " + std::to_string(number) + ": " + problem };
        }
    }
    // A read that the reader stopped is reported from its outcome before the whole file is
    // checked.
    if (!reader.outcome().ok())
        return { StateFailure::Unreadable, common::failure_clause(reader.outcome()) };
    // number counts the lines read, so an empty file gives 0 and the "it is empty" problem.
    std::string problem = parser.end(number);
    if (!problem.empty())
        return { StateFailure::Unreadable, "it is no tobrin state: " + problem };
    state = std::move(loaded);
    return {};
}

std::vector<std::string> state_lines(const StateTable& state)
{
    // The order here, header, then next, then the row lines, then the runs, is the order that
    // StateParser accepts.
    std::vector<std::string> lines { std::string(header), "next " + std::to_string(state.next_id) };
    for (int index = 0; index < job_count; ++index) {
        const RowState& row = state.rows[index];
        const std::string number = std::to_string(index + 1);
        // Each row line has seven words, with a missing minute written as "-".
        lines.push_back("row " + number + " " + (row.options.catch_up ? "1 " : "0 ")
            + (row.options.skip_if_running ? "1 " : "0 ") + (row.options.notify_on_failure ? "1 " : "0 ")
            + optional_minute_text(row.examined) + " " + optional_minute_text(row.last_start));
    }
    for (int index = 0; index < job_count; ++index) {
        for (const RunRecord& run : state.rows[index].runs) {
            // Cut to reason_limit bytes, so the line passes the parser's length check when it is
            // read back.
            std::string reason = run.reason.substr(0, reason_limit);
            // A line end in a reason would end the run's line early.
            for (char& c : reason) {
                if (c == '\r' || c == '\n')
                    c = ' ';
            }
            // The reason comes last because it may hold blanks; words_of keeps it as the rest of
            // the line.
            lines.push_back("run " + std::to_string(index + 1) + " " + std::to_string(run.id) + " "
                + minute_text(run.due) + " " + second_text(run.started) + " "
                + name_of(trigger_names, int(run.trigger)) + " " + name_of(status_names, int(run.status))
                + " " + std::to_string(run.value) + " " + std::to_string(run.duration_ms) + " "
                + std::to_string(run.output_bytes) + " " + std::to_string(run.pid) + " " + reason);
        }
    }
    return lines;
}

common::FileOutcome save_state(const StateTable& state, const std::string& path)
{
    std::error_code error;
    // A link under the name is refused rather than written through; any other trouble with the
    // name is left to the atomic save.
    if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::symlink)
        return { common::FileFailure::LinkRefused, "it is a link, not a file of its own" };
    return common::save_lines_atomically(path, state_lines(state));
}

} // namespace tobrin
