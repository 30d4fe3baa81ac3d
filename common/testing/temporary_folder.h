// A fresh folder of a test's own under the system's temporary folder, so
// that no case meets another's files; it goes, with all it holds, when the
// object does. No Qt, so that engine tests can use it too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common::test_support {

class TemporaryFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The path of the entry of that name (or relative path) in the folder.
    std::string file(const std::string& name) const;
    // Whole files in the folder, byte for byte (see files.h).
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names of the entries directly in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::string m_path;
};

} // namespace common::test_support
