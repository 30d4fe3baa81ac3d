// The text of the help window: headings, paragraphs and formula lines, each
// followed by one line break (the next item runs on) or two (an empty line
// between). The window only shows it. No Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace transformer {

struct HelpItem {
    std::string_view text;
    int breaks { 2 }; // CR LF written after the item
};

const std::vector<HelpItem>& help_items();

// Every item followed by its line breaks, in order.
std::string help_text();

} // namespace transformer
