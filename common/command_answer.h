// What a calculator answers on the command line, without a window: its
// results as name, text and unit (the text as the window shows it), or the
// window's message when the calculation fails, or a word on how it is used.
// Printing it, as lines or as JSON, is common/command_line's business. No Qt.
#pragma once

#include "common/outcome.h"

#include <map>
#include <string>
#include <vector>

namespace common {

struct AnswerLine {
    std::string name;
    std::string text;
    std::string unit;
};

enum class AnswerFailure {
    None,
    Usage, // the options do not make one calculation: status 2
    Calculation, // the calculation stopped with the window's message: status 1
};

struct CommandAnswer : Outcome<AnswerFailure> {
    std::vector<AnswerLine> lines;
};

// The options a calculator was given, by name, as the user typed them.
using OptionTexts = std::map<std::string, std::string>;

CommandAnswer usage_failure(std::string message);
CommandAnswer calculation_failure(std::string message);

} // namespace common
