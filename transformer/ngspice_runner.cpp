/*
 * Runs ngspice transient simulations one at a time through its shared-library callbacks, handing
 * each data point to a listener and collecting the error lines that explain a failure. The
 * callbacks and run_transient share one process-wide SimulatorState. The turn mutex keeps whole
 * runs apart, while the other mutex guards the fields the callbacks touch. A run loads the
 * netlist, starts it in the background and then waits on the condition variable. The wait ends
 * when the background thread ends, when ngspice exits, or when the cancel flag or the listener
 * asks for a halt; the circuit is then removed and the outcome reported.
 */
#include "transformer/ngspice_runner.h"

#include <ngspice/sharedspice.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>

namespace transformer {

namespace {

// What the callbacks share with the run waiting for them. ngspice is one
// simulator per process, so this is too.
struct SimulatorState {
    std::mutex turn; // held for the whole of one run
    std::mutex mutex; // guards everything below
    std::condition_variable changed;
    bool initialised { false };
    bool exited { false }; // ngspice asked to quit: it cannot run again
    // Set only from a successful load until the wait ends, so vector and data callbacks that
    // arrive outside that window are dropped.
    SpiceListener* listener { nullptr };
    std::vector<double> values;
    bool stop_asked { false };
    // Reset to false just before bg_run; on_thread, the idle timeout or a halt sets it back to end
    // the wait.
    bool thread_ended { true };
    std::vector<std::string> error_lines;
};

SimulatorState& state()
{
    static SimulatorState s;
    return s;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A line ngspice writes to its error stream that tells why a run failed.
bool is_error_line(const std::string& line)
{
    const std::string l = lower(line);
    // Checked before the failure signs, so a line holding both "meas" and "error" is still
    // dropped.
    if (l.find("meas") != std::string::npos)
        return false; // a figure that could not be measured, not a failed run
    for (const char* sign : { "error", "too small", "aborted", "singular", "not converge", "convergence" })
        if (l.find(sign) != std::string::npos)
            return true;
    return false;
}

int on_output(char* text, int, void*)
{
    if (!text)
        return 0;
    const std::string line(text);
    const std::string prefix = "stderr ";
    // Only lines starting with "stderr " count; the prefix is cut off before storing, and at most
    // 20 lines are kept.
    if (line.rfind(prefix, 0) != 0)
        return 0;
    SimulatorState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.error_lines.size() < 20 && is_error_line(line))
        s.error_lines.push_back(line.substr(prefix.size()));
    return 0;
}

int on_status(char*, int, void*) { return 0; }

int on_exit(int, NG_BOOL, NG_BOOL, int, void*)
{
    SimulatorState& s = state();
    std::lock_guard lock(s.mutex);
    s.exited = true;
    s.changed.notify_all();
    return 0;
}

int on_vectors(pvecinfoall info, int, void*)
{
    SimulatorState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.listener || !info)
        return 0;
    std::vector<std::string> names;
    for (int i = 0; i < info->veccount; ++i)
        names.push_back(lower(info->vecs[i]->vecname));
    // Sizes values to the announced vectors so on_data can write each point by index.
    s.values.assign(names.size(), 0);
    s.listener->vectors(names);
    return 0;
}

int on_data(pvecvaluesall data, int, int, void*)
{
    SimulatorState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.listener || s.stop_asked || !data)
        return 0;
    // Taking the smaller count keeps a data record with more vectors than announced from writing
    // past the end of values.
    const auto count = std::min(static_cast<std::size_t>(data->veccount), s.values.size());
    for (std::size_t i = 0; i < count; ++i)
        s.values[i] = data->vecsa[i]->creal;
    // A false answer from the listener sets stop_asked, so later points are ignored and the
    // waiting run wakes to halt the thread.
    if (!s.listener->point(s.values)) {
        s.stop_asked = true;
        s.changed.notify_all();
    }
    return 0;
}

int on_thread(NG_BOOL not_running, int, void*)
{
    SimulatorState& s = state();
    std::lock_guard lock(s.mutex);
    s.thread_ended = not_running;
    s.changed.notify_all();
    return 0;
}

void command(const char* text)
{
    // ngSpice_Command takes a non-const char*, so it gets a writable copy of the text.
    std::string copy(text);
    ngSpice_Command(copy.data());
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

SpiceRun failed(SpiceFailure failure, std::string message)
{
    SpiceRun run;
    run.failure = failure;
    run.message = std::move(message);
    return run;
}

} // namespace

SpiceRun NgspiceRunner::run_transient(
    const std::string& netlist, SpiceListener& listener, const std::atomic<bool>& cancel)
{
    SimulatorState& s = state();
    std::lock_guard turn(s.turn);
    if (cancel)
        return failed(SpiceFailure::Cancelled, {});
    if (!s.initialised) {
        ngSpice_Init(on_output, on_status, on_exit, on_data, on_vectors, on_thread, nullptr);
        s.initialised = true;
    }
    {
        std::lock_guard lock(s.mutex);
        if (s.exited)
            return failed(
                SpiceFailure::Failed, "ngspice has stopped and cannot run again until the program restarts.");
        s.error_lines.clear();
        s.stop_asked = false;
        s.listener = nullptr;
    }

    std::vector<std::string> lines;
    std::istringstream in(netlist);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // These pointers point into the strings in lines, which must outlive the ngSpice_Circ call;
    // the final null ends the array.
    std::vector<char*> circuit;
    for (std::string& line : lines)
        circuit.push_back(line.data());
    circuit.push_back(nullptr);
    const int loaded = ngSpice_Circ(circuit.data());
    std::string refused;
    {
        std::lock_guard lock(s.mutex);
        // Error lines were cleared before loading, so any line here came from this netlist; any
        // such line refuses the load even when ngSpice_Circ returned 0.
        if (loaded != 0 || !s.error_lines.empty()) {
            refused = s.error_lines.empty() ? "The netlist did not load." : joined(s.error_lines);
        } else {
            s.listener = &listener;
            s.thread_ended = false;
        }
    }
    // ngspice answers commands through the output callback, which takes the
    // lock: no command runs while it is held.
    if (!refused.empty()) {
        command("remcirc");
        return failed(SpiceFailure::Refused, refused);
    }

    command("bg_run");
    bool halted = false;
    {
        std::unique_lock lock(s.mutex);
        // A background thread that never started (bg_run refused) sends no
        // end; a second without one running counts as the end.
        auto idle_since = std::chrono::steady_clock::now();
        while (!s.thread_ended && !s.exited) {
            // The 10 ms timeout lets cancel be polled even when no callback signals.
            s.changed.wait_for(lock, std::chrono::milliseconds(10));
            if (ngSpice_running())
                idle_since = std::chrono::steady_clock::now();
            else if (std::chrono::steady_clock::now() - idle_since > std::chrono::seconds(1))
                s.thread_ended = true;
            // halted makes bg_halt run at most once per run; marking thread_ended true then ends
            // the loop.
            if (!halted && (cancel || s.stop_asked)) {
                // bg_halt waits for the thread, whose callbacks need the lock.
                lock.unlock();
                command("bg_halt");
                lock.lock();
                halted = true;
                s.thread_ended = true;
            }
        }
        s.listener = nullptr;
    }
    // Runs after every started run, whether halted or finished, so the next run starts with no
    // circuit loaded.
    command("destroy all");
    command("remcirc");

    std::lock_guard lock(s.mutex);
    // Cancel is checked first, so a cancelled run reports Cancelled even if it also gathered error
    // lines.
    if (cancel)
        return failed(SpiceFailure::Cancelled, {});
    if (s.exited)
        return failed(SpiceFailure::Failed, "ngspice has stopped: " + joined(s.error_lines));
    SpiceRun run;
    // A stop the listener asked for counts as success, and any error lines gathered after it are
    // ignored.
    run.stopped = s.stop_asked;
    if (!run.stopped && !s.error_lines.empty())
        return failed(SpiceFailure::Failed, joined(s.error_lines));
    return run;
}

} // namespace transformer
