// The small text files in which the calculators keep a design. The first line
// names the program and the version of the format ("zarvel design 1"); each
// further line is "key=text", the text of one field as it was typed, in an
// order the program fixes. Lines end in CR LF when written; a lone LF ends a
// line too when read. A file of another program, of another version or with
// keys the program does not know is refused with a message that says which.
// Saves go through AtomicFile. Which fields the keys stand for is the
// program's business. No Qt.
//
//     zarvel design 1
//     freq=1000
//     gain=1
//     ...
#pragma once

#include "common/outcome.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// The program's kind of design: its name ("zarvel design"), the version it
// writes, and its keys in the order they are written.
struct DesignKind {
    std::string name;
    int version { 1 };
    std::vector<std::string> keys;
};

enum class DesignFailure {
    None,
    NotOpened, // missing, unreadable or refused for what it is
    Foreign, // not a design of this program
    OtherVersion, // a design of this program in a version it cannot read
    Damaged, // a line that is not key=text, a key not known or given twice
    NotSaved,
};

using DesignValues = std::vector<std::pair<std::string, std::string>>;

struct DesignOutcome : Outcome<DesignFailure> {
    DesignValues values; // in the kind's key order; keys missing from the file are left out
};

DesignOutcome load_design(const std::string& path, const DesignKind& kind);

// values holds a text for each of the kind's keys (a missing key is written
// empty). A text with a line break in it is cut at the break.
Outcome<DesignFailure> save_design(
    const std::string& path, const DesignKind& kind, const DesignValues& values);

// The text of key among values; "" when it is not there.
std::string design_value(const DesignValues& values, std::string_view key);

} // namespace common
