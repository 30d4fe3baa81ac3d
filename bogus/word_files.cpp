#include "bogus/word_files.h"

#include "common/byte_text.h"

#include <algorithm>

namespace bogus {

namespace {

// The length of the UTF-8 sequence that starts text at position, or 0 when
// none does: no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t utf8_sequence(std::string_view text, std::size_t position)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(position);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (position + length > text.size())
        return 0;
    if (byte(position + 1) < low || byte(position + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(position + i) < 0x80 || byte(position + i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

WordFile read_word_file(const std::string& path, const FileLimits& limits)
{
    WordFile file;
    common::TextReader reader;
    if (reader.open(path, limits) && reader.read_rest(file.bytes))
        return file;
    file.bytes.clear();
    file.failure = reader.outcome().failure;
    std::string& message = file.message;
    switch (file.failure) {
    case common::FileFailure::NotRegular:
        message = "The file " + path + " cannot be read: it is not a plain text file.";
        break;
    case common::FileFailure::TooLarge:
        message = "The file " + path + " is too large: at most " + std::to_string(limits.max_bytes >> 20)
            + " MB of it can be read.";
        break;
    case common::FileFailure::LineTooLong:
        message = "Line " + std::to_string(reader.problem_line()) + " of the file " + path
            + " is too long: a line may hold at most " + std::to_string(limits.max_line) + " characters.";
        break;
    case common::FileFailure::LinkRefused:
        message = reader.outcome().message;
        break;
    default:
        message = "The file " + path + " cannot be read.";
        break;
    }
    return file;
}

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r')
            --length;
        lines.push_back(text.substr(start, length));
        start = end + 1;
    }
    return lines;
}

std::size_t count_lines(std::string_view text)
{
    // Counted a block at a time into a byte, a loop the compiler turns into
    // vector instructions: many times faster than counting into a size_t.
    std::size_t line_feeds = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = std::min(text.size(), i + 255);
        unsigned char block = 0;
        for (; i < end; ++i)
            block += text[i] == '\n';
        line_feeds += block;
    }
    return line_feeds + (!text.empty() && text.back() != '\n');
}

std::string decode_text(std::string_view bytes)
{
    if (!common::is_valid_utf8(bytes))
        return common::latin1_to_utf8(bytes);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return std::string(bytes);
}

std::string page_text(std::string_view utf8)
{
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = utf8_sequence(utf8, i);
        auto lead = static_cast<unsigned char>(utf8[i]);
        if (length == 0) { // not UTF-8 after all: the byte is its own Latin-1 character
            text += utf8[i++];
            continue;
        }
        if (length == 1) {
            text += utf8[i++];
            continue;
        }
        char32_t code = lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (code <= 0xFF)
            text += static_cast<char>(code);
        else
            text += "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
        i += length;
    }
    return text;
}

std::size_t character_count(std::string_view utf8)
{
    std::size_t count = 0;
    for (char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace bogus
