#include "bogus/ledger.h"

#include <cstdio>

namespace bogus {

std::string ledger_time(const common::DateTime& time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
        time.hour, time.minute, time.second);
    return text;
}

std::string address_key(const std::string& address)
{
    std::string key = address;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

} // namespace bogus
