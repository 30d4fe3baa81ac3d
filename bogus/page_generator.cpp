#include "bogus/page_generator.h"

#include "bogus/ledger.h"
#include "bogus/word_files.h"
#include "common/number_text.h"
#include "common/text_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>

namespace bogus {

namespace {

// The page goes to the disk in blocks of this size, not sentence by sentence.
constexpr std::size_t page_block = 1u << 20;

// Rounds a draw down. Every draw is a small number that is not negative, so
// that is dropping its fraction, which costs far less than a call to floor
// on a page of millions of draws.
size_t down(double value) { return value >= 0 ? static_cast<size_t>(value) : 0; }

// The entry at a drawn position; a position past the table (a draw can reach
// one past the last filled entry) is blank like any unfilled one.
template <typename Entry> const Entry& entry(const std::vector<Entry>& table, size_t position)
{
    static const Entry blank {};
    return position < table.size() ? table[position] : blank;
}

// The lines of a word file as UTF-8, or the failure to read it.
common::FileOutcome read_lines(const std::string& path, const FileLimits& limits, std::string& text,
    std::vector<std::string_view>& lines)
{
    WordFile file = read_word_file(path, limits);
    if (!file.ok())
        return file;
    text = decode_text(file.bytes);
    lines = split_lines(text);
    return {};
}

// Fills a phrase or word table from a file's lines: a line holding "#" keeps
// its position blank. The file is read as a loop that runs at least once, so
// an empty file still counts one (blank) line.
void fill_table(
    const std::vector<std::string_view>& lines, std::vector<std::string>& table, int& count, int limit)
{
    count = 0;
    std::string_view line;
    do {
        if (static_cast<size_t>(count) < lines.size())
            line = lines[static_cast<size_t>(count)];
        if (line.find('#') == std::string_view::npos)
            table[static_cast<size_t>(count)] = line;
        ++count;
    } while (static_cast<size_t>(count) < lines.size() && count < limit);
}

// The lines between "[start]" and "[end]"; without "[start]" the block is
// empty, without "[end]" it runs to the end of the file.
void fill_endings(const std::vector<std::string_view>& lines, PageTables& tables)
{
    tables.ending_count = 0;
    auto line = std::find(lines.begin(), lines.end(), "[start]");
    if (line == lines.end())
        return;
    for (++line; line != lines.end() && *line != "[end]"; ++line) {
        if (tables.ending_count < ending_capacity)
            tables.ending_table[static_cast<size_t>(tables.ending_count++)] = *line;
    }
}

// A table entry as the page writes it, followed by the space that follows
// it in most places, with its length in characters and its own UTF-8 text
// (which the ledger records).
struct PageEntry {
    std::string spaced { " " };
    size_t length { 0 };
    std::string utf8;
    std::string_view text() const { return std::string_view(spaced).substr(0, spaced.size() - 1); }
};

std::vector<PageEntry> page_entries(const std::vector<std::string>& table)
{
    std::vector<PageEntry> entries;
    entries.reserve(table.size());
    for (const std::string& text : table)
        entries.push_back({ page_text(text) + ' ', character_count(text), text });
    return entries;
}

} // namespace

struct PageSource::Entries {
    PageTables tables;
    std::vector<PageEntry> phrases;
    std::vector<PageEntry> words;
    std::vector<PageEntry> endings;
};

PageSource::PageSource(PageTables tables)
    : m_entries(std::make_unique<Entries>())
{
    m_entries->phrases = page_entries(tables.phrase_table);
    m_entries->words = page_entries(tables.word_table);
    m_entries->endings = page_entries(tables.ending_table);
    m_entries->tables = std::move(tables);
}

PageSource::~PageSource() = default;

namespace {

// One page run's draws, in the order the page needs them.
class Draws {
public:
    Draws(common::RandomSource& random, const PageSource::Entries& entries)
        : m_random(random)
        , m_tables(entries.tables)
        , m_phrases(entries.phrases)
        , m_words(entries.words)
        , m_endings(entries.endings)
    {
    }

    double r() { return m_random.next(); }
    const PageEntry& phrase() { return entry(m_phrases, down((m_tables.phrase_count - 1.0) * r() + 1)); }
    const PageEntry& word() { return entry(m_words, down((m_tables.word_count - 1.0) * r() + 1)); }
    const PageEntry& ending() { return entry(m_endings, down((m_tables.ending_count + 1.0) * r())); }
    size_t sentence_count() { return down((m_tables.ending_count + 1.0) * r()); }
    bool mail_link() { return down(10 * r()) > 6; }
    size_t break_threshold() { return down(25 * r() + 5); }

    // Generated names are letters and digits only, the same in any code page.
    void generated_name(std::string& name)
    {
        size_t length = down(12 * r() + 6);
        name.clear();
        for (size_t i = 0; i < length; ++i) {
            double kind = 10 * r() + 1;
            if (kind > 7)
                name += static_cast<char>(down(10 * r() + 48));
            else
                name += static_cast<char>(down(25 * r() + 97));
        }
    }

private:
    common::RandomSource& m_random;
    const PageTables& m_tables;
    const std::vector<PageEntry>& m_phrases;
    const std::vector<PageEntry>& m_words;
    const std::vector<PageEntry>& m_endings;
};

// Gathers the page in memory and hands it to the file a block at a time.
class PageBuffer {
public:
    explicit PageBuffer(common::AtomicFile& file)
        : m_file(file)
    {
        m_text.reserve(page_block + page_block / 4);
    }
    PageBuffer& operator<<(std::string_view text)
    {
        m_text.append(text);
        return *this;
    }
    PageBuffer& operator<<(char c)
    {
        m_text.push_back(c);
        return *this;
    }
    void line(std::string_view text) { *this << text << common::line_break; }
    // Writes the gathered text out once a block is full, or at the end.
    void flush(bool at_end = false)
    {
        if (m_text.size() >= page_block || (at_end && !m_text.empty())) {
            m_file.write(m_text);
            m_text.clear();
        }
    }

private:
    common::AtomicFile& m_file;
    std::string m_text;
};

// The field texts as the page writes them.
struct PageTexts {
    std::string author, title, opening, closing;
};

void write_head(PageBuffer& page, const PageTexts& texts, const common::Clock& clock, bool keep_robots_out)
{
    page.line("<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">");
    page.line("<html>");
    page.line("<head>");
    page.line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
    if (keep_robots_out)
        page.line("<meta name=\"robots\" content=\"noindex, nofollow\">");
    page << "<title>" << texts.title << "</title>" << common::line_break;
    page.line("</head>");
    page.line("<body>");
    page.line("<table WIDTH=\"100%\"><tr><td>&nbsp;</td>");
    page << "<td ALIGN=RIGHT VALIGN=BOTTOM><font color=\"#0000FF\" size=+2><b>" << texts.title
         << common::line_break;
    page.line("</td></tr></table>");
    page.line("<hr width=\"100%\"><br>");
    page << "<center><p><small>Copyright (c) " << common::date_prefix(clock.now()) << texts.author
         << "</small></center>" << common::line_break;
    page.line("<br>");
}

std::string_view draw_generated(Draws& draw, std::string& name)
{
    draw.generated_name(name);
    return name;
}

// The name and domain word of one mail link, and its address once checked.
struct MailLink {
    std::string name_page; // as the page writes it
    std::string name_utf8;
    const PageEntry* domain { nullptr };
    std::string address;

    void draw_name(Draws& draw, bool random_names)
    {
        if (random_names) {
            draw.generated_name(name_page);
            name_utf8 = name_page;
        } else {
            const PageEntry& word = draw.word();
            name_page = word.text();
            name_utf8 = word.utf8;
        }
    }
};

// Settles the link's address: drawn again while the check finds it taken,
// then made new with a number after the name.
AddressState settle_address(
    MailLink& link, const PageEntry& ending, Draws& draw, bool random_names, const AddressCheck& check)
{
    auto state_of = [&] {
        link.address = link.name_utf8 + '@' + link.domain->utf8 + ending.utf8;
        return check(link.address);
    };
    for (int attempt = 1;; ++attempt) {
        if (AddressState state = state_of(); state != AddressState::Taken)
            return state;
        if (attempt == address_draws)
            break;
        link.draw_name(draw, random_names);
        link.domain = &draw.word();
    }
    const std::string page_base = link.name_page;
    const std::string utf8_base = link.name_utf8;
    for (long long number = 2;; ++number) {
        link.name_page = page_base + std::to_string(number);
        link.name_utf8 = utf8_base + std::to_string(number);
        if (AddressState state = state_of(); state != AddressState::Taken)
            return state;
    }
}

// False when progress asked to stop or the address check failed. Without a
// check, addresses are neither checked nor gathered.
bool write_body(PageBuffer& page, const PageInputs& inputs, double paragraphs, Draws& draw,
    const PageProgress& progress, const AddressCheck* check = nullptr,
    std::vector<std::string>* addresses = nullptr)
{
    // Counts the characters of the last sentence written only; a paragraph
    // without sentences is judged on what an earlier one left.
    size_t sentence_length = 0;
    int percent = 0;
    std::string generated;
    MailLink link;
    for (long long paragraph_no = 1; static_cast<double>(paragraph_no) <= paragraphs; ++paragraph_no) {
        size_t q = draw.sentence_count();
        for (size_t s = 1; s <= q; ++s) {
            const PageEntry& ending = draw.ending();
            const PageEntry& a = draw.phrase();
            page << a.spaced;
            sentence_length = a.length;
            const PageEntry& w = draw.word();
            page << w.spaced;
            sentence_length += w.length;
            const PageEntry& b = draw.phrase();
            page << b.spaced;
            sentence_length += b.length;
            if (check) {
                link.draw_name(draw, inputs.random_names);
                if (draw.mail_link()) {
                    link.domain = &draw.word();
                    if (settle_address(link, ending, draw, inputs.random_names, *check) != AddressState::Free)
                        return false;
                    addresses->push_back(link.address);
                    page << "<a href=\"mailto:" << link.name_page << '@' << link.domain->text()
                         << ending.text() << "\">" << link.name_page << "</a> ";
                    sentence_length += b.length;
                }
            } else if (std::string_view name
                       = inputs.random_names ? draw_generated(draw, generated) : draw.word().text();
                       draw.mail_link()) {
                page << "<a href=\"mailto:" << name << '@' << draw.word().text() << ending.text() << "\">"
                     << name << "</a> ";
                // The link's own text is not counted; the phrase before it
                // counts a second time instead.
                sentence_length += b.length;
            }
            const PageEntry& c = draw.phrase();
            sentence_length += c.length;
            page << c.text() << (s == q && static_cast<size_t>(paragraph_no) % q == 0 ? ". &nbsp;" : " ");
        }
        if (sentence_length > draw.break_threshold()) {
            page.line(".</p>");
            page << "<p>";
        }
        page.flush();
        if (progress) {
            auto now = static_cast<int>(static_cast<double>(paragraph_no) * 100 / paragraphs);
            if (now > percent) {
                percent = now;
                if (!progress(percent))
                    return false;
            }
        }
    }
    return true;
}

bool is_reserved(const std::string& name)
{
    for (const char* own :
        { words_file, random_file, basewords_file, html_file, program_file, copyright_file }) {
        if (name == own)
            return true;
    }
    // The ledger and the files the database keeps beside it.
    return name.starts_with(ledger_file);
}

// Control characters: C0, DEL and C1 (U+0080 to U+009F, in UTF-8 a 0xC2
// followed by 0x80 to 0x9F).
bool has_control_character(const std::string& name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F
            && static_cast<unsigned char>(name[i + 1]) >= 0x80)
            return true;
    }
    return false;
}

} // namespace

RunOutcome check_page_name(const std::string& name)
{
    if (has_control_character(name)) {
        return common::failed(RunFailure::BadPageName,
            "The page name cannot be used: it holds a control character (such as a line break or a tab). Give a plain file name such as filename.html.");
    }
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos
        || is_reserved(name)) {
        return common::failed(RunFailure::BadPageName,
            "The page name \"" + name
                + "\" cannot be used: give a plain file name such as filename.html, without a folder and other than the program's own files (bogus, words.txt, words.copyright, random.txt, basewords.txt, html.txt, ledger.sqlite). Pages are always written in the program's folder.");
    }
    return {};
}

bool page_would_replace(const std::string& base_dir, const std::string& name)
{
    std::error_code error;
    return check_page_name(name).ok()
        && std::filesystem::is_regular_file(
            std::filesystem::symlink_status(common::join_path(base_dir, name), error));
}

common::FileOutcome load_tables(const std::string& base_dir, PageTables& tables)
{
    tables = PageTables {};
    std::string text;
    std::vector<std::string_view> lines;
    std::string phrases = common::join_path(base_dir, basewords_file);
    if (auto read = read_lines(phrases, basewords_limits, text, lines); !read.ok())
        return read;
    fill_table(lines, tables.phrase_table, tables.phrase_count, phrase_capacity);
    std::string words = common::join_path(base_dir, random_file);
    if (auto read = read_lines(words, random_limits, text, lines); !read.ok()) {
        if (!std::filesystem::exists(words))
            read.message += " File > Randomise Wordfile makes a new one from words.txt.";
        return read;
    }
    fill_table(lines, tables.word_table, tables.word_count, word_limit);
    std::string endings = common::join_path(base_dir, html_file);
    if (auto read = read_lines(endings, html_limits, text, lines); !read.ok())
        return read;
    fill_endings(lines, tables);
    return {};
}

RunOutcome check_paragraphs(const std::string& text)
{
    if (!(common::lenient_number(text) <= max_paragraphs)) {
        return { RunFailure::TooManyParagraphs,
            "The Filesize (paragraph count) " + text + " is too large: at most "
                + common::general_text(max_paragraphs) + " paragraphs can be written." };
    }
    return {};
}

namespace {

// Links to other pages, each with a drawn word as its text (the address of
// the page where the word is blank), on one line after the closing text.
void write_links(PageBuffer& page, const std::vector<std::string>& links, Draws& draw)
{
    page << "<p>";
    for (size_t i = 0; i < links.size(); ++i) {
        std::string_view text = draw.word().text();
        page << (i == 0 ? "" : " ") << "<a href=\"" << links[i] << "\">" << (text.empty() ? links[i] : text)
             << "</a>";
    }
    page << "</p>" << common::line_break;
}

// The whole page, head to end; false when the body was stopped.
bool write_page_text(PageBuffer& page, const PageInputs& inputs, const PageExtras& extras, Draws& draw,
    const common::Clock& clock, const PageProgress& progress, const AddressCheck* check,
    std::vector<std::string>* addresses)
{
    PageTexts texts { page_text(inputs.author), page_text(inputs.title), page_text(inputs.opening),
        page_text(inputs.closing) };
    write_head(page, texts, clock, extras.keep_robots_out);
    page << "<p>" << texts.opening << "</p>" << common::line_break << "<p>";
    if (!write_body(
            page, inputs, common::lenient_number(inputs.paragraphs), draw, progress, check, addresses))
        return false;
    page << "<p><br>" << texts.closing << "</p>" << common::line_break;
    if (!extras.links.empty())
        write_links(page, extras.links, draw);
    page.line("</body>");
    page.line("</html>");
    page.flush(true);
    return true;
}

RunOutcome write_page_run(const std::string& base_dir, const PageInputs& inputs, common::RandomSource& random,
    const common::Clock& clock, Ledger* ledger, const PageProgress& progress)
{
    if (RunOutcome name = check_page_name(inputs.page_name); !name.ok())
        return name;
    if (RunOutcome paragraphs = check_paragraphs(inputs.paragraphs); !paragraphs.ok())
        return paragraphs;

    PageTables tables;
    if (auto loaded = load_tables(base_dir, tables); !loaded.ok())
        return { RunFailure::WordFileUnreadable, loaded.message };

    std::string path = common::join_path(base_dir, inputs.page_name);
    // The page replaces a link of its name, never the file the link points
    // to: a link is refused here, and the final rename replaces a name, not
    // what a name points to.
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        return {
            RunFailure::LinkInTheWay,
            "The page " + path
                + " is not written: a link has that name, and pages are not written through links. Choose another page name."
        };
    }
    const PageSource source(std::move(tables));
    common::AtomicFile file(path);
    PageBuffer page(file);
    Draws draw(random, source.entries());

    // With a ledger, each address is checked against the page's own and the
    // ledger's, one at a time: a page of Create Page is written as it is drawn.
    std::vector<std::string> addresses;
    std::unordered_set<std::string> on_page;
    LedgerOutcome recorded;
    std::vector<std::string> issued;
    AddressCheck check = [&](const std::string& address) {
        if (on_page.contains(address_key(address)))
            return AddressState::Taken;
        recorded = ledger->find_issued({ address }, issued);
        if (!recorded.ok())
            return AddressState::CheckFailed;
        if (!issued.empty())
            return AddressState::Taken;
        on_page.insert(address_key(address));
        return AddressState::Free;
    };
    if (!write_page_text(page, inputs, {}, draw, clock, progress, ledger ? &check : nullptr, &addresses)) {
        if (!recorded.ok())
            return { RunFailure::NotRecorded, "The page " + path + " is not written: " + recorded.message };
        return { RunFailure::Stopped,
            "The page " + path + " was stopped before it was finished, and not written." };
    }
    if (ledger) {
        recorded = ledger->begin_page(
            { base_dir, inputs.page_name, ledger_time(clock.now()), std::nullopt, std::move(addresses) });
        if (!recorded.ok())
            return { RunFailure::NotRecorded, "The page " + path + " is not written: " + recorded.message };
    }
    if (!file.commit()) {
        if (ledger)
            ledger->abandon_page();
        if (std::filesystem::is_directory(path, error))
            return { RunFailure::NotWritten,
                "The page " + path + " cannot be written: a folder has that name." };
        return { RunFailure::NotWritten,
            common::with_system_reason("The page " + path + " cannot be written.", file.outcome().reason) };
    }
    if (ledger) {
        recorded = ledger->commit_page();
        if (!recorded.ok()) {
            // No page goes out with addresses the ledger does not hold.
            std::filesystem::remove(path, error);
            return { RunFailure::NotRecorded, "The page " + path + " is not written: " + recorded.message };
        }
    }
    return {};
}

} // namespace

RunOutcome write_page(const std::string& base_dir, const PageInputs& inputs, common::RandomSource& random,
    const common::Clock& clock, const PageProgress& progress)
{
    return write_page_run(base_dir, inputs, random, clock, nullptr, progress);
}

RunOutcome write_page(const std::string& base_dir, const PageInputs& inputs, common::RandomSource& random,
    const common::Clock& clock, Ledger& ledger, const PageProgress& progress)
{
    return write_page_run(base_dir, inputs, random, clock, &ledger, progress);
}

bool compose_page(const PageSource& source, const PageInputs& inputs, const PageExtras& extras,
    common::RandomSource& random, const common::Clock& clock, const AddressCheck& check,
    common::AtomicFile& file, std::vector<std::string>& addresses, const PageProgress& progress)
{
    PageBuffer page(file);
    Draws draw(random, source.entries());
    return write_page_text(page, inputs, extras, draw, clock, progress, &check, &addresses);
}

void seed_page_run(common::Random& random)
{
    random.seed_from_clock();
    random.seed(random.next());
}

RunOutcome randomise_words(const std::string& base_dir, common::RandomSource& random)
{
    // The lines are copied byte for byte, in whatever code page they are.
    std::string words_path = common::join_path(base_dir, words_file);
    const WordFile words = read_word_file(words_path, words_limits);
    if (!words.ok())
        return { RunFailure::WordFileUnreadable, words.message };
    const std::string& bytes = words.bytes;
    auto words_total = static_cast<double>(count_lines(bytes));

    // Reading k lines from the top stops early at the end of the file and
    // leaves the line read last; when none is read the previous text repeats
    // (a blank line before any). So all draws come first, and one pass over
    // the text then finds the lines drawn, in the order of their numbers.
    struct Draw {
        size_t line; // 1-based; 0 repeats the previous draw's text
        int order;
    };
    std::vector<Draw> draws;
    draws.reserve(batch_size);
    for (int i = 0; i < batch_size; ++i) {
        double k = std::min(std::floor((words_total - 1) * random.next() + 1), words_total);
        draws.push_back({ k >= 1 ? static_cast<size_t>(k) : 0, i });
    }
    std::vector<Draw> by_line = draws;
    std::sort(by_line.begin(), by_line.end(), [](const Draw& a, const Draw& b) { return a.line < b.line; });
    std::vector<std::string_view> drawn(batch_size);
    std::string_view text = bytes;
    size_t line_no = 1;
    size_t start = 0;
    std::string_view line;
    for (const Draw& draw : by_line) {
        if (draw.line == 0)
            continue;
        while (line_no <= draw.line && start < text.size()) {
            size_t end = text.find('\n', start);
            size_t stop = end == std::string_view::npos ? text.size() : end;
            line = text.substr(start, stop - start);
            if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            start = end == std::string_view::npos ? text.size() : end + 1;
            ++line_no;
        }
        drawn[static_cast<size_t>(draw.order)] = line;
    }

    std::string extract;
    extract.reserve(static_cast<size_t>(batch_size) * 16);
    std::string_view last;
    for (const Draw& draw : draws) {
        if (draw.line != 0)
            last = drawn[static_cast<size_t>(draw.order)];
        extract.append(last).append(common::line_break);
    }
    std::string random_path = common::join_path(base_dir, random_file);
    common::AtomicFile file(random_path);
    file.write(extract);
    if (!file.commit())
        return { RunFailure::NotWritten,
            common::with_system_reason(
                "The file " + random_path + " cannot be written.", file.outcome().reason) };
    return {};
}

} // namespace bogus
