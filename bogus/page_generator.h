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
#include <string>
#include <vector>

namespace bogus {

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

// Reads "basewords.txt", "random.txt" and the "[start]" ... "[end]" block of
// "html.txt" from base_dir. A failure, with the file named in the message,
// when one cannot be read.
common::FileOutcome load_tables(const std::string& base_dir, PageTables& tables);

// Writes the page named in inputs into base_dir, drawing from random and
// dating it from clock. The page replaces an older one only once it is
// completely written; it is never written through a link of that name.
RunOutcome write_page(const std::string& base_dir, const PageInputs& inputs, common::RandomSource& random,
    const common::Clock& clock, const PageProgress& progress = {});

// Seeds the generator for a page run: from the clock, then again with the
// first number that seed gives.
void seed_page_run(common::Random& random);

// Draws batch_size lines of "words.txt" (never its last line) and writes them,
// in the order drawn, as the new "random.txt". The file is read once; the
// lines written are those that re-reading it up to each drawn line would give.
RunOutcome randomise_words(const std::string& base_dir, common::RandomSource& random);

} // namespace bogus
