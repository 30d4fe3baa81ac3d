// How long one design and one check take, from field texts to result texts.
#include "zarvel/filter_equations.h"
#include "zarvel/filter_response.h"
#include "zarvel/gbw_compensation.h"
#include "zarvel/part_search.h"
#include "zarvel/parts.h"
#include "zarvel/tolerance_analysis.h"

#include <benchmark/benchmark.h>

namespace {

void calc_resistors_design(benchmark::State& state)
{
    for (auto _ : state) {
        auto outcome = zarvel::calc_resistors("1000", "1", "5", "10");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(calc_resistors_design);

void calc_filter_check(benchmark::State& state)
{
    for (auto _ : state) {
        auto outcome = zarvel::calc_filter("10", "79.577", "1.624", "159.154");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(calc_filter_check);

void calc_filter_comma_locale(benchmark::State& state)
{
    for (auto _ : state) {
        auto outcome = zarvel::calc_filter("4,7", "46,176", "1,776", "138,529", ",");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(calc_filter_comma_locale);

void calc_resistors_refused(benchmark::State& state)
{
    for (auto _ : state) {
        auto outcome = zarvel::calc_resistors("1000", "1", "-0.001", "10");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(calc_resistors_refused);

// One Snap to E96: three reads, three searches, three texts.
void snap_to_e96(benchmark::State& state)
{
    for (auto _ : state) {
        auto outcome = zarvel::snap_resistors({ "79.577", "1.624", "159.154" }, common::ESeries::E96, ".");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(snap_to_e96);

// What the Frequency Response window computes on each change: both curves of
// 401 points, the measured band of both op-amps and the GBW needed.
void response_window_figures(benchmark::State& state)
{
    const zarvel::MfbCircuit circuit { 10e-9, 79577, 1624, 159154 };
    for (auto _ : state) {
        const double f0 = zarvel::ideal_band(circuit).f0;
        auto ideal = zarvel::frequency_response(circuit, {}, f0 / 100, f0 * 100, 401);
        auto limited = zarvel::frequency_response(circuit, { 1e6 }, f0 / 100, f0 * 100, 401);
        auto band = zarvel::measure_band(circuit, { 1e6 });
        auto need = zarvel::needed_gbw(circuit);
        benchmark::DoNotOptimize(ideal);
        benchmark::DoNotOptimize(limited);
        benchmark::DoNotOptimize(band);
        benchmark::DoNotOptimize(need);
    }
}
BENCHMARK(response_window_figures)->Unit(benchmark::kMicrosecond);

// Find Parts over the default ranges: E12 capacitors from 1 nF to 1 uF and
// E96 resistors from 1 k to 1 M, the best ten sets.
void find_parts_e96_with_e12(benchmark::State& state)
{
    const zarvel::PartRanges ranges { common::ESeries::E12, 1, 1000, common::ESeries::E96, 1, 1000 };
    const zarvel::PartTargets targets[]
        = { { 1000, 1, 5 }, { 5000, 1, 10 }, { 440, 3, 2 }, { 100, 0.5, 0.7 } };
    const auto& target = targets[size_t(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(zarvel::find_parts(target, ranges));
}
BENCHMARK(find_parts_e96_with_e12)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The Tolerance window's run: 1000 draws with an ideal op-amp, the corners,
// and the band it draws on the response.
void tolerance_run(benchmark::State& state)
{
    const zarvel::MfbCircuit circuit { 10e-9, 79577, 1624, 159154 };
    zarvel::ToleranceSettings settings;
    if (state.range(0))
        settings.gbw = 1e6;
    for (auto _ : state) {
        auto run = zarvel::monte_carlo(circuit, settings);
        auto worst = zarvel::worst_case(circuit, settings);
        auto band = zarvel::response_spread(run.draws, 10, 100000, 401);
        benchmark::DoNotOptimize(worst);
        benchmark::DoNotOptimize(band);
    }
}
BENCHMARK(tolerance_run)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void compensate_5k_q10(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zarvel::compensate_for_gbw({ 5000, 1, 10 }, 10e-9, 1e6));
}
BENCHMARK(compensate_5k_q10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
