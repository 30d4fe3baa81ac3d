#include "tobrin/autostart.h"

#include "common/testing/files.h"
#include "common/testing/temporary_folder.h"
#include "tobrin/tests/environment_variable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

using namespace tobrin;
using common::test_support::bytes_of;
using common::test_support::TemporaryFolder;
using tobrin::test_support::EnvironmentVariable;

namespace {

TEST(Autostart, ExecWordsAreQuotedWhereTheyHoldReservedCharacters)
{
    struct Case {
        const char* word;
        const char* exec;
    };
    const Case cases[] = {
        { "/usr/bin/tobrin", "/usr/bin/tobrin" },
        { "/opt/my tools/tobrin", "\"/opt/my tools/tobrin\"" },
        { "/opt/a\"b/tobrin", "\"/opt/a\\\"b/tobrin\"" },
        { "/opt/$HOME/`x`/tobrin", "\"/opt/\\$HOME/\\`x\\`/tobrin\"" },
        { "/opt/back\\slash", "\"/opt/back\\\\slash\"" },
        { "/opt/100%/tobrin", "/opt/100%%/tobrin" },
        { "/opt/it's/tobrin", "\"/opt/it's/tobrin\"" },
        { "", "\"\"" },
    };
    for (const Case& test : cases)
        EXPECT_EQ(exec_argument(test.word), test.exec) << test.word;
    // The Exec value is a string too, so its backslashes double once more.
    EXPECT_EQ(desktop_string(exec_argument("/opt/back\\slash")), "\"/opt/back\\\\\\\\slash\"");
    EXPECT_EQ(desktop_string(" lead\ttab\nline"), "\\slead\\ttab\\nline");
}

TEST(Autostart, TheEntryStartsTobrinInItsFolderAndIsAValidDesktopEntry)
{
    TemporaryFolder config;
    EnvironmentVariable config_home("XDG_CONFIG_HOME", config.path().c_str());
    const std::string folder = "/home/ann/my jobs";
    const std::string path = autostart_entry_path(folder);
    EXPECT_TRUE(path.starts_with(config.path() + "/autostart/au.com.vandra.tobrin-")) << path;
    EXPECT_TRUE(path.ends_with(".desktop"));
    EXPECT_NE(autostart_entry_path("/home/ann/other jobs"), path);
    EXPECT_FALSE(has_autostart_entry(folder));

    ASSERT_TRUE(write_autostart_entry("/opt/vandra suite/bin/tobrin", folder).ok());
    EXPECT_TRUE(has_autostart_entry(folder));
    const std::string entry = bytes_of(path);
    EXPECT_NE(entry.find("\nExec=\"/opt/vandra suite/bin/tobrin\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nPath=/home/ann/my jobs\n"), std::string::npos) << entry;
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n"));
    const int status = std::system(("desktop-file-validate '" + path + "' >&2").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_TRUE(remove_autostart_entry(folder).ok());
    EXPECT_FALSE(has_autostart_entry(folder));
    EXPECT_TRUE(remove_autostart_entry(folder).ok());
}

TEST(Autostart, ARelativeConfigHomeIsIgnored)
{
    EnvironmentVariable config_home("XDG_CONFIG_HOME", "relative/config");
    EnvironmentVariable home("HOME", "/home/ann");
    EXPECT_TRUE(autostart_entry_path("/srv/jobs").starts_with("/home/ann/.config/autostart/"))
        << autostart_entry_path("/srv/jobs");
}

} // namespace
