// Reads a number the user typed into a field of a settings row, within the
// bounds the row allows. On bad input it says which field and what it takes,
// puts the focus there and gives nothing; the field keeps its text.
#pragma once

#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

namespace common {

struct NumberBounds {
    std::optional<double> above {}; // the number must be more than this
    std::optional<double> at_least {};
    std::optional<double> at_most {};
    bool whole { false };
    // Read with engineering_number ("1M", "3M5") rather than strict_number.
    bool engineering { false };
};

// The message names the field by its accessible name (its caption).
std::optional<double> read_number_field(
    QWidget* window, QLineEdit* field, const NumberBounds& bounds, const QString& title);

} // namespace common
