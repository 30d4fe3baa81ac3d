/*
 * Supplies chosen random numbers and page-splitting helpers so tests can check exact output.
 */
#include "bogus/tests/fixture.h"

#include <regex>

namespace bogus::testing {

double ScriptedRandom::next()
{
    if (m_values.empty()) {
        m_overrun = true;
        // Returning zero keeps the code under test running, while overrun lets the test fail
        // afterwards.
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
        // Skips both bytes of CR LF, so text ending in CR LF ends the loop without an empty last
        // line.
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> mailto_addresses(const std::string& page)
{
    std::vector<std::string> found;
    // Takes everything between href="mailto: and the next quote, so each address comes back
    // exactly as written in the attribute.
    static const std::regex mailto("href=\"mailto:([^\"]*)\"");
    for (auto match = std::sregex_iterator(page.begin(), page.end(), mailto); match != std::sregex_iterator();
         ++match)
        found.push_back((*match)[1]);
    return found;
}

} // namespace bogus::testing
