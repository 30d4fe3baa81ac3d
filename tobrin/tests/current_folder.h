// A fresh temporary folder made the current folder for as long as the object
// lives, since the scheduler keeps "tobrin.ini" and "tobrin.log" in the current
// folder; the old current folder comes back and the temporary one is removed
// afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tobrin::test_support {

class TemporaryCurrentFolder {
public:
    TemporaryCurrentFolder()
        : m_previous(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tobrin_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
    }
    ~TemporaryCurrentFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }
    TemporaryCurrentFolder(const TemporaryCurrentFolder&) = delete;
    TemporaryCurrentFolder& operator=(const TemporaryCurrentFolder&) = delete;

    const std::filesystem::path& path() const { return m_folder; }
    std::string file(const std::string& name) const { return (m_folder / name).string(); }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

} // namespace tobrin::test_support
