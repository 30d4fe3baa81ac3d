// One press of Calculate on the first worked example (about 50 900 passes
// of the DC search): the model alone, and the whole window action with its
// field reads and writes. Then the whole load curve of each worked example
// and of the heaviest transformer known, with its cost as ratios measured in
// the same run, so that a busy machine does not move them:
//   calculates  DC search passes of the curve against one Calculate at the
//               current in the field (the first example should stay at 40
//               or under: its own points alone take 40)
//   per_point   passes of the curve against one Calculate at each point it
//               draws (2 or under: the edge search costs less than the points)
//   time_per_point  the same in CPU time, the curve against those Calculates
#include "common/number_text.h"
#include "transformer/load_curve.h"
#include "transformer/main_window.h"
#include "transformer/model.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

transformer::FieldTexts first_example()
{
    return { { "8", "0.5", "55", "50", "", "", "300", "3", "10000" }, "240V 50Hz" };
}

void model_calculate(benchmark::State& state)
{
    for (auto _ : state) {
        transformer::Model model;
        transformer::FieldTexts fields = first_example();
        auto cycle = transformer::run_calculation_cycle(model, fields);
        benchmark::DoNotOptimize(cycle);
    }
}
BENCHMARK(model_calculate)->Unit(benchmark::kMicrosecond);

// DC search passes and CPU seconds of one press of Calculate at amps.
struct PressCost {
    long passes { 0 };
    double seconds { 0 };
};
PressCost press_cost(transformer::FieldTexts fields, double amps)
{
    fields.text[7] = common::general_text(amps);
    transformer::Model model;
    const auto start = std::clock();
    const auto cycle = transformer::run_calculation_cycle(model, fields);
    PressCost cost { 0, double(std::clock() - start) / CLOCKS_PER_SEC };
    for (const auto& run : cycle.runs)
        cost.passes += run.search_passes;
    return cost;
}

void load_curve(benchmark::State& state, const transformer::FieldTexts& fields)
{
    transformer::LoadCurve curve;
    double curve_seconds = 0;
    for (auto _ : state) {
        const auto start = std::clock();
        curve = transformer::load_curve(transformer::Model {}, fields);
        curve_seconds += double(std::clock() - start) / CLOCKS_PER_SEC;
        benchmark::DoNotOptimize(curve);
    }
    curve_seconds /= double(state.iterations());
    PressCost points;
    for (const auto& point : curve.points) {
        const PressCost cost = press_cost(fields, point.load_amps);
        points.passes += cost.passes;
        points.seconds += cost.seconds;
    }
    const PressCost at_field = press_cost(fields, common::lenient_number(fields.text[7]));
    state.counters["points"] = double(curve.points.size());
    state.counters["passes"] = double(curve.search_passes);
    state.counters["calculates"] = double(curve.search_passes) / double(std::max(at_field.passes, 1L));
    state.counters["per_point"] = double(curve.search_passes) / double(std::max(points.passes, 1L));
    state.counters["time_per_point"] = points.seconds > 0 ? curve_seconds / points.seconds : 0;
    if (!curve.ok())
        state.SkipWithError(curve.message.c_str());
}
BENCHMARK_CAPTURE(load_curve, first_example, first_example())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_curve, second_example,
    transformer::FieldTexts { { "20", "1.5", "18", "15", "", "", "20", "1.5", "4700" }, "230V 50Hz" })
    ->Unit(benchmark::kMillisecond);
// Nearly 20 kV on a 1 MVA winding at a milliamp: every calculation near the
// edge runs close to the DC search's limit of passes.
BENCHMARK_CAPTURE(load_curve, heaviest,
    transformer::FieldTexts {
        { "0.1", "0.1", "19990", "18900", "", "", "1e6", "0.001", "10000" }, "240V 50Hz" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void window_calculate(benchmark::State& state)
{
    transformer::MainWindow window;
    window.show();
    auto field = [&window](int n) { return window.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)); };
    const transformer::FieldTexts example = first_example();
    for (int n = 1; n <= 9; ++n)
        field(n)->setText(QString::fromStdString(example.text[size_t(n - 1)]));
    QLineEdit* const optional[] = { field(5), field(6) };
    for (auto _ : state) {
        // blank optional fields, so that every press applies the defaults
        for (QLineEdit* text : optional)
            text->clear();
        window.calculate_clicked();
    }
    if (field(18)->text() != "59.98")
        state.SkipWithError("the window did not show the worked example");
}
BENCHMARK(window_calculate)->Unit(benchmark::kMicrosecond);

} // namespace
