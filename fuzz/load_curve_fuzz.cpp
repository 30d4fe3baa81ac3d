// Fuzz target for the transformer's load curve: the input is the texts of
// Text1 to Text9 and the mains setting, one a line, on a record that last
// matched 240V 50Hz. Whatever the texts, every number the curve holds is
// finite, a curve has points exactly when it succeeded, and its points rise
// in current. Voltages above 30 V are passed over: the DC search makes about
// a thousand passes per volt for each of some fifty calculations, and the
// fuzzer's time goes further on many small inputs (a negative full-load
// voltage can still raise the loaded voltage far above the no-load one). The
// engine tests cover the worked examples and the model's limit of passes.
#include "fuzz/fuzz_support.h"

#include "common/number_text.h"
#include "transformer/load_curve.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void check_finite(const transformer::LoadPoint& point)
{
    for (double value :
        { point.load_amps, point.dc_volts, point.dc_amps, point.ripple_volts, point.duty_pct })
        check(std::isfinite(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto parts = fuzz::split(input, "\n", 10);
    transformer::FieldTexts fields;
    for (size_t i = 0; i < fields.text.size(); ++i)
        fields.text[i] = std::string(parts[i]);
    fields.mains = std::string(parts[9]);
    for (size_t volts : { 2, 3 })
        if (!(std::fabs(common::lenient_number(fields.text[volts])) <= 30))
            return 0;

    transformer::Model model;
    model.mains_volts = 240;
    model.mains_hz = 50;
    const transformer::LoadCurve curve = transformer::load_curve(model, fields);
    check(curve.ok() == !curve.points.empty());
    check(curve.ok() || !curve.message.empty());
    check(std::isfinite(curve.field_amps) || !curve.ok());
    check(std::isfinite(curve.largest_amps) && std::isfinite(curve.refused_amps));
    check(!curve.overheat_amps || std::isfinite(*curve.overheat_amps));
    if (curve.field_point)
        check_finite(*curve.field_point);
    for (size_t i = 0; i < curve.points.size(); ++i) {
        check_finite(curve.points[i]);
        check(i == 0 || curve.points[i - 1].load_amps < curve.points[i].load_amps);
    }
    return 0;
}
