// A fresh temporary folder made the current folder for as long as the object
// lives, since the scheduler keeps "tobrin.ini" and "tobrin.log" in the current
// folder; the old current folder comes back and the temporary one is removed
// afterwards.
#pragma once

#include "common/testing/temporary_folder.h"

#include <filesystem>
#include <string>

namespace tobrin::test_support {

class TemporaryCurrentFolder {
public:
    TemporaryCurrentFolder() { std::filesystem::current_path(m_folder.path()); }
    ~TemporaryCurrentFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    TemporaryCurrentFolder(const TemporaryCurrentFolder&) = delete;
    TemporaryCurrentFolder& operator=(const TemporaryCurrentFolder&) = delete;

    const std::string& path() const { return m_folder.path(); }
    std::string file(const std::string& name) const { return m_folder.file(name); }

private:
    std::filesystem::path m_previous { std::filesystem::current_path() };
    common::test_support::TemporaryFolder m_folder;
};

} // namespace tobrin::test_support
