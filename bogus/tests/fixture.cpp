#include "bogus/tests/fixture.h"

#include "common/testing/files.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace bogus::testing {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "bogus-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::file(const std::string& name) const { return m_path + "/" + name; }

void TempFolder::write(const std::string& name, const std::string& content) const
{
    common::test_support::put_bytes(file(name), content);
}

std::string TempFolder::read(const std::string& name) const
{
    return common::test_support::bytes_of(file(name));
}

bool TempFolder::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

std::vector<std::string> TempFolder::names() const
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

double ScriptedRandom::next()
{
    if (m_values.empty()) {
        m_overrun = true;
        return 0;
    }
    double value = m_values.front();
    m_values.pop_front();
    return value;
}

std::vector<std::string> crlf_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace bogus::testing
