#include "common/program_starter.h"

#include "common/text_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace common {

std::vector<std::string> split_command_line(const std::string& command_line)
{
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    for (char c : command_line) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(word);
    return words;
}

std::string find_program(const std::string& word, const std::string& own_folder)
{
    auto executable = [](const std::string& path) {
        struct stat info { };
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (word.empty())
        return {};
    if (word.find('/') != std::string::npos)
        return executable(word) ? word : std::string {};
    std::vector<std::string> folders { own_folder };
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = rest.find(':');
        // An empty entry is the current folder, as the shell reads it.
        const std::string_view folder = rest.substr(0, colon);
        folders.emplace_back(folder.empty() ? "." : folder);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        std::string candidate = join_path(folder, word);
        if (executable(candidate))
            return candidate;
    }
    return {};
}

std::string own_program_folder()
{
    std::string path(4096, '\0');
    const ssize_t size = readlink("/proc/self/exe", path.data(), path.size());
    if (size <= 0 || size_t(size) >= path.size())
        return {};
    path.resize(size_t(size));
    const size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void close_other_descriptors(std::initializer_list<int> keep, long limit)
{
    // Each span between two kept descriptors goes in one call where the
    // kernel has close_range.
    auto close_span = [limit](int first, unsigned last) {
        if (close_range(unsigned(first), last, 0) == 0)
            return;
        for (long descriptor = first; descriptor <= long(last) && descriptor < limit; ++descriptor)
            close(int(descriptor));
    };
    int from = STDERR_FILENO + 1;
    for (;;) {
        int next = -1; // the lowest kept descriptor from on
        for (int kept : keep) {
            if (kept >= from && (next < 0 || kept < next))
                next = kept;
        }
        if (next < 0)
            break;
        if (next > from)
            close_span(from, unsigned(next - 1));
        from = next + 1;
    }
    close_span(from, ~0U);
}

void restore_default_signals()
{
    struct sigaction normal { };
    normal.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &normal, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

namespace {

// What the started program's own process does between fork and exec: only
// calls that are safe after a fork in a process with threads.
[[noreturn]] void become_program(const char* program, char* const* argv, int report, long descriptors)
{
    setsid();
    // The report pipe moves above the standard descriptors before they are replaced.
    int out = fcntl(report, F_DUPFD_CLOEXEC, 3);
    int null = open("/dev/null", O_RDWR);
    if (out < 0 || null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0
        || dup2(null, STDERR_FILENO) < 0) {
        int error = errno;
        if (out >= 0)
            (void)!write(out, &error, sizeof error);
        _exit(127);
    }
    close_other_descriptors({ out }, descriptors);
    // Signals the scheduler ignores or blocks are the program's own again.
    restore_default_signals();
    execv(program, argv);
    int error = errno;
    (void)!write(out, &error, sizeof error);
    _exit(127);
}

} // namespace

bool start_detached(const std::string& program, const std::vector<std::string>& words)
{
    if (program.empty() || words.empty())
        return false;
    // Everything the children need is made before the fork.
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const long descriptors = sysconf(_SC_OPEN_MAX) > 0 ? sysconf(_SC_OPEN_MAX) : 1024;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;

    const pid_t middle = fork();
    if (middle == 0) {
        // The middle process starts the program and ends at once, so the
        // program is no child of ours and never waits as a zombie.
        close(report[0]);
        const pid_t child = fork();
        if (child == 0)
            become_program(program.c_str(), argv.data(), report[1], descriptors);
        if (child < 0) {
            int error = errno;
            (void)!write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(report[1]);
    if (middle < 0) {
        close(report[0]);
        return false;
    }
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) { }
    // The pipe closes on a successful exec with nothing written; a failure
    // writes its error number first.
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) { }
    close(report[0]);
    return got == 0;
}

} // namespace common
