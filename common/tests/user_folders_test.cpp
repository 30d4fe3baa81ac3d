// The XDG base folders: only an absolute path in the variable counts.
#include "common/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using common::base_folder;

namespace {

// Sets an environment variable for the life of the object, then puts back
// what it held.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(UserFolders, OnlyAnAbsoluteVariableReplacesTheDefault)
{
    struct Row {
        const char* value;
        const char* home;
        const char* expected;
    };
    const Row rows[] = {
        { "/data/mine", "/home/ann", "/data/mine" }, { nullptr, "/home/ann", "/home/ann/.local/share" },
        { "", "/home/ann", "/home/ann/.local/share" },
        { "relative/share", "/home/ann", "/home/ann/.local/share" },
        { "./share", "/home/ann", "/home/ann/.local/share" },
        { "~/share", "/home/ann/", "/home/ann/.local/share" }, // no shell expands it
    };
    for (const Row& row : rows)
        EXPECT_EQ(base_folder(row.value, row.home, "/.local/share"), row.expected)
            << (row.value ? row.value : "(unset)");
}

TEST(UserFolders, DataHomeIgnoresARelativeVariable)
{
    ScopedVariable home("HOME", "/home/ann");
    {
        ScopedVariable data("XDG_DATA_HOME", "share");
        EXPECT_EQ(common::data_home(), "/home/ann/.local/share");
    }
    {
        ScopedVariable data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(common::data_home(), "/srv/data");
    }
    {
        // A relative home is no home either.
        ScopedVariable relative_home("HOME", "ann");
        ScopedVariable data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(common::data_home().front(), '/');
    }
}
