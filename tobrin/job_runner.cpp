#include "tobrin/job_runner.h"

#include "common/program_starter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tobrin {

namespace {

// The part of the output kept from its start; the marker of what was left
// out between it and the last part fits in what is left over.
constexpr std::uint64_t marker_room = 128;
constexpr std::uint64_t output_head_kept = output_kept - output_tail_kept - marker_room;

std::int64_t monotonic_ms()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Number texts for the watcher, which may call no allocating function.
struct LineBuffer {
    char text[256] {};
    size_t size { 0 };
    void add(const char* part)
    {
        while (*part != '\0' && size < sizeof text)
            text[size++] = *part++;
    }
    void add(std::uint64_t value)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0 && size < sizeof text)
            text[size++] = digits[--count];
    }
};

void write_all(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        data += done;
        size -= size_t(done);
    }
}

struct WatchPlan {
    const char* program;
    char* const* argv;
    int report; // the start's error number goes here, or nothing on success
    int output;
    const char* end_temporary;
    const char* end;
    char* tail; // output_tail_kept bytes, made before the fork
};

// What the watcher does between fork and its end: only calls that are safe
// after a fork in a process with threads.
[[noreturn]] void watch(WatchPlan plan)
{
    setsid();
    // The two descriptors it was given move above the standard ones, which
    // then lead nowhere (tobrin may have started with one of them closed).
    for (int* descriptor : { &plan.report, &plan.output }) {
        if (*descriptor <= STDERR_FILENO)
            *descriptor = fcntl(*descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    }
    const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (plan.report < 0 || plan.output < 0 || nowhere < 0) {
        int error = errno;
        if (plan.report >= 0)
            write_all(plan.report, reinterpret_cast<const char*>(&error), sizeof error);
        _exit(1);
    }
    for (int standard : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO }) {
        if (nowhere != standard)
            dup2(nowhere, standard);
    }
    // The watcher may outlive tobrin: it keeps none of tobrin's descriptors
    // (its folder lock, its windows' connection), only the two it was given.
    common::close_other_descriptors({ plan.report, plan.output }, 65536);
    // Signals tobrin ignores or blocks are the job's own again.
    common::restore_default_signals();

    int pipe_ends[2];
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0 || pipe2(pipe_ends, O_CLOEXEC) != 0) {
        int error = errno;
        write_all(plan.report, reinterpret_cast<const char*>(&error), sizeof error);
        _exit(1);
    }
    const std::int64_t start = monotonic_ms();
    const pid_t job = fork();
    if (job == 0) {
        if (dup2(null, STDIN_FILENO) < 0 || dup2(pipe_ends[1], STDOUT_FILENO) < 0
            || dup2(pipe_ends[1], STDERR_FILENO) < 0) {
            int error = errno;
            write_all(plan.report, reinterpret_cast<const char*>(&error), sizeof error);
            _exit(127);
        }
        // Nothing of tobrin's reaches the job beyond its three standard descriptors.
        if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
            for (int descriptor = 3; descriptor < 65536; ++descriptor)
                fcntl(descriptor, F_SETFD, FD_CLOEXEC);
        }
        execv(plan.program, plan.argv);
        int error = errno;
        write_all(plan.report, reinterpret_cast<const char*>(&error), sizeof error);
        _exit(127);
    }
    if (job < 0) {
        int error = errno;
        write_all(plan.report, reinterpret_cast<const char*>(&error), sizeof error);
        _exit(1);
    }
    close(plan.report);
    close(pipe_ends[1]);
    close(null);

    // The job's end, rather than the end of its output, ends the run: a
    // program it left running in the background may hold the output open.
    const int job_handle = int(syscall(SYS_pidfd_open, job, 0));
    std::uint64_t total = 0;
    std::uint64_t tail_size = 0; // bytes after the first part, the last of them in the ring
    char buffer[16384];
    bool job_ended = false;
    int status = 0;
    bool output_open = true;
    while (output_open) {
        if (job_ended)
            fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
        else {
            pollfd waits[2] = { { pipe_ends[0], POLLIN, 0 }, { job_handle, POLLIN, 0 } };
            const int count = poll(waits, job_handle >= 0 ? 2 : 1, job_handle >= 0 ? -1 : 200);
            if (count < 0 && errno != EINTR)
                break;
            const bool exited
                = job_handle >= 0 ? (waits[1].revents & POLLIN) != 0 : waitpid(job, &status, WNOHANG) == job;
            if (exited) {
                if (job_handle >= 0)
                    while (waitpid(job, &status, 0) < 0 && errno == EINTR) { }
                job_ended = true;
                continue;
            }
            if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
        }
        const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The end of the output, or nothing more once the job has ended.
            output_open = false;
            break;
        }
        size_t at = 0;
        if (total < output_head_kept) {
            const size_t head = size_t(std::min<std::uint64_t>(output_head_kept - total, std::uint64_t(got)));
            write_all(plan.output, buffer, head);
            at = head;
        }
        for (; at < size_t(got); ++at)
            plan.tail[tail_size++ % output_tail_kept] = buffer[at];
        total += std::uint64_t(got);
    }
    if (!job_ended)
        while (waitpid(job, &status, 0) < 0 && errno == EINTR) { }
    const std::int64_t duration = monotonic_ms() - start;

    if (tail_size > output_tail_kept) {
        LineBuffer marker;
        marker.add("\n[... ");
        marker.add(tail_size - output_tail_kept);
        marker.add(" bytes left out ...]\n");
        write_all(plan.output, marker.text, marker.size);
        const size_t split = size_t(tail_size % output_tail_kept);
        write_all(plan.output, plan.tail + split, size_t(output_tail_kept) - split);
        write_all(plan.output, plan.tail, split);
    } else {
        write_all(plan.output, plan.tail, size_t(tail_size));
    }
    close(plan.output);

    LineBuffer line;
    if (WIFSIGNALED(status)) {
        line.add("signal ");
        line.add(std::uint64_t(WTERMSIG(status)));
    } else {
        line.add("exit ");
        line.add(std::uint64_t(WEXITSTATUS(status)));
    }
    line.add(" ");
    line.add(std::uint64_t(duration < 0 ? 0 : duration));
    line.add(" ");
    line.add(total);
    line.add("\n");
    const int end = open(plan.end_temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (end >= 0) {
        write_all(end, line.text, line.size);
        close(end);
        rename(plan.end_temporary, plan.end);
    }
    _exit(0);
}

std::string quoted(const std::string& word) { return "\"" + word + "\""; }

} // namespace

std::optional<RunEnd> parse_end_line(const std::string& line)
{
    std::string_view rest(line);
    if (rest.ends_with('\n'))
        rest.remove_suffix(1);
    RunEnd end;
    if (rest.starts_with("exit ")) {
        end.status = RunStatus::Exited;
        rest.remove_prefix(5);
    } else if (rest.starts_with("signal ")) {
        end.status = RunStatus::Signalled;
        rest.remove_prefix(7);
    } else {
        return std::nullopt;
    }
    std::uint64_t numbers[3] {};
    for (int i = 0; i < 3; ++i) {
        const size_t blank = rest.find(' ');
        const std::string_view word = rest.substr(0, blank);
        const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), numbers[i]);
        if (word.empty() || error != std::errc {} || stop != word.data() + word.size()
            || (i < 2) == (blank == std::string_view::npos))
            return std::nullopt;
        rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
    }
    if (numbers[0] > 255)
        return std::nullopt;
    end.value = int(numbers[0]);
    end.duration_ms = std::int64_t(numbers[1]);
    end.output_bytes = numbers[2];
    return end;
}

RunFiles RunName::files() const
{
    std::string stem(folder);
    stem += std::to_string(id);
    return { stem + ".out", stem + ".end" };
}

Launch WatchedRunner::launch(const std::string& command_line, int, const RunName& run)
{
    const RunFiles files = run.files();
    const std::vector<std::string> words = common::split_command_line(command_line);
    if (words.empty())
        return { false, 0, "The command line is empty." };
    const std::string program = common::find_program(words.front(), m_own_folder);
    if (program.empty())
        return { false, 0, "No program " + quoted(words.front()) + " was found that can be run." };

    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const std::string end_temporary = files.end + ".part";
    std::vector<char> tail(output_tail_kept);

    const int output
        = open(files.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (output < 0)
        return { false, 0,
            "Its output file " + quoted(files.output) + " could not be made (" + std::strerror(errno)
                + ")." };
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        close(output);
        return { false, 0, std::string("It could not be started (") + std::strerror(error) + ")." };
    }
    const WatchPlan plan { program.c_str(), argv.data(), report[1], output, end_temporary.c_str(),
        files.end.c_str(), tail.data() };
    const pid_t watcher = fork();
    if (watcher == 0) {
        close(report[0]);
        watch(plan);
    }
    const int fork_error = errno;
    close(report[1]);
    close(output);
    if (watcher < 0) {
        close(report[0]);
        unlink(files.output.c_str());
        return { false, 0, std::string("It could not be started (") + std::strerror(fork_error) + ")." };
    }
    // The pipe closes with nothing in it once the program runs; a failed
    // start writes its error number first.
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) { }
    close(report[0]);
    if (got != 0) {
        while (waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) { }
        unlink(files.output.c_str());
        return { false, 0,
            quoted(program) + " could not be started (" + std::strerror(got > 0 ? error : EIO) + ")." };
    }
    m_children.insert(watcher);
    return { true, watcher, {} };
}

std::optional<RunEnd> WatchedRunner::ended(int pid, const RunName& run)
{
    auto read_end = [&run]() -> std::optional<RunEnd> {
        const int fd = open(run.files().end.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return std::nullopt;
        char text[128];
        const ssize_t got = read(fd, text, sizeof text - 1);
        close(fd);
        if (got <= 0)
            return RunEnd { RunStatus::Lost, 0, 0, 0, "Its end file could not be read." };
        const std::optional<RunEnd> end = parse_end_line(std::string(text, size_t(got)));
        return end ? *end : RunEnd { RunStatus::Lost, 0, 0, 0, "Its end file holds no status." };
    };
    const RunEnd lost { RunStatus::Lost, 0, 0, 0, "It ended without leaving its status." };
    if (m_children.contains(pid)) {
        const pid_t waited = waitpid(pid, nullptr, WNOHANG);
        if (waited == 0)
            return std::nullopt;
        m_children.erase(pid);
        return read_end().value_or(lost);
    }
    // A run started by an earlier tobrin: its end file tells first, as its
    // watcher's number may since have gone to another process.
    if (std::optional<RunEnd> end = read_end())
        return end;
    if (pid > 0 && (kill(pid, 0) == 0 || errno == EPERM))
        return std::nullopt;
    return read_end().value_or(lost);
}

} // namespace tobrin
