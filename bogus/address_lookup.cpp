/*
 * Finds mail addresses by starting from each "@" and widening left over local-part bytes and right
 * over domain bytes, then trimming punctuation off the ends. The addresses are looked up in a
 * single ledger call, matched back to their records by address_key, and written out as CSV rows.
 */
#include "bogus/address_lookup.h"

#include "common/text_file.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace bogus {

namespace {

bool is_alnum_or_high(unsigned char c)
{
    // Bytes of 0x80 and above count as letters, so the UTF-8 bytes of non-ASCII letters stay
    // inside an address.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// The signs a local part may hold besides letters and digits (the quote
// mark is left out: it far more often surrounds an address than sits in one).
bool is_local(unsigned char c)
{
    // strchr also matches the string's terminating NUL, so a zero byte has to be excluded here or
    // it would pass as a local sign.
    return is_alnum_or_high(c) || (c != 0 && std::strchr("!#$%&*+/=?^_`{|}~.-", c));
}

bool is_domain(unsigned char c) { return is_alnum_or_high(c) || c == '.' || c == '-'; }

std::string csv_field(const std::string& text)
{
    std::string field = text;
    // The apostrophe goes in before any quoting, so "=a,b" becomes "'=a,b" and is then quoted as a
    // whole.
    if (!field.empty() && std::strchr("=+-@\t\r", field.front()))
        field.insert(field.begin(), '\'');
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    // Each quote is doubled: a"b becomes "a""b".
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::vector<std::string> find_addresses(std::string_view text)
{
    std::vector<std::string> found;
    std::unordered_set<std::string> seen;
    // The next search starts one byte past this "@", so every "@" in the text is tried as a
    // possible address.
    for (size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
        size_t start = at;
        while (start > 0 && is_local(static_cast<unsigned char>(text[start - 1])))
            --start;
        while (start < at && text[start] == '.')
            ++start;
        size_t end = at + 1;
        while (end < text.size() && is_domain(static_cast<unsigned char>(text[end])))
            ++end;
        while (end > at + 1 && (text[end - 1] == '.' || text[end - 1] == '-'))
            --end;
        // Skips the candidate if the local part is empty, the domain is empty, or the domain
        // starts with a dot or hyphen.
        if (start == at || end == at + 1 || text[at + 1] == '.' || text[at + 1] == '-')
            continue;
        std::string address(text.substr(start, end - start));
        // Only the first spelling of each address_key is kept.
        if (seen.insert(address_key(address)).second)
            found.push_back(std::move(address));
    }
    return found;
}

LookupOutcome look_up_addresses(std::string_view text, Ledger& ledger)
{
    LookupOutcome outcome;
    std::vector<std::string> addresses = find_addresses(text);
    std::vector<IssuedAddress> records;
    // If the ledger lookup fails, the outcome carries its failure and message and has no rows.
    if (LedgerOutcome looked = ledger.look_up(addresses, records); !looked.ok()) {
        outcome.failure = looked.failure;
        outcome.message = looked.message;
        return outcome;
    }
    // The map holds pointers into records, which stays alive until the function returns; each row
    // copies its record, so the rows do not depend on records.
    std::unordered_map<std::string, const IssuedAddress*> by_key;
    for (const IssuedAddress& record : records)
        by_key.emplace(address_key(record.address), &record);
    for (std::string& address : addresses) {
        LookupRow row;
        if (auto record = by_key.find(address_key(address)); record != by_key.end()) {
            row.issued = true;
            row.record = *record->second;
        }
        row.address = std::move(address);
        outcome.rows.push_back(std::move(row));
    }
    return outcome;
}

std::string lookup_csv(const std::vector<LookupRow>& rows)
{
    std::string csv = std::string("Address,Page,Folder,Written") + common::line_break;
    for (const LookupRow& row : rows) {
        csv += csv_field(row.address) + ',';
        if (row.issued) {
            csv += csv_field(row.record.page) + ',' + csv_field(row.record.folder) + ','
                + csv_field(row.record.written);
        } else {
            csv += csv_field(not_issued_text) + ",,";
        }
        csv += common::line_break;
    }
    return csv;
}

} // namespace bogus
