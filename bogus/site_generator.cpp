/*
 * Builds a whole site from one seed: create_site checks the page count, seed, paragraph count and
 * folder, loads the word tables once into a PageSource, and registers the site in the ledger. It
 * then writes robots.txt and pages 1 to n in order. SiteRun holds what all pages share: one
 * generator that runs on from page to page, the site's ledger id and the hashes of addresses known
 * to be taken. Each page is composed into an uncommitted file and redrawn from the same generator
 * state while the ledger reports any of its addresses issued. It is then committed together with
 * its ledger records.
 */
#include "bogus/site_generator.h"

#include "common/text_file.h"

#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <unordered_set>

namespace bogus {

namespace {

// Builds a failed outcome. pages_written tells the caller how many pages were complete before the
// failure, and is 0 for any failure found before the first page.
SiteOutcome site_failed(SiteFailure failure, std::string message, int pages_written = 0)
{
    SiteOutcome outcome;
    outcome.failure = failure;
    outcome.message = std::move(message);
    outcome.pages_written = pages_written;
    return outcome;
}

// Looks at the name itself, not its target, so a dangling link counts too. A missing or
// unexaminable path gives false through the error code rather than an exception.
bool is_link(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

// Puts the folder's new names and the files' contents on the disk at once.
void sync_folder(const std::string& folder)
{
    // syncfs flushes the whole file system holding the folder, so the pages' data and their new
    // names go out in one call. A folder that cannot be opened is left unsynced without a report.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    syncfs(fd);
    ::close(fd);
}

// The state of one create_site run. Its references point at create_site's arguments and locals, so
// a SiteRun must not outlive that call.
struct SiteRun {
    const SiteInputs& inputs;
    const PageSource& source;
    Ledger& ledger;
    const common::Clock& clock;
    const SiteProgress& progress;
    // Filled by ledger.add_site before the first page is written.
    long long site_id { 0 };
    int pages { 0 };
    // Seeded once from the site's seed and never reseeded, so each page's draws follow on from all
    // the pages before it, including their redraws.
    common::Random random;
    // Every address of the site so far, and those the ledger held before
    // that a page drew, by address_hash: two addresses that share one only
    // cost a needless draw, never a repeat.
    std::unordered_set<std::uint64_t> taken;

    // Refused when a link has the name, so the site never writes through a link. It is written in
    // Batch mode like the pages, leaving the sync to sync_folder at the end.
    SiteOutcome write_robots() const
    {
        std::string path = common::join_path(inputs.folder, robots_file);
        if (is_link(path))
            return link_in_the_way(path, 0);
        common::AtomicFile file(path, common::TemporaryKind::UnnamedWherePossible, common::SaveMode::Batch);
        file.write(robots_text());
        if (!file.commit())
            return site_failed(SiteFailure::NotWritten, "The file " + path + " cannot be written.");
        return {};
    }

    // done is the number of pages already complete and becomes pages_written; for robots.txt it is
    // 0.
    static SiteOutcome link_in_the_way(const std::string& path, int done)
    {
        return site_failed(SiteFailure::LinkInTheWay,
            "The file " + path
                + " is not written: a link has that name, and a site is not written through links. Choose another folder.",
            done);
    }

    // Draws the page until none of its addresses is in the ledger; each
    // draw starts from the same state, so only the addresses found taken
    // change, and they are drawn again.
    SiteOutcome write_page_number(int number)
    {
        // The pages before this one are complete, so page 5 reports 4, both to progress while it
        // is written and in any failure.
        const int done = number - 1;
        std::string name = site_page_name(number);
        std::string path = common::join_path(inputs.folder, name);
        if (is_link(path))
            return link_in_the_way(path, done);
        // Restoring this state on every draw also keeps the links the same across redraws, since
        // site_links draws before the page does.
        const common::Random start = random;
        PageExtras extras { true, {} };
        std::vector<std::string> addresses;
        std::unordered_set<std::uint64_t> on_page;
        // Answers compose_page for each drawn address: Taken when the site or the ledger already
        // had its hash, or it is already on this page; otherwise Free. A free address is marked as
        // on the page at once, so the page never repeats it. It never answers CheckFailed; ledger
        // errors come from find_issued afterwards.
        const AddressCheck check = [&](const std::string& address) {
            std::uint64_t hash = address_hash(address);
            if (taken.contains(hash) || on_page.contains(hash))
                return AddressState::Taken;
            on_page.insert(hash);
            return AddressState::Free;
        };
        // Reports the same done count throughout the page. A false answer stops compose_page, and
        // the page's file is never committed.
        const PageProgress keep_going = [&](int) { return !progress || progress(done); };
        for (;;) {
            random = start;
            extras.links.clear();
            for (int link : site_links(number, pages, random))
                extras.links.push_back(site_page_name(link));
            addresses.clear();
            on_page.clear();
            // A fresh file for each draw; only the one whose addresses all prove new is handed to
            // keep and committed.
            auto file = std::make_unique<common::AtomicFile>(
                path, common::TemporaryKind::UnnamedWherePossible, common::SaveMode::Batch);
            if (!compose_page(
                    source, inputs.page, extras, random, clock, check, *file, addresses, keep_going))
                return stopped(done);
            std::vector<std::string> issued;
            // Asks the ledger which of this draw's addresses it already holds, and an empty answer
            // ends the loop. A non-empty answer adds their hashes to taken, so the next draw
            // avoids them.
            if (LedgerOutcome found = ledger.find_issued(addresses, issued); !found.ok())
                return not_recorded(path, found, done);
            if (issued.empty())
                return keep(path, name, *file, addresses, done);
            for (const std::string& address : issued)
                taken.insert(address_hash(address));
        }
    }

    // The ledger opens the page's record first, the file is committed only then, and the ledger
    // commits last. A failed file commit abandons the record, and a failed ledger commit deletes
    // the page that is already in place.
    SiteOutcome keep(const std::string& path, const std::string& name, common::AtomicFile& file,
        std::vector<std::string>& addresses, int done)
    {
        PageRecord record { inputs.folder, name, ledger_time(clock.now()), site_id, addresses };
        if (LedgerOutcome begun = ledger.begin_page(record); !begun.ok())
            return not_recorded(path, begun, done);
        if (!file.commit()) {
            ledger.abandon_page();
            return site_failed(SiteFailure::NotWritten, "The page " + path + " cannot be written.", done);
        }
        if (LedgerOutcome kept = ledger.commit_page(); !kept.ok()) {
            // No page stays out with addresses the ledger does not hold.
            std::error_code error;
            std::filesystem::remove(path, error);
            return not_recorded(path, kept, done);
        }
        // Later pages then avoid these addresses while drawing, instead of finding them through
        // find_issued and drawing again.
        for (const std::string& address : addresses)
            taken.insert(address_hash(address));
        return {};
    }

    SiteOutcome stopped(int done) const
    {
        return site_failed(SiteFailure::Stopped,
            "The site in " + inputs.folder + " was stopped after " + std::to_string(done) + " of "
                + std::to_string(pages)
                + " pages. Each page written is complete and in the ledger; the pages not written are missing, so some links lead nowhere.",
            done);
    }

    static SiteOutcome not_recorded(const std::string& path, const LedgerOutcome& ledger, int done)
    {
        return site_failed(
            SiteFailure::NotRecorded, "The page " + path + " is not written: " + ledger.message, done);
    }
};

} // namespace

// Page 1 gives index.html; page 7 gives page7.html.
std::string site_page_name(int number)
{
    return number == 1 ? std::string(index_page) : "page" + std::to_string(number) + ".html";
}

// Children 2n and 2n + 1 mean every page from 2 up is linked from page n/2 (rounded down), and so
// can be reached from index.html. For page 3 of 6 the links are 6 (7 is past the end), two random
// pages, then 1. With next() in [0, 1), floor(next × pages) + 1 lies from 1 to pages, so a random
// link may be the page itself or a repeat. Exactly extra_links draws are taken for every page.
std::vector<int> site_links(int number, int pages, common::RandomSource& random)
{
    std::vector<int> links;
    for (int child : { 2 * number, 2 * number + 1 }) {
        if (child <= pages)
            links.push_back(child);
    }
    for (int i = 0; i < extra_links; ++i)
        links.push_back(static_cast<int>(std::floor(random.next() * pages)) + 1);
    if (number != 1)
        links.push_back(1);
    return links;
}

std::string robots_text()
{
    return std::string("User-agent: *") + common::line_break + "Disallow: /" + common::line_break;
}

// Only digits pass, so signs, spaces and an empty text are refused. Twenty digits can still exceed
// 2^64 − 1 (twenty nines do), and from_chars then reports the value out of range. Leading zeros
// are accepted: 007 gives 7.
std::optional<std::uint64_t> read_seed(const std::string& text)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::uint64_t seed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

std::string new_seed(common::RandomSource& random)
{
    // With next() below 1 the product stays below 1e12, giving at most twelve digits; a draw of
    // 0.5 gives 500000000000.
    return std::to_string(static_cast<std::uint64_t>(std::floor(random.next() * 1e12)));
}

std::optional<int> read_page_count(const std::string& text)
{
    // Five digits at most keeps stoi far from int overflow while still covering max_site_pages.
    // 00000 is refused by the range check; 00020 gives 20.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int count = std::stoi(text);
    if (count < 1 || count > max_site_pages)
        return std::nullopt;
    return count;
}

bool site_would_replace(const std::string& folder, int pages)
{
    std::error_code error;
    auto exists = [&](const std::string& name) {
        // symlink_status makes a link under a site name, even a dangling one, count as a file
        // already there.
        return std::filesystem::exists(
            std::filesystem::symlink_status(common::join_path(folder, name), error));
    };
    if (exists(robots_file))
        return true;
    for (int number = 1; number <= pages; ++number) {
        if (exists(site_page_name(number)))
            return true;
    }
    return false;
}

SiteOutcome create_site(const std::string& base_dir, const SiteInputs& inputs, Ledger& ledger,
    const common::Clock& clock, const SiteProgress& progress)
{
    const std::optional<int> pages = read_page_count(inputs.pages);
    if (!pages) {
        return site_failed(SiteFailure::BadPageCount,
            "The number of pages \"" + inputs.pages + "\" cannot be used: give a whole number from 1 to "
                + std::to_string(max_site_pages) + ".");
    }
    const std::optional<std::uint64_t> seed = read_seed(inputs.seed);
    if (!seed) {
        return site_failed(SiteFailure::BadSeed,
            "The seed \"" + inputs.seed
                + "\" cannot be used: give a whole number of at most 20 digits, such as the one shown at first.");
    }
    // The paragraph check's own message is passed on unchanged.
    if (RunOutcome paragraphs = check_paragraphs(inputs.page.paragraphs); !paragraphs.ok())
        return site_failed(SiteFailure::TooManyParagraphs, paragraphs.message);
    if (inputs.folder.empty())
        return site_failed(SiteFailure::BadFolder, "Give the folder the site is written to.");
    std::error_code error;
    // create_directories does nothing for a folder that is already there; is_directory then
    // refuses both a failed creation and a file of that name in one check.
    std::filesystem::create_directories(inputs.folder, error);
    if (!std::filesystem::is_directory(inputs.folder, error)) {
        return site_failed(SiteFailure::BadFolder,
            "The folder " + inputs.folder
                + " cannot be made, or a file has its name. Choose another folder.");
    }

    PageTables tables;
    if (auto loaded = load_tables(base_dir, tables); !loaded.ok())
        return site_failed(SiteFailure::WordFileUnreadable, loaded.message);
    const PageSource source(std::move(tables));

    // site_id stays 0 until add_site fills it; the generator and the taken set start empty.
    SiteRun run { inputs, source, ledger, clock, progress, 0, *pages, {}, {} };
    run.random.seed_number(*seed);
    // The seed is stored as the trimmed text, leading zeros included, not as the number read from
    // it.
    SiteRecord site { inputs.folder, inputs.seed, *pages, ledger_time(clock.now()) };
    if (LedgerOutcome added = ledger.add_site(site, run.site_id); !added.ok()) {
        return site_failed(
            SiteFailure::NotRecorded, "The site in " + inputs.folder + " is not written: " + added.message);
    }
    common::remove_stale_temporaries(inputs.folder);
    // robots.txt comes first, so that no page is ever there without it.
    if (SiteOutcome robots = run.write_robots(); !robots.ok())
        return robots;
    SiteOutcome outcome;
    for (int number = 1; number <= *pages; ++number) {
        // Asked before each page with the pages complete so far, so a stop here reports the same
        // count as a stop inside the page.
        if (progress && !progress(number - 1)) {
            outcome = run.stopped(number - 1);
            break;
        }
        if (outcome = run.write_page_number(number); !outcome.ok())
            break;
        // write_page_number's successful outcome carries 0, so the count is set here.
        outcome.pages_written = number;
    }
    // The pages' records are whole already; a ledger that cannot settle
    // them now does so when it is next opened.
    ledger.finish_site();
    sync_folder(inputs.folder);
    // The final report of all pages comes only after success. Its answer is ignored, as nothing is
    // left to stop.
    if (outcome.ok() && progress)
        progress(*pages);
    return outcome;
}

} // namespace bogus
