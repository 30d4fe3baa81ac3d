/*
 * Keeps the ledger in one SQLite file through a Qt connection named for each object. open checks
 * the file's header and tables, applies the settings and settles leftovers; after that find_issued
 * and look_up answer questions, and add_site, then begin_page with commit_page or abandon_page for
 * each page, then finish_site record a site. Between add_site and finish_site a page's addresses
 * go to new_addresses and their hashes to m_appended, so find_issued still counts them.
 * finish_site, or the next open, moves them into the index through settle. Statements used for
 * every page are prepared once and kept in m_statements, which must be emptied before the
 * connection is removed.
 */
#include "bogus/sql_ledger.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>
#include <atomic>
#include <cstdio>
#include <filesystem>

namespace bogus {

namespace {

// Marks the database as a ledger of bogus ("bogl"), so that another SQLite
// file named like it is never taken for one and changed.
constexpr int ledger_application_id = 0x626f676c;
// Passes the byte count explicitly, so the whole std::string is converted as UTF-8.
QString to_qt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string to_text(const QString& text) { return text.toUtf8().toStdString(); }

// SQLite's primary result codes the ledger tells apart.
constexpr int sqlite_busy = 5;
constexpr int sqlite_locked = 6;
constexpr int sqlite_corrupt = 11;
constexpr int sqlite_notadb = 26;

// The addresses as one JSON array of strings, for SQLite's json_each: a
// statement then takes any number of them through one bound value, where
// binding each on its own costs more than the work it does.
QString json_list(const std::vector<std::string>& addresses)
{
    std::string text = "[";
    for (const std::string& address : addresses) {
        // Text longer than the opening bracket means an entry is already in, so every entry after
        // the first is preceded by a comma.
        if (text.size() > 1)
            text += ',';
        text += '"';
        for (char c : address) {
            const auto byte = static_cast<unsigned char>(c);
            // Quote and backslash get a backslash before them, so a"b becomes a\"b and the address
            // stays one JSON string.
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (byte < 0x20) {
                // The six characters and the terminator fit in eight bytes.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                text += escaped;
            } else {
                text += c;
            }
        }
        text += '"';
    }
    text += ']';
    return to_qt(text);
}

} // namespace

SqlLedger::SqlLedger(std::string path, int busy_ms)
    : m_path(std::move(path))
    , m_busy_ms(busy_ms)
{
    // One counter serves the whole process and is atomic because ledgers may be made on different
    // threads. Qt names connections process-wide, so each object gets its own name:
    // bogus-ledger-1, then bogus-ledger-2.
    static std::atomic<int> connections { 0 };
    m_connection = QStringLiteral("bogus-ledger-%1").arg(++connections);
}

SqlLedger::~SqlLedger()
{
    // A page still open at destruction is rolled back while the connection is still there.
    if (m_pending)
        abandon_page();
    // Prepared queries hold the connection, so they are dropped first. The inner block then ends
    // the local QSqlDatabase handle, so nothing uses the connection when removeDatabase runs.
    m_statements.clear();
    // The connection is added only by open, so an object that was never opened has nothing to
    // remove.
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(m_connection, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

LedgerOutcome SqlLedger::failure(const QSqlQuery& query, const std::string& doing) const
{
    const QSqlError error = query.lastError();
    // Qt gives SQLite's extended result code as text, and its low eight bits are the primary code.
    // For example, 261 (a busy variant) becomes 5, which is sqlite_busy.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    // The driver's own text is preferred; Qt's combined text is used when that is empty.
    const std::string reason = to_text(error.databaseText().isEmpty() ? error.text() : error.databaseText());
    if (code == sqlite_busy || code == sqlite_locked) {
        return common::failed(LedgerFailure::Locked,
            "the ledger " + m_path
                + " is in use by another program (it is locked). Try again once that program has finished with it.");
    }
    if (code == sqlite_corrupt || code == sqlite_notadb) {
        return common::failed(LedgerFailure::Damaged,
            "the ledger " + m_path + " is damaged or is not a database (" + reason + ").");
    }
    // Any other code is reported as not written, with doing finishing the sentence, as in "could
    // not record the page (...)".
    return common::failed(
        LedgerFailure::NotWritten, "the ledger " + m_path + " could not " + doing + " (" + reason + ").");
}

LedgerOutcome SqlLedger::run(const QString& statement, const std::string& doing)
{
    // Passing false keeps database() from opening the connection itself; the statement runs
    // unprepared on this object's connection.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(statement))
        return failure(query, doing);
    return {};
}

LedgerOutcome SqlLedger::open()
{
    // Errors from making the folder and from reading the status are not reported here; open below
    // reports a file it cannot open.
    std::error_code error;
    const std::filesystem::path path(m_path);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // A missing file has a status that does not exist, so a new ledger is made. A folder or device
    // at the path is refused before SQLite touches it.
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return common::failed(
            LedgerFailure::Unopened, "the ledger " + m_path + " cannot be opened: it is not a regular file.");
    }
    // Adds the connection under this object's name; the destructor removes it.
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!database.isValid()) {
        return common::failed(LedgerFailure::Unopened,
            "the ledger cannot be opened: the SQLite driver of Qt is missing (Debian's package libqt6sql6-sqlite).");
    }
    database.setDatabaseName(to_qt(m_path));
    // SQLite then waits up to m_busy_ms milliseconds (5000 by default) for a lock before a
    // statement fails as busy.
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busy_ms));
    if (!database.open()) {
        return common::failed(LedgerFailure::Unopened,
            "the ledger " + m_path + " cannot be opened (" + to_text(database.lastError().text()) + ").");
    }
    QSqlQuery query(database);
    // Reading the header first tells a damaged or foreign file before any
    // change is made to it.
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
        return failure(query, "be read");
    const int application_id = query.value(0).toInt();
    query.finish();
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
        return failure(query, "be read");
    // A database with no schema objects at all counts as fresh, so a new file and a zero-length
    // one both get the schema.
    const bool fresh = query.value(0).toInt() == 0;
    query.finish();
    // A file that is not fresh and whose header lacks the ledger's id is refused, for example one
    // holding 0 from another program's database.
    if (!fresh && application_id != ledger_application_id) {
        return common::failed(LedgerFailure::Damaged,
            "the file " + m_path + " is not a ledger of bogus: it holds another database.");
    }
    if (!fresh) {
        // quick_check returns a single row reading ok when it finds nothing wrong; otherwise its
        // rows describe the damage, and the first one is shown.
        if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
            return failure(query, "be checked");
        if (query.value(0).toString() != QStringLiteral("ok")) {
            return common::failed(LedgerFailure::Damaged,
                "the ledger " + m_path + " is damaged (" + to_text(query.value(0).toString()) + ").");
        }
        query.finish();
    }
    // The write-ahead log keeps each page's change whole whatever stops the
    // program; syncing only at checkpoints keeps a change cheap, and a page
    // is never lost to a program that is killed, only to a machine that
    // stops before its next sync.
    for (const char* setting : { "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
             "PRAGMA foreign_keys=ON", "PRAGMA cache_size=-65536", "PRAGMA wal_autocheckpoint=8192" }) {
        // The settings run in order, and the first one that fails ends the open. A negative
        // cache_size is in KiB, so -65536 asks for 64 MiB; the WAL is checkpointed after 8192
        // pages.
        if (LedgerOutcome set = run(QString::fromLatin1(setting), "be set up"); !set.ok())
            return set;
    }
    // Only a fresh file gets the schema. An existing file must already hold it, as the probe below
    // checks.
    if (fresh) {
        if (LedgerOutcome made = make_schema(); !made.ok())
            return made;
    }
    // Ledgers made before sites' addresses were appended lack the table.
    if (LedgerOutcome made
        = run(QStringLiteral("CREATE TABLE IF NOT EXISTS new_addresses (address TEXT NOT NULL "
                             "COLLATE NOCASE, page INTEGER NOT NULL)"),
            "be set up");
        !made.ok())
        return made;
    // A ledger made by bogus has these columns; one that lacks them is not
    // a ledger that can be trusted.
    if (!query.exec(QStringLiteral(
            "SELECT a.address, a.page, p.id, p.site, p.folder, p.file, p.written, p.addresses, s.seed "
            "FROM addresses a, pages p, sites s LIMIT 0"))) {
        // With LIMIT 0 the probe returns no rows, but it fails when any table or column it names
        // is missing.
        return common::failed(LedgerFailure::Damaged,
            "the ledger " + m_path + " does not hold the tables of a ledger of bogus.");
    }
    query.finish();
    m_open = true;
    // A site whose program stopped part-way left its addresses appended.
    return settle();
}

LedgerOutcome SqlLedger::make_schema()
{
    // Everything runs in one immediate transaction, so a failure leaves no partly made schema.
    const char* statements[] = {
        "BEGIN IMMEDIATE",
        "CREATE TABLE IF NOT EXISTS sites (id INTEGER PRIMARY KEY, folder TEXT NOT NULL, seed TEXT NOT NULL, "
        "pages INTEGER NOT NULL, written TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS pages (id INTEGER PRIMARY KEY, site INTEGER REFERENCES sites(id), "
        "folder TEXT NOT NULL, file TEXT NOT NULL, written TEXT NOT NULL, addresses INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS addresses (address TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
        "page INTEGER NOT NULL REFERENCES pages(id)) WITHOUT ROWID",
        "PRAGMA application_id=1651468140",
        "COMMIT",
    };
    static_assert(ledger_application_id == 1651468140);
    for (const char* statement : statements) {
        if (LedgerOutcome done = run(QString::fromLatin1(statement), "be made"); !done.ok()) {
            // Undoes the half-made schema. When BEGIN itself failed, this ROLLBACK fails too; its
            // outcome is dropped, and the first failure is the one returned.
            run(QStringLiteral("ROLLBACK"), "undo");
            return done;
        }
    }
    return {};
}

QSqlQuery& SqlLedger::prepared(const QString& statement)
{
    // The map is keyed by the statement's text, so each distinct text is prepared once on this
    // connection; operator[] makes an empty slot on first use.
    std::unique_ptr<QSqlQuery>& query = m_statements[statement];
    if (!query) {
        query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        // Forward-only, since each result is read once, in order.
        query->setForwardOnly(true);
        query->prepare(statement);
    }
    return *query;
}

LedgerOutcome SqlLedger::find_issued(
    const std::vector<std::string>& addresses, std::vector<std::string>& issued)
{
    issued.clear();
    // During a site whose ledger was read whole, the answer comes from memory. An address counts
    // as issued when its hash is in the held set or among this object's appended pages, so an
    // address given twice is listed twice.
    if (m_appending && m_held_known) {
        for (const std::string& address : addresses) {
            const std::uint64_t hash = address_hash(address);
            if (m_held.contains(hash) || m_appended.contains(hash))
                issued.push_back(address);
        }
        return {};
    }
    if (!addresses.empty()) {
        // Create Page asks about one address at a time.
        const bool one = addresses.size() == 1;
        // A single address uses plain equality, and a batch goes in as one bound json_each list.
        // Only the settled index is searched here.
        QSqlQuery& query = prepared(one
                ? QStringLiteral("SELECT address FROM addresses WHERE address = ?")
                : QStringLiteral(
                    "SELECT address FROM addresses WHERE address IN (SELECT value FROM json_each(?))"));
        query.bindValue(0, one ? to_qt(addresses.front()) : json_list(addresses));
        if (!query.exec())
            return failure(query, "be read");
        while (query.next())
            issued.push_back(to_text(query.value(0).toString()));
        query.finish();
    }
    // Addresses this object appended but has not settled are not in the index, so they are added
    // from m_appended. The held set keeps an address found both ways from being listed twice.
    if (!m_appended.empty()) {
        std::unordered_set<std::uint64_t> held;
        for (const std::string& address : issued)
            held.insert(address_hash(address));
        for (const std::string& address : addresses) {
            const std::uint64_t hash = address_hash(address);
            if (m_appended.contains(hash) && held.insert(hash).second)
                issued.push_back(address);
        }
    }
    return {};
}

LedgerOutcome SqlLedger::look_up(const std::vector<std::string>& addresses, std::vector<IssuedAddress>& found)
{
    found.clear();
    // Addresses not yet settled into the index are looked up too: those of
    // a site still being written, and any another program issued twice.
    if (addresses.empty())
        return {};
    // One list serves both queries, and each table's rows are appended in turn. An address left
    // behind in new_addresses that is also in the index is therefore found twice, once for each
    // page.
    const QString list = json_list(addresses);
    for (const char* table : { "addresses", "new_addresses" }) {
        QSqlQuery& query
            = prepared(QStringLiteral("SELECT a.address, p.file, p.folder, p.written FROM %1 a JOIN "
                                      "pages p ON p.id = a.page WHERE a.address IN (SELECT value FROM "
                                      "json_each(?))")
                           .arg(QLatin1String(table)));
        query.bindValue(0, list);
        if (!query.exec())
            return failure(query, "be read");
        while (query.next()) {
            found.push_back({ to_text(query.value(0).toString()), to_text(query.value(1).toString()),
                to_text(query.value(2).toString()), to_text(query.value(3).toString()) });
        }
        query.finish();
    }
    return {};
}

LedgerOutcome SqlLedger::add_site(const SiteRecord& site, long long& id)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO sites (folder, seed, pages, written) VALUES (?, ?, ?, ?)"));
    query.addBindValue(to_qt(site.folder));
    query.addBindValue(to_qt(site.seed));
    query.addBindValue(site.pages);
    query.addBindValue(to_qt(site.written));
    if (!query.exec())
        return failure(query, "record the site");
    // The new site's id goes back through id for the pages that follow.
    id = query.lastInsertId().toLongLong();
    query.finish();
    // From here on, begin_page appends to new_addresses, and the held set of any earlier site is
    // dropped.
    m_appending = true;
    m_held.clear();
    m_held_known = false;
    // A site asks about every address it draws. Where the ledger is not much
    // larger than the site, reading every address once costs less than
    // asking the index about each of them.
    if (!query.exec(QStringLiteral("SELECT total(addresses) FROM pages")) || !query.next())
        return failure(query, "be read");
    // total() gives 0.0 when there are no pages, so an empty ledger is read whole.
    const double held = query.value(0).toDouble();
    query.finish();
    // For example, a site of 100 pages reads every address when the pages hold at most 32000 of
    // them; with 50000 it asks the index address by address instead.
    if (held <= 320.0 * site.pages) {
        // Both tables are read, so addresses left unsettled by another program also count as held.
        if (!query.exec(
                QStringLiteral("SELECT address FROM addresses UNION ALL SELECT address FROM new_addresses")))
            return failure(query, "be read");
        m_held.reserve(static_cast<size_t>(held));
        while (query.next())
            m_held.insert(address_hash(to_text(query.value(0).toString())));
        m_held_known = true;
    }
    return {};
}

LedgerOutcome SqlLedger::finish_site()
{
    // Appending ends and the held set is freed whatever settle returns.
    m_appending = false;
    m_held = {};
    m_held_known = false;
    LedgerOutcome settled = settle();
    // On failure m_appended is kept, so find_issued still counts those addresses until a later
    // settle succeeds.
    if (settled.ok())
        m_appended.clear();
    return settled;
}

LedgerOutcome SqlLedger::settle()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT count(*) FROM new_addresses")) || !query.next())
        return failure(query, "be read");
    const int appended = query.value(0).toInt();
    query.finish();
    // With no appended rows, nothing is locked or written.
    if (appended == 0)
        return {};
    auto undo = [this](LedgerOutcome outcome) {
        run(QStringLiteral("ROLLBACK"), "undo");
        return outcome;
    };
    const std::string doing = "settle a site's addresses";
    // Immediate, so the write lock is taken before the copy; a locked ledger fails here with
    // nothing changed.
    if (LedgerOutcome begun = run(QStringLiteral("BEGIN IMMEDIATE"), doing); !begun.ok())
        return begun;
    // In the index's order, so that each of its pages is written once.
    if (!query.exec(QStringLiteral(
            "INSERT OR IGNORE INTO addresses (address, page) SELECT address, page FROM new_addresses")))
        return undo(failure(query, doing));
    // Only an address another program issued meanwhile stays behind; most
    // often there is none, and the table is emptied at once.
    const QString leave_behind = query.numRowsAffected() == appended
        ? QStringLiteral("DELETE FROM new_addresses")
        : QStringLiteral("DELETE FROM new_addresses WHERE EXISTS (SELECT 1 FROM addresses a "
                         "WHERE a.address = new_addresses.address AND a.page = new_addresses.page)");
    // When every row was inserted, the table is emptied whole. Otherwise only rows whose address
    // now points to the same page are deleted: if 800 were appended and 799 inserted, the one row
    // whose address the index gives to another page stays.
    if (LedgerOutcome done = run(leave_behind, doing); !done.ok())
        return undo(done);
    // A failed delete or commit rolls back the copy as well, so the appended rows wait for the
    // next settle.
    if (LedgerOutcome done = run(QStringLiteral("COMMIT"), doing); !done.ok())
        return undo(done);
    return {};
}

LedgerOutcome SqlLedger::begin_page(const PageRecord& page)
{
    // A ledger that was never opened, or whose open stopped before the end, refuses every page.
    if (!m_open)
        return common::failed(LedgerFailure::Unopened, "the ledger " + m_path + " is not open.");
    // The write lock is taken at the start, so that a ledger another program
    // holds is found before anything is added.
    if (LedgerOutcome begun = run(QStringLiteral("BEGIN IMMEDIATE"), "start a change"); !begun.ok())
        return begun;
    // Marked pending right after BEGIN, so that undo, abandon_page or the destructor rolls the
    // change back.
    m_pending = true;
    auto undo = [this](LedgerOutcome outcome) {
        abandon_page();
        return outcome;
    };
    QSqlQuery& query = prepared(
        QStringLiteral("INSERT INTO pages (site, folder, file, written, addresses) VALUES (?, ?, ?, ?, ?)"));
    // A record without a site gets a NULL site, typed as an integer.
    query.bindValue(0, page.site ? QVariant(*page.site) : QVariant(QMetaType(QMetaType::LongLong)));
    query.bindValue(1, to_qt(page.folder));
    query.bindValue(2, to_qt(page.page));
    query.bindValue(3, to_qt(page.written));
    query.bindValue(4, static_cast<qlonglong>(page.addresses.size()));
    if (!query.exec())
        return undo(failure(query, "record the page"));
    const QVariant page_id = query.lastInsertId();
    // All the page's addresses go in through one json_each statement. In the index, an address
    // already issued (in any case) breaks the primary key and the whole page is undone.
    // new_addresses has no key, so repeats there are left to find_issued and to settle.
    if (!page.addresses.empty()) {
        QSqlQuery& insert
            = prepared(QStringLiteral("INSERT INTO %1 (address, page) SELECT value, ? FROM json_each(?)")
                           .arg(QLatin1String(m_appending ? "new_addresses" : "addresses")));
        insert.bindValue(0, page_id);
        insert.bindValue(1, json_list(page.addresses));
        if (!insert.exec())
            return undo(failure(insert, "record the page's addresses"));
    }
    // Hashes are held aside until commit, so an abandoned page never enters m_appended.
    m_pending_hashes.clear();
    if (m_appending) {
        for (const std::string& address : page.addresses)
            m_pending_hashes.push_back(address_hash(address));
    }
    return {};
}

LedgerOutcome SqlLedger::commit_page()
{
    // A failed COMMIT is rolled back, and the page's hashes stay out of m_appended.
    LedgerOutcome kept = run(QStringLiteral("COMMIT"), "keep the page's records");
    if (!kept.ok()) {
        abandon_page();
        return kept;
    }
    m_pending = false;
    m_appended.insert(m_pending_hashes.begin(), m_pending_hashes.end());
    m_pending_hashes.clear();
    return {};
}

void SqlLedger::abandon_page()
{
    // The ROLLBACK's own outcome is not checked; the pending state is cleared whatever it returns.
    run(QStringLiteral("ROLLBACK"), "undo");
    m_pending = false;
    m_pending_hashes.clear();
}

LedgerOutcome SqlLedger::set_aside(const std::string& path, std::string& moved_to)
{
    std::error_code error;
    // Tries path.damaged, then path.damaged-2 and so on up to path.damaged-999, and takes the
    // first name that nothing occupies.
    for (int number = 1; number < 1000; ++number) {
        std::string name = path + ".damaged";
        if (number > 1)
            name.append("-").append(std::to_string(number));
        // symlink_status counts a link at the name as taken even when the link points nowhere.
        if (std::filesystem::exists(std::filesystem::symlink_status(name, error)))
            continue;
        std::filesystem::rename(path, name, error);
        if (error) {
            return common::failed(LedgerFailure::NotWritten,
                "the ledger " + path + " cannot be renamed to " + name + " (" + error.message() + ").");
        }
        // The log and shared-memory files of the old ledger go with it.
        for (const char* part : { "-wal", "-shm" }) {
            // For example, ledger.db-wal goes to ledger.db.damaged-wal, so the log stays with the
            // file it belongs to.
            if (std::filesystem::exists(path + part, error))
                std::filesystem::rename(path + part, name + part, error);
        }
        moved_to = name;
        return {};
    }
    // Reached only when all 999 names are taken; nothing has been renamed.
    return common::failed(LedgerFailure::NotWritten, "the ledger " + path + " cannot be set aside.");
}

} // namespace bogus
