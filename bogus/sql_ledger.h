// The ledger as an SQLite database through Qt SQL: sites, pages and
// addresses, each address once (without regard to case). A site's addresses
// are first appended to a table of their own, page by page, and go into the
// address index all at once when the site is finished: a page then adds a
// few rows at the end of a table rather than changing ~80 scattered places
// of the index, which kept each page's change costly. Every statement
// takes its values as bound parameters. A damaged or foreign file is
// reported and left as it is; set_aside moves it away only when the user has
// agreed. One connection per object, used only on the thread that opened it.
#pragma once

#include "bogus/ledger.h"

#include <QSqlQuery>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace bogus {

class SqlLedger final : public Ledger {
public:
    // busy_ms: how long a change waits for another program that holds the
    // ledger before it is reported as locked.
    explicit SqlLedger(std::string path, int busy_ms = 5000);
    ~SqlLedger() override;
    SqlLedger(const SqlLedger&) = delete;
    SqlLedger& operator=(const SqlLedger&) = delete;

    // Opens the ledger, making it (and its folder) when there is none, and
    // checks that it is a sound ledger of bogus.
    LedgerOutcome open();
    const std::string& path() const { return m_path; }

    LedgerOutcome find_issued(
        const std::vector<std::string>& addresses, std::vector<std::string>& issued) override;
    LedgerOutcome look_up(
        const std::vector<std::string>& addresses, std::vector<IssuedAddress>& found) override;
    LedgerOutcome add_site(const SiteRecord& site, long long& id) override;
    LedgerOutcome finish_site() override;
    LedgerOutcome begin_page(const PageRecord& page) override;
    LedgerOutcome commit_page() override;
    void abandon_page() override;

    // Renames a damaged ledger to "<path>.damaged", or "<path>.damaged-2" and
    // so on when that is taken, so that a new one can be started; the name
    // it now has goes to moved_to. Nothing is deleted.
    static LedgerOutcome set_aside(const std::string& path, std::string& moved_to);

private:
    LedgerOutcome failure(const QSqlQuery& query, const std::string& doing) const;
    LedgerOutcome run(const QString& statement, const std::string& doing);
    // The statement, prepared on its first use and kept.
    QSqlQuery& prepared(const QString& statement);
    LedgerOutcome make_schema();
    // Moves the appended addresses of finished or stopped sites into the
    // address index, in one change. An address another program issued in
    // the meantime stays where it is, still found by look_up.
    LedgerOutcome settle();

    std::string m_path;
    int m_busy_ms;
    QString m_connection;
    bool m_open { false };
    bool m_pending { false };
    // Between add_site and finish_site, pages' addresses are appended.
    bool m_appending { false };
    // Hashes of the addresses this object appended and has not settled, for
    // find_issued, which may take an address for issued when it shares a
    // hash with one: that costs only a needless draw, never a repeat.
    std::unordered_set<std::uint64_t> m_appended;
    std::vector<std::uint64_t> m_pending_hashes;
    // Hashes of every address the ledger held when the site began, when they
    // were read: then find_issued asks no more of the database.
    std::unordered_set<std::uint64_t> m_held;
    bool m_held_known { false };
    std::map<QString, std::unique_ptr<QSqlQuery>> m_statements;
};

} // namespace bogus
