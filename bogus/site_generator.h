// The site generator of bogus: a folder of pages like Create Page's, linked
// so that every page can be reached from index.html, with a robots.txt and a
// robots line in each page that ask well-behaved robots to keep out. Every
// address goes into the ledger, a page's records with the page. The same seed,
// inputs and ledger give the same files. Plain C++: the ledger, the clock and
// the progress report come from the caller.
#pragma once

#include "bogus/ledger.h"
#include "bogus/page_generator.h"
#include "common/clock.h"
#include "common/outcome.h"
#include "common/random.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bogus {

inline constexpr int max_site_pages = 10000;
inline constexpr const char* index_page = "index.html";
inline constexpr const char* robots_file = "robots.txt";
// Links each page carries besides those that make every page reachable.
inline constexpr int extra_links = 2;

struct SiteInputs {
    std::string folder;
    std::string pages { "20" }; // a whole number from 1 to max_site_pages
    std::string seed; // a whole number, shown so that the site can be made again
    PageInputs page; // the page's particulars; its name is not used
};

enum class SiteFailure {
    None,
    BadPageCount,
    BadSeed,
    BadFolder, // no folder given, or it cannot be made or is not a folder
    TooManyParagraphs,
    WordFileUnreadable,
    LinkInTheWay, // a link has the name of one of the site's files
    NotRecorded, // the ledger could not take the site or a page
    NotWritten,
    Stopped, // the progress report asked to stop
};

struct SiteOutcome : common::Outcome<SiteFailure> {
    int pages_written { 0 };
};

// Told how many pages are complete, often (also while a page is written);
// answering false stops the run, which then leaves no half-written page.
using SiteProgress = std::function<bool(int pages_done)>;

// "index.html" for page 1, "page<n>.html" for the others.
std::string site_page_name(int number);

// The pages page number links to, in order: its two children in a binary
// tree rooted at index.html (2n and 2n + 1, where there are such pages),
// then extra_links drawn at random, then index.html.
std::vector<int> site_links(int number, int pages, common::RandomSource& random);

// What robots.txt says: no robot may fetch anything.
std::string robots_text();

// The seed a text stands for: digits only, at most 20, and no more than the
// largest 64-bit number.
std::optional<std::uint64_t> read_seed(const std::string& text);

// A new seed of twelve digits at most, easy to read out and type again.
std::string new_seed(common::RandomSource& random);

// The page count a text stands for, when it is a whole number from 1 to
// max_site_pages.
std::optional<int> read_page_count(const std::string& text);

// True when a file of a site of that many pages is in the folder already.
bool site_would_replace(const std::string& folder, int pages);

// Writes the site into inputs.folder from the word files in base_dir. The
// pages are written without syncing each one; the folder is synced once at
// the end, so that a complete site is on the disk when this returns.
SiteOutcome create_site(const std::string& base_dir, const SiteInputs& inputs, Ledger& ledger,
    const common::Clock& clock, const SiteProgress& progress = {});

} // namespace bogus
