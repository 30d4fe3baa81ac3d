// Starting another program from a command line, without waiting for it. The
// engines that start programs take a ProgramStarter so that a test can record
// the command lines instead; the desktop layer gives the real one, built on
// start_detached here. Command lines are bytes and reach the program as they
// are, whatever their encoding. No Qt.
#pragma once

#include <initializer_list>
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

// The program a command's first word names: a word holding a "/" is the path
// itself; a bare name is looked for in own_folder first, then along PATH.
// "" when no executable file of that name is found.
std::string find_program(const std::string& word, const std::string& own_folder);

// The folder of the running program, from the system, byte for byte.
std::string own_program_folder();

// Starts program (a path) with argv[0] and the arguments in words, as a
// process of its own: it reads from and writes to /dev/null, inherits no
// other descriptor, runs in a session of its own and is never waited for,
// nor left behind as a zombie. False when it could not be started.
bool start_detached(const std::string& program, const std::vector<std::string>& words);

// Two steps of a child between fork and exec. Both are async-signal-safe and
// allocate nothing, so a process with threads may take them in a child it
// has forked.
//
// Closes every descriptor above the standard three except those in keep;
// where close_range is missing, those below limit one by one.
void close_other_descriptors(std::initializer_list<int> keep, long limit);
// Gives every signal its default handling and unblocks them all, so that a
// program started by one that ignores or blocks signals has them back.
void restore_default_signals();

} // namespace common
