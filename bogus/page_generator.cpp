#include "page_generator.h"

#include "number_text.h"
#include "text_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace bogus {

namespace {

std::string cannot_read(const std::string& path) { return "The file " + path + " cannot be read."; }

// The entry at a drawn position; a position past the table (a draw can reach
// one past the last filled entry) is blank like any unfilled one.
const std::string& entry(const std::vector<std::string>& table, double position)
{
    static const std::string blank;
    if (!(position >= 0) || position >= static_cast<double>(table.size()))
        return blank;
    return table[static_cast<size_t>(position)];
}

// Reads a phrase or word file into table: a line holding "#" keeps its
// position blank. The body runs at least once, so an empty file still counts
// one (blank) line.
bool read_table(const std::string& path, std::vector<std::string>& table, int& count, int limit)
{
    common::TextReader reader;
    if (!reader.open(path))
        return false;
    count = 0;
    std::string line;
    do {
        if (!reader.at_end())
            reader.read_line(line);
        if (line.find('#') == std::string::npos)
            table[static_cast<size_t>(count)] = line;
        ++count;
    } while (!reader.at_end() && count < limit);
    return true;
}

// The lines between "[start]" and "[end]"; without "[start]" the block is
// empty, without "[end]" it runs to the end of the file.
bool read_endings(const std::string& path, PageTables& tables)
{
    common::TextReader reader;
    if (!reader.open(path))
        return false;
    tables.ending_count = 0;
    std::string line;
    bool started = false;
    while (!started && reader.read_line(line))
        started = line == "[start]";
    while (started && reader.read_line(line) && line != "[end]") {
        if (tables.ending_count < ending_capacity)
            tables.ending_table[static_cast<size_t>(tables.ending_count++)] = line;
    }
    return true;
}

// One page run's draws, in the order the page needs them.
class Draws {
public:
    Draws(common::RandomSource& random, const PageTables& tables)
        : m_random(random)
        , m_tables(tables)
    {
    }

    double r() { return m_random.next(); }
    const std::string& phrase()
    {
        return entry(m_tables.phrase_table, common::floor((m_tables.phrase_count - 1.0) * r() + 1));
    }
    const std::string& word()
    {
        return entry(m_tables.word_table, common::floor((m_tables.word_count - 1.0) * r() + 1));
    }
    const std::string& ending()
    {
        return entry(m_tables.ending_table, common::floor((m_tables.ending_count + 1.0) * r()));
    }
    long long sentence_count()
    {
        return static_cast<long long>(common::floor((m_tables.ending_count + 1.0) * r()));
    }
    bool mail_link() { return common::floor(10 * r()) > 6; }
    double break_threshold() { return common::floor(25 * r() + 5); }

    std::string generated_name()
    {
        auto length = static_cast<int>(common::floor(12 * r() + 6));
        std::string name;
        for (int i = 0; i < length; ++i) {
            double kind = 10 * r() + 1;
            if (kind > 7)
                name += static_cast<char>(common::floor(10 * r() + 48));
            else
                name += static_cast<char>(common::floor(25 * r() + 97));
        }
        return name;
    }

private:
    common::RandomSource& m_random;
    const PageTables& m_tables;
};

void write_head(common::AtomicFile& page, const PageInputs& inputs, const common::Clock& clock)
{
    page.write_line("<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">");
    page.write_line("<html>");
    page.write_line("<head>");
    page.write_line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
    page.write_line("<title>" + inputs.title + "</title>");
    page.write_line("</head>");
    page.write_line("<body>");
    page.write_line("<table WIDTH=\"100%\"><tr><td>&nbsp;</td>");
    page.write_line("<td ALIGN=RIGHT VALIGN=BOTTOM><font color=\"#0000FF\" size=+2><b>" + inputs.title);
    page.write_line("</td></tr></table>");
    page.write_line("<hr width=\"100%\"><br>");
    page.write_line("<center><p><small>Copyright (c) " + common::date_prefix(clock.now()) + inputs.author
        + "</small></center>");
    page.write_line("<br>");
}

void write_body(common::AtomicFile& page, const PageInputs& inputs, double paragraphs, Draws& draw)
{
    // Counts the characters of the last sentence written only; a paragraph
    // without sentences is judged on what an earlier one left.
    size_t sentence_length = 0;
    for (long long paragraph_no = 1; static_cast<double>(paragraph_no) <= paragraphs; ++paragraph_no) {
        long long q = draw.sentence_count();
        for (long long s = 1; s <= q; ++s) {
            std::string ending = draw.ending();
            const std::string& a = draw.phrase();
            page.write(a + " ");
            sentence_length = a.size();
            const std::string& w = draw.word();
            page.write(w + " ");
            sentence_length += w.size();
            const std::string& b = draw.phrase();
            page.write(b + " ");
            sentence_length += b.size();
            std::string name = inputs.random_names ? draw.generated_name() : draw.word();
            if (draw.mail_link()) {
                page.write("<a href=\"mailto:" + name + "@");
                page.write(draw.word() + ending + "\">" + name + "</a> ");
                // The link's own text is not counted; the phrase before it
                // counts a second time instead.
                sentence_length += b.size();
            }
            const std::string& c = draw.phrase();
            sentence_length += c.size();
            page.write(c + (s == q && paragraph_no % q == 0 ? ". &nbsp;" : " "));
        }
        if (static_cast<double>(sentence_length) > draw.break_threshold()) {
            page.write_line(".</p>");
            page.write("<p>");
        }
    }
}

} // namespace

bool is_plain_page_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    for (const char* own :
        { words_file, random_file, basewords_file, html_file, program_file, copyright_file }) {
        if (name == own)
            return false;
    }
    return true;
}

bool load_tables(const std::string& base_dir, PageTables& tables, std::string& message)
{
    tables = PageTables {};
    std::string phrases = common::join_path(base_dir, basewords_file);
    std::string words = common::join_path(base_dir, random_file);
    std::string endings = common::join_path(base_dir, html_file);
    if (!read_table(phrases, tables.phrase_table, tables.phrase_count, phrase_capacity))
        message = cannot_read(phrases);
    else if (!read_table(words, tables.word_table, tables.word_count, word_limit))
        message = cannot_read(words) + " File > Randomise Wordfile makes a new one from words.txt.";
    else if (!read_endings(endings, tables))
        message = cannot_read(endings);
    else
        return true;
    return false;
}

RunResult write_page(const std::string& base_dir, const PageInputs& inputs, common::RandomSource& random,
    const common::Clock& clock)
{
    if (!is_plain_page_name(inputs.page_name)) {
        return { false,
            "The page name \"" + inputs.page_name
                + "\" cannot be used: give a plain file name such as filename.html, without a folder "
                  "and other than the program's own files (bogus, words.txt, words.copyright, random.txt, "
                  "basewords.txt, html.txt). Pages are always written in the program's folder." };
    }
    double paragraphs = common::lenient_number(inputs.paragraphs);
    if (!(paragraphs <= max_paragraphs)) {
        return { false,
            "The Filesize (paragraph count) " + inputs.paragraphs + " is too large: at most "
                + common::general_text(max_paragraphs) + " paragraphs can be written." };
    }

    PageTables tables;
    std::string message;
    if (!load_tables(base_dir, tables, message))
        return { false, message };

    std::string path = common::join_path(base_dir, inputs.page_name);
    common::AtomicFile page(path);
    Draws draw(random, tables);
    write_head(page, inputs, clock);
    page.write_line("<p>" + inputs.opening + "</p>");
    page.write("<p>");
    write_body(page, inputs, paragraphs, draw);
    page.write_line("<p><br>" + inputs.closing + "</p>");
    page.write_line("</body>");
    page.write_line("</html>");
    if (!page.commit()) {
        std::error_code error;
        bool folder = std::filesystem::is_directory(path, error);
        return { false,
            "The page " + path + " cannot be written" + (folder ? ": a folder has that name." : ".") };
    }
    return {};
}

void seed_page_run(common::Random& random)
{
    random.seed_from_clock();
    random.seed(random.next());
}

RunResult randomise_words(const std::string& base_dir, common::RandomSource& random)
{
    std::string words_path = common::join_path(base_dir, words_file);
    std::vector<std::string> lines;
    if (!common::read_all_lines(words_path, lines))
        return { false, cannot_read(words_path) };
    auto words_total = static_cast<double>(lines.size());

    std::string random_path = common::join_path(base_dir, random_file);
    common::AtomicFile extract(random_path);
    // Reading k lines from the top stops early at the end of the file and
    // leaves the line read last; when none is read the previous text repeats.
    std::string last;
    for (int i = 0; i < batch_size; ++i) {
        double k = std::min(common::floor((words_total - 1) * random.next() + 1), words_total);
        if (k >= 1)
            last = lines[static_cast<size_t>(k) - 1];
        extract.write_line(last);
    }
    if (!extract.commit())
        return { false, "The file " + random_path + " cannot be written." };
    return {};
}

} // namespace bogus
