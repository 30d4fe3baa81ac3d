#include "common/testing/temporary_folder.h"

#include "common/testing/files.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace common::test_support {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vandra-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // A case may have taken away the owner's own rights to the folder.
    std::error_code ignored;
    std::filesystem::permissions(
        m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::file(const std::string& name) const { return m_path + "/" + name; }

void TemporaryFolder::write(const std::string& name, std::string_view bytes) const
{
    put_bytes(file(name), bytes);
}

std::string TemporaryFolder::read(const std::string& name) const { return bytes_of(file(name)); }

bool TemporaryFolder::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

std::vector<std::string> TemporaryFolder::names() const
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace common::test_support
