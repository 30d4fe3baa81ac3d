// One press of Calculate on the first worked example (about 50 900 passes
// of the DC search): the model alone, and the whole window action with its
// field reads and writes. Then the whole load curve of each worked example,
// which should stay under 50 ms.
#include "transformer/load_curve.h"
#include "transformer/main_window.h"
#include "transformer/model.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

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

void load_curve(benchmark::State& state, const transformer::FieldTexts& fields)
{
    transformer::LoadCurve curve;
    for (auto _ : state) {
        curve = transformer::load_curve(transformer::Model {}, fields);
        benchmark::DoNotOptimize(curve);
    }
    state.counters["points"] = double(curve.points.size());
    state.counters["passes"] = double(curve.search_passes);
}
BENCHMARK_CAPTURE(load_curve, first_example, first_example())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_curve, second_example,
    transformer::FieldTexts { { "20", "1.5", "18", "15", "", "", "20", "1.5", "4700" }, "230V 50Hz" })
    ->Unit(benchmark::kMillisecond);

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
        window.command1_click();
    }
    if (field(18)->text() != "59.98")
        state.SkipWithError("the window did not show the worked example");
}
BENCHMARK(window_calculate)->Unit(benchmark::kMicrosecond);

} // namespace
