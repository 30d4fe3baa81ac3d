#include "barvion/bar_graph.h"
#include "barvion/bar_tolerance.h"
#include "barvion/pair_search.h"
#include "barvion/preferred_pair.h"

#include <benchmark/benchmark.h>

// One press of each button: two strict reads, a write, two reads, a write.
static void calc_ideal_press(benchmark::State& state)
{
    for (auto _ : state) {
        barvion::BarFields fields { "5", "10", "", "" };
        benchmark::DoNotOptimize(barvion::calc_ideal(fields, "."));
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(calc_ideal_press);

static void calc_actual_press(benchmark::State& state)
{
    for (auto _ : state) {
        barvion::BarFields fields { "", "", "1.62", "4.40" };
        benchmark::DoNotOptimize(barvion::calc_actual(fields, "."));
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(calc_actual_press);

// The line after Calculate Ideal: reading both fields and searching the pairs.
static void nearest_e24_line(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barvion::advise_ideal("5", "10", "."));
}
BENCHMARK(nearest_e24_line);

// Find Pairs over E96 from 100 ohms to 1 M: the best five pairs.
static void find_pairs_e96(benchmark::State& state)
{
    const barvion::PairRange range { common::ESeries::E96, 0.1, 1000 };
    for (auto _ : state)
        benchmark::DoNotOptimize(barvion::find_pairs({ 5, 10 }, range));
}
BENCHMARK(find_pairs_e96)->Unit(benchmark::kMicrosecond);

// The Tolerance window's run: the sixteen corners and 1000 draws.
static void bar_tolerance_run(benchmark::State& state)
{
    const barvion::BarToleranceSettings settings;
    for (auto _ : state) {
        benchmark::DoNotOptimize(barvion::bar_worst_case(1.6, 4.3, settings));
        benchmark::DoNotOptimize(barvion::bar_monte_carlo(1.6, 4.3, settings));
    }
}
BENCHMARK(bar_tolerance_run)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
