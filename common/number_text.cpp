#include "common/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace common {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Length of the number at the start of text, written with the given decimal
// separator (with an empty one, digits only), or 0 when it does not begin
// with one. An exponent counts only when at least one digit follows its "e".
size_t number_length(std::string_view text, std::string_view separator)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && is_digit(text[i]))
        ++i, ++digits;
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        size_t after = i + separator.size();
        size_t fraction = 0;
        while (after < text.size() && is_digit(text[after]))
            ++after, ++fraction;
        if (digits + fraction > 0) {
            i = after;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (e < text.size() && is_digit(text[e])) {
            while (e < text.size() && is_digit(text[e]))
                ++e;
            i = e;
        }
    }
    return i;
}

// Whether a well-formed number without its sign, out of a double's range, lies
// above it rather than below: the power of ten of its first significant digit
// decides, not the exponent alone ("1" and 400 zeros is huge, and so is
// "1000e-2" written with enough zeros).
bool beyond_largest(std::string_view plain)
{
    size_t e = plain.find_first_of("eE");
    std::string_view mantissa = plain.substr(0, e);
    size_t point = std::min(mantissa.find('.'), mantissa.size());
    size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    long long power
        = first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = plain.substr(e + 1);
        bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // Far beyond any double either way; the cap keeps the sum from overflowing.
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    return power + exponent > 0;
}

// Converts a number already known to be well formed. The separator is
// replaced by "." so that the conversion does not depend on the C locale.
double convert(std::string_view number, std::string_view separator)
{
    std::string plain;
    plain.reserve(number.size());
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    for (size_t i = 0; i < number.size();) {
        if (number.substr(i).starts_with(separator)) {
            plain += '.';
            i += separator.size();
        } else {
            plain += number[i++];
        }
    }
    double value = 0;
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as a C conversion would.
        value = beyond_largest(plain) ? HUGE_VAL : 0.0;
    }
    (void)end;
    return negative ? -value : value;
}

std::string with_separator(std::string text, std::string_view separator)
{
    auto point = text.find('.');
    if (separator == "." || point == std::string::npos)
        return text;
    std::string result = text.substr(0, point);
    result += separator;
    result += text.substr(point + 1);
    return result;
}

std::string non_finite_text(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

} // namespace

double lenient_number(std::string_view text) { return read_lenient(text).value; }

LenientReading read_lenient(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    size_t length = number_length(text, ".");
    LenientReading reading;
    if (length > 0)
        reading.value = convert(text.substr(0, length), ".");
    reading.ignored = trim_blanks(text.substr(length));
    return reading;
}

std::optional<double> strict_number(std::string_view text, std::string_view decimal_separator)
{
    // No separator at all could never be told apart from the digits around it.
    if (decimal_separator.empty())
        return std::nullopt;
    text = trim_blanks(text);
    size_t length = number_length(text, decimal_separator);
    if (length == 0 || length != text.size())
        return std::nullopt;
    return convert(text, decimal_separator);
}

std::string general_text(double value, std::string_view decimal_separator)
{
    if (!std::isfinite(value))
        return non_finite_text(value);
    if (value == 0)
        return "0"; // also for -0
    // to_chars writes "%.15g" as the C locale would, whatever locale the
    // program runs in; only the exponent letter is ours to choose.
    char buffer[40];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    (void)error; // 15 digits, a sign, a point and an exponent always fit
    std::string text(buffer, end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return with_separator(std::move(text), decimal_separator);
}

std::string general_text(std::optional<double> value, std::string_view decimal_separator)
{
    return value ? general_text(*value, decimal_separator) : std::string {};
}

std::string picture_text(double value, std::string_view decimal_separator)
{
    if (!std::isfinite(value))
        return non_finite_text(value);
    // Every double is a finite binary fraction, so a fixed expansion with as
    // many decimals as it has binary places is its exact value. With the
    // exact digits in hand, rounding half away from zero needs no tie test:
    // the rest is at least one half exactly when the third decimal is 5 or more.
    int exponent = 0;
    std::frexp(value, &exponent);
    int places = std::clamp(std::numeric_limits<double>::digits - exponent, 3, 1074);
    // The largest double has 309 digits before the point.
    char buffer[1 + 309 + 1 + 1074];
    auto [end, error]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    (void)error; // sized for the longest expansion
    std::string_view exact(buffer, static_cast<size_t>(end - buffer));

    bool negative = exact.front() == '-';
    if (negative)
        exact.remove_prefix(1);
    size_t point = exact.find('.');
    // The digits kept, without the point: the whole part and two decimals.
    std::string digits { exact.substr(0, point) };
    digits += exact.substr(point + 1, 2);
    if (exact[point + 3] >= '5') {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string text = negative && !zero ? "-" : "";
    text.append(digits, 0, digits.size() - 2);
    text += decimal_separator;
    text.append(digits, digits.size() - 2, 2);
    return text;
}

} // namespace common
