// Conversions between the text of a field and a double. Every number the
// programs read or show passes through here; the callers choose which
// conversion and which decimal separator they use. No Qt and no locale:
// neither the C library's locale nor any other changes a text; the caller
// passes the separator it wants.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

// Reads the longest leading decimal number after leading blanks, with "." as
// the decimal point and an optional exponent ("1e3"); whatever follows is
// ignored. Text that does not begin with a number gives 0. Never fails.
double lenient_number(std::string_view text);

// What lenient_number reads from a text, and the text it leaves out: what
// follows the number, or the whole text when it does not begin with one,
// without surrounding blanks. Blank text leaves nothing out: it reads as 0.
struct LenientReading {
    double value { 0 };
    std::string ignored;
    bool whole() const { return ignored.empty(); }
};
LenientReading read_lenient(std::string_view text);

// The whole text, less surrounding blanks, must be one number written with
// the given decimal separator (an exponent is allowed). Empty or blank text,
// or anything else, gives no value; so does an empty separator.
std::optional<double> strict_number(std::string_view text, std::string_view decimal_separator = ".");

// The shortest text that gives the number back to 15 significant digits: no
// trailing zeros, no grouping; magnitudes of 1E+15 and more, or below 1E-04,
// in exponent form ("1E+20", "1.5E-07"). A value never set gives empty text.
std::string general_text(double value, std::string_view decimal_separator = ".");
std::string general_text(std::optional<double> value, std::string_view decimal_separator = ".");

// The pictures "#0.00" and "###0.00": at least one digit before the separator,
// exactly two after, no grouping. An exact half in the third decimal (judged
// on the double's exact value) rounds away from zero; "-0.00" is never shown.
std::string picture_text(double value, std::string_view decimal_separator = ".");

} // namespace common
