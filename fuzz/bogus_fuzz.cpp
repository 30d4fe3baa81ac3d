// Fuzz target for bogus's data files and its page writer. The input holds,
// separated by "\x01\x01": the page settings (the first byte the paragraph
// count, the second whether names are generated, the rest the title and the
// random numbers drawn), "basewords.txt", "random.txt", "html.txt" and
// "words.txt". Every run writes a whole page, head to closing lines, and a
// randomisation writes exactly its batch of lines.
#include "fuzz/fuzz_support.h"

#include "bogus/page_generator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts = fuzz::split(input, "\x01\x01", 5);
    std::string_view settings = parts[0];

    const std::string base_dir = fuzz::scratch_folder() + "/bogus";
    std::filesystem::create_directories(base_dir);
    const char* names[] = { bogus::basewords_file, bogus::random_file, bogus::html_file, bogus::words_file };
    for (size_t i = 0; i < std::size(names); ++i)
        std::ofstream(base_dir + "/" + names[i], std::ios::binary | std::ios::trunc)
            .write(parts[i + 1].data(), std::streamsize(parts[i + 1].size()));

    bogus::PageInputs inputs;
    inputs.page_name = "page.html";
    inputs.paragraphs = std::to_string(settings.empty() ? 0 : static_cast<unsigned char>(settings[0]) % 40);
    inputs.random_names = settings.size() > 1 && (settings[1] & 1) != 0;
    if (settings.size() > 2)
        inputs.title = std::string(settings.substr(2, 16));
    fuzz::BytesRandom random(settings.size() > 2 ? settings.substr(2) : std::string_view {});
    common::FixedClock clock({ 2001, 12, 24, 9, 5, 7 });

    const bogus::RunOutcome page = bogus::write_page(base_dir, inputs, random, clock);
    check(page.ok());
    std::string html = bytes_of(base_dir + "/page.html");
    check(html.starts_with("<!doctype html public"));
    check(html.ends_with("<p><br>" + inputs.closing + "</p>\r\n</body>\r\n</html>\r\n"));

    const bogus::RunOutcome randomised = bogus::randomise_words(base_dir, random);
    check(randomised.ok());
    std::string extract = bytes_of(base_dir + "/" + bogus::random_file);
    check(static_cast<int>(std::count(extract.begin(), extract.end(), '\n')) == bogus::batch_size);
    return 0;
}
