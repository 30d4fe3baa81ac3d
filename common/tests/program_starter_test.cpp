#include "common/program_starter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace common;
using Words = std::vector<std::string>;

TEST(SplitCommandLine, BlanksSeparateAndQuotesGroup)
{
    struct Case {
        const char* line;
        Words expected;
    };
    const Case cases[] = {
        { "", {} },
        { "   ", {} },
        { "notepad", { "notepad" } },
        { "  touch  /tmp/a  b ", { "touch", "/tmp/a", "b" } },
        { "\"/opt/my tools/run\" -x", { "/opt/my tools/run", "-x" } },
        { "cmd \"two words\"three", { "cmd", "two wordsthree" } },
        { "cmd \"\"", { "cmd", "" } },
        { "c:\\windows\\notepad.exe a.txt", { "c:\\windows\\notepad.exe", "a.txt" } },
        { "tab\tseparated", { "tab", "separated" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_command_line(c.line), c.expected) << c.line;
}

// A forked child keeps the standard descriptors and those it names, in any
// order and side by side, and closes every other one; it reports through its
// exit status, one bit for each descriptor that survived.
TEST(CloseOtherDescriptors, KeepsTheNamedOnesAndTheStandardThreeOnly)
{
    struct Row {
        const char* what;
        std::vector<int> keep; // indexes into the descriptors opened
    };
    const Row rows[] = {
        { "none kept", {} },
        { "the first", { 0 } },
        { "two apart, named high first", { 4, 1 } },
        { "two side by side", { 2, 3 } },
        { "the last", { 5 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int opened[6];
        for (int& descriptor : opened)
            descriptor = open("/dev/null", O_RDONLY);
        int expected = 0;
        std::vector<int> keep;
        for (int index : row.keep) {
            keep.push_back(opened[index]);
            expected |= 1 << index;
        }
        const pid_t child = fork();
        if (child == 0) {
            if (keep.size() == 2)
                close_other_descriptors({ keep[0], keep[1] }, 65536);
            else if (keep.size() == 1)
                close_other_descriptors({ keep[0] }, 65536);
            else
                close_other_descriptors({}, 65536);
            int open_now = 0;
            for (int index = 0; index < 6; ++index)
                if (fcntl(opened[index], F_GETFD) != -1)
                    open_now |= 1 << index;
            const bool standard = fcntl(STDIN_FILENO, F_GETFD) != -1 && fcntl(STDERR_FILENO, F_GETFD) != -1;
            _exit(standard ? open_now : 127);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (int descriptor : opened)
            close(descriptor);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), expected);
    }
}
