// Fuzz target for the number conversions: any text through the lenient and
// strict readers, any double through the writers, and the writers' texts
// read back. The first byte picks the decimal separator; the rest is the
// text, and its first eight bytes are also taken as a double.
#include "fuzz/fuzz_support.h"

#include "common/number_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::string_view separators[] = { ".", ",", "\xd9\xab", "'" };

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reading a written number back gives it again to 15 significant digits;
// below the normal range a double holds fewer digits than that.
bool near(double a, double b)
{
    if (a == b || !std::isnormal(a))
        return true;
    return std::fabs(a - b) <= 1e-14 * std::fmax(std::fabs(a), std::fabs(b));
}

void write_and_read_back(double value, std::string_view separator)
{
    std::string general = common::general_text(value, separator);
    std::string picture = common::picture_text(value, separator);
    if (!std::isfinite(value))
        return;
    std::optional<double> again = common::strict_number(general, separator);
    check(again.has_value() && near(*again, value));
    if (separator == ".")
        check(near(common::lenient_number(general), value));

    // At least one digit, the separator, exactly two digits; a sign only
    // before a value that shows as non-zero.
    std::string_view digits = picture;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    size_t point = digits.find(separator);
    check(point != std::string_view::npos && point > 0 && digits.size() == point + separator.size() + 2);
    for (size_t i = 0; i < digits.size(); ++i)
        check(is_digit(digits[i]) || (i >= point && i < point + separator.size()));
    check(picture != "-0.00" && picture != std::string("-0") + std::string(separator) + "00");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view separator = separators[data[0] % std::size(separators)];
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    double lenient = common::lenient_number(text);
    write_and_read_back(lenient, ".");
    if (std::optional<double> strict = common::strict_number(text, separator))
        write_and_read_back(*strict, separator);
    if (text.size() >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, text.data(), sizeof raw);
        write_and_read_back(raw, separator);
    }
    return 0;
}
