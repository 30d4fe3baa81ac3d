// The ledger: a record of every address bogus writes into a page, with the
// page's file name, its folder and when it was written, so that mail that
// reaches an address tells which page was harvested. The page generator sees
// only this interface; the database behind it lives with the windows. No Qt.
#pragma once

#include "common/clock.h"
#include "common/outcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bogus {

// The ledger's file, beside the pages.
inline constexpr const char* ledger_file = "ledger.sqlite";

enum class LedgerFailure {
    None,
    Unopened, // the file or its folder cannot be opened or made
    Damaged, // not a ledger, or a damaged one: kept as it is until the user decides
    Locked, // another program holds it
    NotWritten, // a change could not be written; nothing of it was kept
};

using LedgerOutcome = common::Outcome<LedgerFailure>;

// One address as the ledger holds it.
struct IssuedAddress {
    std::string address;
    std::string page; // the page's file name
    std::string folder;
    std::string written; // "yyyy-mm-dd hh:mm:ss", local time
};

// A page and every address on it, recorded together or not at all.
struct PageRecord {
    std::string folder;
    std::string page;
    std::string written;
    std::optional<long long> site; // the site the page belongs to, if any
    std::vector<std::string> addresses;
};

// A site as the ledger keeps it: enough to make its files again.
struct SiteRecord {
    std::string folder;
    std::string seed;
    int pages { 0 };
    std::string written;
};

// The ledger's time text of a moment: "yyyy-mm-dd hh:mm:ss".
std::string ledger_time(const common::DateTime& time);

// Addresses are told apart without regard to the case of ASCII letters, as
// mail systems do: "Ann@Example.com" and "ann@example.com" are one address.
std::string address_key(const std::string& address);
// A 64-bit hash of an address's key (FNV-1a), for remembering many addresses
// cheaply where two that share a hash may be taken for one.
std::uint64_t address_hash(const std::string& address);

class Ledger {
public:
    virtual ~Ledger() = default;

    // Fills issued with those of the addresses that the ledger already holds,
    // as written in the ledger (as asked, for those of a site not finished).
    virtual LedgerOutcome find_issued(
        const std::vector<std::string>& addresses, std::vector<std::string>& issued)
        = 0;
    // The records of those of the addresses the ledger holds.
    virtual LedgerOutcome look_up(
        const std::vector<std::string>& addresses, std::vector<IssuedAddress>& found)
        = 0;
    // Records a site before its pages, and gives its number for their records.
    virtual LedgerOutcome add_site(const SiteRecord& site, long long& id) = 0;
    // Settles the records of the site begun by add_site, once its last page
    // is in or the run has stopped. A site whose program stopped before this
    // is settled when the ledger is next opened; its records count as issued
    // either way.
    virtual LedgerOutcome finish_site() { return {}; }

    // A page's records go in as one change: begin_page adds them all but
    // keeps them pending, commit_page keeps them, abandon_page drops them.
    // A page's file is put in place between the two, so that a page that
    // fails leaves no records. Only one page is pending at a time.
    virtual LedgerOutcome begin_page(const PageRecord& page) = 0;
    virtual LedgerOutcome commit_page() = 0;
    virtual void abandon_page() = 0;
};

} // namespace bogus
