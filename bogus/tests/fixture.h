// What the bogus tests share: random sources that give chosen numbers, and
// the lines of a page.
#pragma once

#include "common/random.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace bogus::testing {

// Gives the queued numbers in order; once they run out it gives 0 and notes
// that more were drawn than planned.
class ScriptedRandom final : public common::RandomSource {
public:
    ScriptedRandom(std::initializer_list<double> values)
        : m_values(values)
    {
    }
    double next() override;
    size_t left() const { return m_values.size(); }
    bool overrun() const { return m_overrun; }

private:
    std::deque<double> m_values;
    bool m_overrun { false };
};

// Gives the same number on every draw.
class ConstantRandom final : public common::RandomSource {
public:
    explicit ConstantRandom(double value)
        : m_value(value)
    {
    }
    double next() override
    {
        ++m_draws;
        return m_value;
    }
    long draws() const { return m_draws; }

private:
    double m_value;
    long m_draws { 0 };
};

// Splits text at CR LF; a final CR LF gives no empty last line.
std::vector<std::string> crlf_lines(const std::string& text);

// The addresses of a page's mail links, in page order.
std::vector<std::string> mailto_addresses(const std::string& page);

} // namespace bogus::testing
