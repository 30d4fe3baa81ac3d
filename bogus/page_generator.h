// The page generator and the word list randomiser of bogus: HTML pages of
// nonsense sentences and mail links to invented addresses, drawn from the
// phrase, word and address-ending files in the program's folder. Plain C++:
// the folder, the random generator and the clock come in from the caller;
// showing the outcome is left to the windows.
#pragma once

#include "clock.h"
#include "random.h"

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

// What the main window passes for one page; the texts are inserted as typed.
struct PageInputs {
    std::string page_name { "filename.html" };
    std::string paragraphs { "10" }; // read leniently: not a number gives 0
    std::string author { "Invented Name" };
    std::string title { "Catchy Title" };
    std::string opening { "Appropriate sentence" };
    std::string closing { "Closing remark" };
    bool random_names { false };
};

// The tables one page run draws from, filled afresh on every run.
struct PageTables {
    std::vector<std::string> phrase_table = std::vector<std::string>(phrase_capacity);
    int phrase_count { 0 };
    std::vector<std::string> word_table = std::vector<std::string>(word_capacity);
    int word_count { 0 };
    std::vector<std::string> ending_table = std::vector<std::string>(ending_capacity);
    int ending_count { 0 };
};

// The outcome of a run: ok, or the message the window shows.
struct RunResult {
    bool ok { true };
    std::string message;
};

// A page name is a plain file name: the page always lands in the program's
// folder, and never over the program or one of the files that come with it.
bool is_plain_page_name(const std::string& name);

// Reads "basewords.txt", "random.txt" and the "[start]" ... "[end]" block of
// "html.txt" from base_dir. False, with the file named in message, when one
// cannot be read.
bool load_tables(const std::string& base_dir, PageTables& tables, std::string& message);

// Writes the page named in inputs into base_dir, drawing from random and
// dating it from clock. The page replaces an older one only once it is
// completely written.
RunResult write_page(const std::string& base_dir, const PageInputs& inputs, common::RandomSource& random,
    const common::Clock& clock);

// Seeds the generator for a page run: from the clock, then again with the
// first number that seed gives.
void seed_page_run(common::Random& random);

// Draws batch_size lines of "words.txt" (never its last line) and writes them,
// in the order drawn, as the new "random.txt". The file is read once; the
// lines written are those that re-reading it up to each drawn line would give.
RunResult randomise_words(const std::string& base_dir, common::RandomSource& random);

} // namespace bogus
