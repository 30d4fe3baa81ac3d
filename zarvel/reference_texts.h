// The texts of the two reference windows: one decade of preferred component
// values, and the standard band centres of equalisers with a note on Q.
// Lines are joined with CR LF and the last line has no line break.
#pragma once

#include <string>

namespace zarvel {

std::string preferred_text();
std::string octaves_text();

} // namespace zarvel
