// The hover texts of the main window: for each caption label and button that
// explains itself, the paragraphs shown in the instructions panel. Which
// widget shows them, and when, is the main window's business. No Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace transformer {

// The controls with a hover text, in screen order (input frame, output frame,
// DC frame, buttons, then the panel itself).
const std::vector<std::string_view>& field_help_controls();

// The control's paragraphs joined by one empty line (CR LF twice); empty
// text for a control that has none.
std::string field_help_text(std::string_view control);

// The four captions whose click opens the test circuits window.
bool opens_test_circuits(std::string_view control);

} // namespace transformer
