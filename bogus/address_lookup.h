// Look Up Addresses: finds the mail addresses in pasted text (one address, a
// list, or a whole received mail with its headers) and tells, for each, the
// page and time the ledger has for it, or that bogus never issued it; and
// writes that listing as CSV. Plain C++ over the ledger interface.
#pragma once

#include "bogus/ledger.h"

#include <string>
#include <string_view>
#include <vector>

namespace bogus {

// The addresses in the text, each once (told apart as address_key does), in
// the order they first appear. An address is a local part of letters,
// digits and the signs mail allows, "@", and a domain of at least one dot;
// the dots, hyphens and quotes that end a sentence or a header are left off.
std::vector<std::string> find_addresses(std::string_view text);

// One row of the listing: the address as found, and its record when the
// ledger holds it.
struct LookupRow {
    std::string address;
    bool issued { false };
    IssuedAddress record;
};

// What the listing shows for an address bogus never issued.
inline constexpr const char* not_issued_text = "not issued by bogus";

struct LookupOutcome : LedgerOutcome {
    std::vector<LookupRow> rows;
};

// Finds the addresses in the text and looks each up in the ledger.
LookupOutcome look_up_addresses(std::string_view text, Ledger& ledger);

// The listing as CSV, one header line and one line per row, each ended by
// CR LF: address, page, folder, written (a row never issued has
// not_issued_text as its page and the rest empty). A field with a comma,
// quote or line break is quoted, its quotes doubled; a field a spreadsheet
// would take for a formula (one that starts with =, +, -, @, a tab or a CR)
// gets a leading apostrophe, so that opening the file runs nothing.
std::string lookup_csv(const std::vector<LookupRow>& rows);

} // namespace bogus
