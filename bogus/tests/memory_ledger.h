// A ledger held in memory for the engine tests, with switches that make its
// next step fail, so that a test can see what a page does when the ledger
// cannot check, take or keep its records.
#pragma once

#include "bogus/ledger.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bogus::testing {

class MemoryLedger final : public Ledger {
public:
    LedgerOutcome find_issued(
        const std::vector<std::string>& addresses, std::vector<std::string>& issued) override;
    LedgerOutcome look_up(
        const std::vector<std::string>& addresses, std::vector<IssuedAddress>& found) override;
    LedgerOutcome add_site(const SiteRecord& site, long long& id) override;
    LedgerOutcome begin_page(const PageRecord& page) override;
    LedgerOutcome commit_page() override;
    void abandon_page() override;

    // Records by address key, the pages and sites kept, in order.
    const std::map<std::string, IssuedAddress>& addresses() const { return m_addresses; }
    const std::vector<PageRecord>& pages() const { return m_pages; }
    const std::vector<SiteRecord>& sites() const { return m_sites; }
    bool pending() const { return m_pending.has_value(); }
    // Marks an address as issued by an earlier page.
    void issue(const std::string& address);

    // The next call of that kind fails (and the one after works again).
    bool fail_find { false };
    bool fail_begin { false };
    bool fail_commit { false };
    // find_issued calls so far.
    int finds { 0 };

private:
    std::map<std::string, IssuedAddress> m_addresses;
    std::vector<PageRecord> m_pages;
    std::vector<SiteRecord> m_sites;
    std::optional<PageRecord> m_pending;
};

} // namespace bogus::testing
