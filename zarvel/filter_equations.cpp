#include "zarvel/filter_equations.h"

#include "common/engineering_number.h"
#include "common/number_text.h"

#include <cmath>
#include <optional>

namespace zarvel {

namespace {

constexpr std::string_view empty_resistors_message
    = "Fields for frequency, gain, Q and capacitance cannot be empty";
constexpr std::string_view empty_filter_message = "Fields for capacitance, R1, R2 and R3 cannot be empty";
constexpr std::string_view negative_message = "Negative values are not allowed";
constexpr std::string_view division_message
    = "These values give a division by zero, so nothing can be calculated";
constexpr std::string_view overflow_message = "These values give a number too large to calculate";

struct Field {
    std::string_view caption;
    std::string_view text;
    size_t index; // in the window's Text1 array
};

FilterOutcome failed(FilterFailure failure, std::string message)
{
    FilterOutcome outcome;
    outcome.failure = failure;
    outcome.message = std::move(message);
    return outcome;
}

// Checks the four inputs in order; the first field that fails decides the
// message and the later ones are not looked at. Zero passes.
std::optional<FilterOutcome> validate(const std::array<Field, 4>& fields, std::string_view empty_message,
    std::string_view separator, std::array<double, 4>& values)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].text.empty())
            return failed(FilterFailure::EmptyField, std::string(empty_message));
        auto value = field_number(fields[i].text, fields[i].index, separator);
        if (!value)
            return failed(FilterFailure::NotANumber,
                "The " + std::string(fields[i].caption) + " field does not hold a number");
        // Negative by any amount: the floor of -0.001 is already -1, and a
        // negative number too large to hold is still negative.
        if (std::floor(*value) < 0)
            return failed(FilterFailure::NegativeValue, std::string(negative_message));
        if (!std::isfinite(*value))
            return failed(FilterFailure::Overflow, std::string(overflow_message));
        values[i] = *value;
    }
    return std::nullopt;
}

// Every multiplication and division is one double operation in the order the
// caller writes them. The first zero divisor or non-finite result is kept,
// and later steps carry on with harmless values so that nothing traps.
class Arithmetic {
public:
    double mul(double a, double b) { return checked(a * b); }
    double add(double a, double b) { return checked(a + b); }
    double sub(double a, double b) { return checked(a - b); }
    double div(double a, double b)
    {
        if (b == 0) {
            note(FilterFailure::DivisionByZero);
            return 0;
        }
        return checked(a / b);
    }
    double sqrt(double a) { return checked(std::sqrt(a)); }
    double pow(double a, double b) { return checked(std::pow(a, b)); }
    // The largest whole number not above x, then back to three decimals.
    double cut3(double x) { return div(std::floor(mul(x, 1000)), 1000); }

    FilterFailure failure() const { return m_failure; }

private:
    double checked(double x)
    {
        if (!std::isfinite(x)) {
            note(FilterFailure::Overflow);
            return 0;
        }
        return x;
    }
    void note(FilterFailure failure)
    {
        if (m_failure == FilterFailure::None)
            m_failure = failure;
    }

    FilterFailure m_failure { FilterFailure::None };
};

FilterOutcome finish(const Arithmetic& math, const std::array<double, 3>& shown, std::string_view separator)
{
    if (math.failure() == FilterFailure::DivisionByZero)
        return failed(FilterFailure::DivisionByZero, std::string(division_message));
    if (math.failure() == FilterFailure::Overflow)
        return failed(FilterFailure::Overflow, std::string(overflow_message));
    FilterOutcome outcome;
    for (size_t i = 0; i < shown.size(); ++i)
        outcome.results[i] = common::general_text(shown[i], separator);
    return outcome;
}

} // namespace

int field_unit_exponent(size_t index)
{
    constexpr int exponents[7] = { 0, 0, 0, -9, 3, 3, 3 };
    return index < 7 ? exponents[index] : 0;
}

std::optional<double> field_number(std::string_view text, size_t index, std::string_view decimal_separator)
{
    return common::engineering_number(text, field_unit_exponent(index), decimal_separator);
}

FilterOutcome calc_resistors(std::string_view frequency, std::string_view gain, std::string_view q,
    std::string_view capacitance, std::string_view decimal_separator)
{
    std::array<double, 4> values {};
    if (auto failure = validate({ { { "Freq (Hz)", frequency, 0 }, { "Gain", gain, 1 }, { "Q", q, 2 },
                                    { "Cap (nF)", capacitance, 3 } } },
            empty_resistors_message, decimal_separator, values))
        return *failure;

    Arithmetic m;
    double f = values[0];
    double G = values[1];
    double Q = values[2];
    double C = m.mul(m.pow(10, -9), values[3]);

    double R1 = m.div(Q, m.mul(m.mul(m.mul(m.mul(G, 2), pi), f), C));
    double R2 = m.div(Q, m.mul(m.mul(m.mul(m.mul(m.sub(m.mul(2, m.pow(Q, 2)), G), 2), pi), f), C));
    double R3 = m.div(Q, m.mul(m.mul(pi, f), C));

    // Whole ohms, shown in kilo-ohms; a negative R2 is cut towards minus infinity.
    std::array<double, 3> shown { m.div(std::floor(R1), 1000), m.div(std::floor(R2), 1000),
        m.div(std::floor(R3), 1000) };
    return finish(m, shown, decimal_separator);
}

FilterOutcome calc_filter(std::string_view capacitance, std::string_view r1, std::string_view r2,
    std::string_view r3, std::string_view decimal_separator)
{
    std::array<double, 4> values {};
    if (auto failure = validate({ { { "Cap (nF)", capacitance, 3 }, { "R1 (k)", r1, 4 }, { "R2 (k)", r2, 5 },
                                    { "R3 (k)", r3, 6 } } },
            empty_filter_message, decimal_separator, values))
        return *failure;

    Arithmetic m;
    double C = m.mul(m.pow(10, -9), values[0]);
    double R1 = m.mul(1000.0, values[1]);
    double R2 = m.mul(1000.0, values[2]);
    double R3 = m.mul(1000.0, values[3]);

    double f
        = m.mul(m.div(1, m.mul(m.mul(2, pi), C)), m.sqrt(m.div(m.add(R1, R2), m.mul(m.mul(R1, R2), R3))));
    f = m.cut3(f);
    double G = m.cut3(m.div(1, m.mul(m.div(R1, R3), 2)));
    // Q from the cut f and G, so the shown Q matches the shown f and G.
    double A = m.mul(m.mul(m.mul(m.mul(m.mul(R1, G), 2), pi), f), C);
    double B = m.mul(m.mul(m.mul(R3, C), pi), f);
    double Q = m.cut3(m.div(m.add(A, B), 2));

    return finish(m, { f, G, Q }, decimal_separator);
}

} // namespace zarvel
