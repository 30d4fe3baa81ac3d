// The ledger as an SQLite database through Qt SQL: sites, pages and
// addresses, each address once (without regard to case). Every statement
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
    QSqlQuery& prepared(std::map<size_t, std::unique_ptr<QSqlQuery>>& cache, size_t count,
        const QString& head, const QString& each, const QString& tail);
    LedgerOutcome make_schema();

    std::string m_path;
    int m_busy_ms;
    QString m_connection;
    bool m_open { false };
    bool m_pending { false };
    std::map<size_t, std::unique_ptr<QSqlQuery>> m_find_queries;
    std::map<size_t, std::unique_ptr<QSqlQuery>> m_look_up_queries;
    std::map<size_t, std::unique_ptr<QSqlQuery>> m_insert_queries;
};

} // namespace bogus
