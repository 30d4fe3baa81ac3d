// The texts of the reference windows: one decade of preferred component
// values, the standard band centres of equalisers with a note on Q, and the
// keys of the main window.
// Lines are joined with CR LF and the last line has no line break.
#pragma once

#include <string>

namespace zarvel {

std::string preferred_text();
std::string octaves_text();
std::string keyboard_text();

} // namespace zarvel
