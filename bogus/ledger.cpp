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

std::uint64_t address_hash(const std::string& address)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : address) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace bogus
