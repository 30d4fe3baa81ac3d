// A program starter for tests: it starts nothing, records each command line
// and window style it is asked to start, and answers as a real starter would
// for a program that starts or one that cannot. No Qt.
#pragma once

#include "common/program_starter.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace common::test_support {

struct StartRequest {
    std::string command_line;
    int style { style_normal };
    bool operator==(const StartRequest&) const = default;
};

// Readable failure messages.
void PrintTo(const StartRequest& request, std::ostream* out);

class RecordingStarter final : public ProgramStarter {
public:
    // Fails for an empty command line, one refused, or any once all are.
    bool start_program(const std::string& command_line, int style) override;

    // Every request so far, in order.
    const std::vector<StartRequest>& requests() const { return m_requests; }
    // The command line cannot be started from now on, as a missing program.
    void refuse(const std::string& command_line) { m_refused.insert(command_line); }
    // No command line can be started from now on.
    void refuse_all() { m_refuse_all = true; }

private:
    std::vector<StartRequest> m_requests;
    std::set<std::string> m_refused;
    bool m_refuse_all { false };
};

} // namespace common::test_support
