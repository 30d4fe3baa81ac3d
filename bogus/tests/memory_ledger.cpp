/*
 * Keeps issued addresses, pages and sites in memory behind the Ledger interface, with addresses
 * keyed by address_key. A page is written in two steps: begin_page refuses it if any of its
 * addresses is already recorded and otherwise holds it as pending, then commit_page records its
 * addresses and the page, or abandon_page drops it. Each fail switch is read and cleared by
 * std::exchange, so it fails one call only.
 */
#include "bogus/tests/memory_ledger.h"

namespace bogus::testing {

namespace {

LedgerOutcome not_written()
{
    return common::failed(LedgerFailure::NotWritten, "the ledger cannot be written.");
}

} // namespace

LedgerOutcome MemoryLedger::find_issued(
    const std::vector<std::string>& addresses, std::vector<std::string>& issued)
{
    // Counted before the fail switch is read, so a call that fails still adds one.
    ++finds;
    issued.clear();
    if (std::exchange(fail_find, false))
        return not_written();
    for (const std::string& address : addresses) {
        if (auto record = m_addresses.find(address_key(address)); record != m_addresses.end())
            issued.push_back(record->second.address);
    }
    return {};
}

LedgerOutcome MemoryLedger::look_up(
    const std::vector<std::string>& addresses, std::vector<IssuedAddress>& found)
{
    found.clear();
    for (const std::string& address : addresses) {
        if (auto record = m_addresses.find(address_key(address)); record != m_addresses.end())
            found.push_back(record->second);
    }
    return {};
}

LedgerOutcome MemoryLedger::add_site(const SiteRecord& site, long long& id)
{
    m_sites.push_back(site);
    // Ids count from 1: the id is the list size after the push, so the first site gets 1.
    id = static_cast<long long>(m_sites.size());
    return {};
}

LedgerOutcome MemoryLedger::begin_page(const PageRecord& page)
{
    if (std::exchange(fail_begin, false))
        return not_written();
    for (const std::string& address : page.addresses) {
        if (m_addresses.contains(address_key(address)))
            return common::failed(
                LedgerFailure::NotWritten, "the address " + address + " was issued before.");
    }
    m_pending = page;
    return {};
}

LedgerOutcome MemoryLedger::commit_page()
{
    // A failed commit also clears the pending page, as abandon_page would.
    if (std::exchange(fail_commit, false)) {
        m_pending.reset();
        return not_written();
    }
    // Needs a pending page from a successful begin_page; m_pending is dereferenced unchecked. A
    // later commit of the same key overwrites the record.
    for (const std::string& address : m_pending->addresses)
        m_addresses[address_key(address)]
            = { address, m_pending->page, m_pending->folder, m_pending->written };
    m_pages.push_back(*m_pending);
    m_pending.reset();
    return {};
}

void MemoryLedger::abandon_page() { m_pending.reset(); }

void MemoryLedger::issue(const std::string& address)
{
    m_addresses[address_key(address)] = { address, "earlier.html", "/earlier", "2026-01-01 00:00:00" };
}

} // namespace bogus::testing
