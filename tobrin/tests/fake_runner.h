// A job runner for tests: it starts nothing, records each command line, and
// keeps every run going until the test ends it; a refused command line
// fails as a missing program would. No Qt.
#pragma once

#include "tobrin/job_runner.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tobrin::test_support {

class FakeRunner final : public JobRunner {
public:
    Launch launch(const std::string& command_line, int, const RunName& run) override
    {
        m_launched.push_back(command_line);
        if (m_refused.contains(command_line))
            return { false, 0, "No program was found." };
        const int pid = m_next_pid++;
        m_files[pid] = run.files();
        return { true, pid, {} };
    }
    std::optional<RunEnd> ended(int pid, const RunName&) override
    {
        const auto found = m_ends.find(pid);
        if (found == m_ends.end())
            return std::nullopt;
        return found->second;
    }

    const std::vector<std::string>& launched() const { return m_launched; }
    void refuse(const std::string& command_line) { m_refused.insert(command_line); }
    // Every run started so far ends so.
    void end_all(const RunEnd& end)
    {
        for (int pid = 100; pid < m_next_pid; ++pid)
            m_ends.emplace(pid, end);
    }
    const RunFiles& files_of(int pid) const { return m_files.at(pid); }

private:
    std::vector<std::string> m_launched;
    std::set<std::string> m_refused;
    std::map<int, RunEnd> m_ends;
    std::map<int, RunFiles> m_files;
    int m_next_pid { 100 };
};

} // namespace tobrin::test_support
