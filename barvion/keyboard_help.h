// The text of the Keyboard window (Help > Keyboard): every key of the main
// window and what it does, one paragraph a line. No Qt; the window shows it.
#pragma once

#include <string_view>

namespace barvion {

std::string_view keyboard_help_text();

} // namespace barvion
