/*
 * Parses a field's text with the locale's decimal separator and checks the value against the
 * bounds. On failure it builds its message from those same bounds, then returns focus and a full
 * selection to the field.
 */
#include "common/widgets/number_field.h"

#include "common/desktop.h"
#include "common/engineering_number.h"
#include "common/number_text.h"

#include <QLineEdit>
#include <cmath>

namespace common {

std::optional<double> read_number_field(
    QWidget* window, QLineEdit* field, const NumberBounds& bounds, const QString& title)
{
    const std::string separator = locale_decimal_separator();
    const std::string text = to_text(field->text());
    const auto value
        = bounds.engineering ? engineering_number(text, 0, separator) : strict_number(text, separator);
    // A value that fails to parse, or is infinite or NaN, is rejected the same way as one out of
    // range.
    const bool fits = value && std::isfinite(*value) && (!bounds.above || *value > *bounds.above)
        && (!bounds.at_least || *value >= *bounds.at_least) && (!bounds.at_most || *value <= *bounds.at_most)
        && (!bounds.whole || *value == std::floor(*value));
    if (fits)
        return value;
    QStringList wanted;
    if (bounds.whole)
        wanted << "a whole number";
    else
        wanted << "a number";
    if (bounds.above)
        wanted << "above " + to_qt(general_text(*bounds.above, separator));
    if (bounds.at_least)
        wanted << "from " + to_qt(general_text(*bounds.at_least, separator));
    // With both ends set, the message reads "must be a number from <at_least> to <at_most>". With
    // only at_most, it reads "up to <at_most>".
    if (bounds.at_most)
        wanted << (bounds.at_least ? "to " : "up to ") + to_qt(general_text(*bounds.at_most, separator));
    show_message(
        window, QStringLiteral("%1 must be %2.").arg(field->accessibleName(), wanted.join(' ')), title);
    field->setFocus();
    field->selectAll();
    return std::nullopt;
}

} // namespace common
