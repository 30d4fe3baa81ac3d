// The page generator and the word list randomiser of bogus: HTML pages of
// nonsense sentences and mail links to invented addresses, drawn from the
// phrase, word and address-ending files in the program's folder. Plain C++:
// the folder, the random generator and the clock come in from the caller;
// showing the outcome is left to the windows.
#pragma once

#include "common/clock.h"
#include "common/outcome.h"
#include "common/random.h"
#include "common/text_file.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bogus {

class Ledger;

inline constexpr const char* words_file = "words.txt";
inline constexpr const char* random_file = "random.txt";
inline constexpr const char* basewords_file = "basewords.txt";
inline constexpr const char* html_file = "html.txt";
// The other files that live in the program's folder: the program itself and
// the word list's licence notice.
inline constexpr const char* program_file = "bogus";
inline constexpr const char* copyright_file = "words.copyright";

// Sizes of the tables a run fills; a position a run does not fill is blank.
inline constexpr int phrase_capacity = 251;
inline constexpr int word_capacity = 2001;
inline constexpr int word_limit = 1999; // lines of "random.txt" read at most
inline constexpr int ending_capacity = 101;
// Lines of "random.txt" one randomisation writes.
inline constexpr int batch_size = 2000;
// The most paragraphs a page may have, far above any real use (a page of a
// few hundred megabytes): a count beyond it, or an infinite one, would freeze
// the window for hours or for ever and fill the disk.
inline constexpr double max_paragraphs = 100000;

// What the main window passes for one page, in UTF-8; the texts are inserted
// as typed, in the page's code page.
struct PageInputs {
    std::string page_name { "filename.html" };
    std::string paragraphs { "10" }; // read leniently: not a number gives 0
    std::string author { "Invented Name" };
    std::string title { "Catchy Title" };
    std::string opening { "Appropriate sentence" };
    std::string closing { "Closing remark" };
    bool random_names { false };
};

// The tables one page run draws from, filled afresh on every run; their
// entries are UTF-8, whatever the files were written in.
struct PageTables {
    std::vector<std::string> phrase_table = std::vector<std::string>(phrase_capacity);
    int phrase_count { 0 };
    std::vector<std::string> word_table = std::vector<std::string>(word_capacity);
    int word_count { 0 };
    std::vector<std::string> ending_table = std::vector<std::string>(ending_capacity);
    int ending_count { 0 };
};

// Why a run wrote nothing; the outcome's message is what the window shows.
enum class RunFailure {
    None,
    BadPageName, // not a plain file name, or one of the program's own
    TooManyParagraphs, // above max_paragraphs
    WordFileUnreadable, // a word file is missing, refused or cannot be read
    LinkInTheWay, // a link has the page's name
    Stopped, // the progress callback stopped it
    NotWritten, // the page or the word extract could not be written
    NotRecorded, // the ledger could not check or record the page's addresses
};

using RunOutcome = common::Outcome<RunFailure>;

// Whether a page name can be used, and why not. A page name is a plain file
// name without control characters: the page always lands in the program's
// folder, and never over the program or one of its own files.
RunOutcome check_page_name(const std::string& name);

// True when a page of that name would replace a file already in base_dir
// (a link or a folder under the name is refused by write_page instead).
bool page_would_replace(const std::string& base_dir, const std::string& name);

// Told how far a page has got, in percent, each time that grows; answering
// false stops the run, which then leaves no page and no partial file.
using PageProgress = std::function<bool(int percent)>;

// Whether a paragraph count (read leniently) can be written.
RunOutcome check_paragraphs(const std::string& text);

// Reads "basewords.txt", "random.txt" and the "[start]" ... "[end]" block of
// "html.txt" from base_dir. A failure, with the file named in the message,
// when one cannot be read.
common::FileOutcome load_tables(const std::string& base_dir, PageTables& tables);

// Writes the page named in inputs into base_dir, drawing from random and
// dating it from clock. The page replaces an older one only once it is
// completely written; it is never written through a link of that name.
RunOutcome write_page(const std::string& base_dir, const PageInputs& inputs, common::RandomSource& random,
    const common::Clock& clock, const PageProgress& progress = {});

// The same page, with every address on it recorded in the ledger: no address
// the ledger already holds is written (nor one twice on the page), and the
// page and its records are kept together or not at all.
RunOutcome write_page(const std::string& base_dir, const PageInputs& inputs, common::RandomSource& random,
    const common::Clock& clock, Ledger& ledger, const PageProgress& progress = {});

// A drawn address that was issued before is drawn again, name and domain
// word, up to this many draws in all; then a number is added to the last
// name drawn instead, the smallest from 2 up that makes the address new.
inline constexpr int address_draws = 25;

// The tables of a run turned into page text once, for a run of many pages.
class PageSource {
public:
    explicit PageSource(PageTables tables);
    ~PageSource();
    PageSource(const PageSource&) = delete;
    PageSource& operator=(const PageSource&) = delete;
    struct Entries;
    const Entries& entries() const { return *m_entries; }

private:
    std::unique_ptr<Entries> m_entries;
};

// What a page of a site carries beyond Create Page's own: a line asking
// robots neither to index it nor to follow its links, and links to other
// pages (each with a drawn word as its text), after the closing text.
struct PageExtras {
    bool keep_robots_out { false };
    std::vector<std::string> links;
};

// Whether an address may be written: not yet issued, issued before, or the
// check itself failed (which stops the page).
enum class AddressState {
    Free,
    Taken,
    CheckFailed,
};
using AddressCheck = std::function<AddressState(const std::string& address)>;

// Writes one page, as write_page does, into file (which the caller commits),
// and gives every address on it, in UTF-8, in the order written. The check
// is asked about each address drawn. False when progress asked to stop or
// the check failed.
bool compose_page(const PageSource& source, const PageInputs& inputs, const PageExtras& extras,
    common::RandomSource& random, const common::Clock& clock, const AddressCheck& check,
    common::AtomicFile& file, std::vector<std::string>& addresses, const PageProgress& progress = {});

// Seeds the generator for a page run: from the clock, then again with the
// first number that seed gives.
void seed_page_run(common::Random& random);

// Draws batch_size lines of "words.txt" (never its last line) and writes them,
// in the order drawn, as the new "random.txt". The file is read once; the
// lines written are those that re-reading it up to each drawn line would give.
RunOutcome randomise_words(const std::string& base_dir, common::RandomSource& random);

} // namespace bogus
