// The text of the Quick Help window: its blocks joined with the line ends
// (CR LF) that separate them, exactly as the window shows them. No Qt.
#pragma once

#include <string>

namespace tobrin {

std::string quick_help_text();

} // namespace tobrin
