#include "common/byte_text.h"

#include <optional>
#include <ostream>

namespace common {

namespace {

// The Latin-1 bytes of a UTF-8 text; none when a character is above U+00FF.
std::optional<std::string> utf8_to_latin1(std::string_view text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            bytes += char(lead);
        } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < text.size()) {
            bytes += char(((lead & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

bool is_ascii(std::string_view bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool is_valid_utf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        unsigned low = 0x80, high = 0xBF; // allowed range of the first continuation byte
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        if (i + size_t(follow) >= bytes.size())
            return false;
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned min = k == 1 ? low : 0x80, max = k == 1 ? high : 0xBF;
            if (next < min || next > max)
                return false;
        }
        i += size_t(follow) + 1;
    }
    return true;
}

std::string latin1_to_utf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += char(0xC0 | (byte >> 6));
            text += char(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const ByteText& text)
{
    return out << '"' << text.bytes() << '"';
}

ByteText ByteText::from_bytes(std::string bytes)
{
    ByteText text;
    if (is_valid_utf8(bytes)) {
        text.m_shown = bytes;
    } else {
        text.m_shown = latin1_to_utf8(bytes);
        text.m_latin1 = true;
    }
    text.m_bytes = std::move(bytes);
    return text;
}

ByteText ByteText::edited(const std::string& shown) const
{
    if (shown == m_shown)
        return *this;
    if (m_latin1) {
        // A Latin-1 text stays Latin-1 through edits, unless its bytes would
        // read back as another text (valid UTF-8 beyond ASCII).
        std::optional<std::string> bytes = utf8_to_latin1(shown);
        if (bytes && (is_ascii(*bytes) || !is_valid_utf8(*bytes))) {
            ByteText text;
            text.m_bytes = std::move(*bytes);
            text.m_shown = shown;
            text.m_latin1 = true;
            return text;
        }
    }
    return ByteText(shown);
}

} // namespace common
