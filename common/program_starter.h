// Starting another program from a command line, without waiting for it. The
// engines that start programs take a ProgramStarter so that a test can record
// the command lines instead; the desktop layer gives the real one. No Qt.
#pragma once

#include <string>
#include <vector>

namespace common {

// Window styles a started program is asked to use.
inline constexpr int style_normal = 1; // normal, with focus
inline constexpr int style_maximized = 3; // maximised, with focus
inline constexpr int style_minimized = 6; // minimised, without focus

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // False when the program cannot be started.
    virtual bool start_program(const std::string& command_line, int style) = 0;
};

// Splits a command line into words at blanks; double quotes group words that
// contain blanks and are removed ("\"/a b/c\" x" gives "/a b/c" and "x").
std::vector<std::string> split_command_line(const std::string& command_line);

} // namespace common
