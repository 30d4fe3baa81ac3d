// How bogus reads its four word files and turns their text into page text:
// only regular files, read in one go without ever blocking, within limits
// that suit each file; text taken as UTF-8 where it is valid and as Latin-1
// otherwise; page text in ISO-8859-1 with character references for the rest.
// Plain C++; what a file means is left to the page generator.
#pragma once

#include "common/text_file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bogus {

// The most a word file may hold, in bytes, and the longest line it may have,
// in bytes without the line end.
using FileLimits = common::ReadLimits;

// The word database: fifty times the shipped one, and a line is one word.
inline constexpr FileLimits words_limits { 32u << 20, 1024 };
// An extract of 2000 such words, with room to spare.
inline constexpr FileLimits random_limits { 8u << 20, 1024 };
// Phrases may carry markup; only the first 251 lines are ever used.
inline constexpr FileLimits basewords_limits { 1u << 20, 4096 };
// Address endings with the notes around them.
inline constexpr FileLimits html_limits { 1u << 20, 4096 };

// A word file read whole: its bytes, or the failure with a message naming
// the file and what is wrong, and no bytes.
struct WordFile : common::FileOutcome {
    std::string bytes;
};

// Reads the whole file. A failure when it is missing, is not a regular file
// (a folder, a FIFO, a device, also behind a link), cannot be read or breaks
// the limits.
WordFile read_word_file(const std::string& path, const FileLimits& limits);

// Splits text into lines: LF ends a line and a CR just before it is dropped;
// a last line without LF counts too. The views point into text.
std::vector<std::string_view> split_lines(std::string_view text);

// The number of lines split_lines finds, without making them.
std::size_t count_lines(std::string_view text);

// The text as UTF-8: bytes that are valid UTF-8 stay as they are (less a
// leading byte-order mark); any other bytes are read as Latin-1.
std::string decode_text(std::string_view bytes);

// UTF-8 text as the page writes it: ISO-8859-1, with a numeric character
// reference ("&#8364;") for each character outside it.
std::string page_text(std::string_view utf8);

// The number of characters of UTF-8 text.
std::size_t character_count(std::string_view utf8);

} // namespace bogus
