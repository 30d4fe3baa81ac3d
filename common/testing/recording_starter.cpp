#include "common/testing/recording_starter.h"

namespace common::test_support {

void PrintTo(const StartRequest& request, std::ostream* out)
{
    *out << '"' << request.command_line << "\" in style " << request.style;
}

bool RecordingStarter::start_program(const std::string& command_line, int style)
{
    m_requests.push_back({ command_line, style });
    return !m_refuse_all && !command_line.empty() && !m_refused.contains(command_line);
}

} // namespace common::test_support
