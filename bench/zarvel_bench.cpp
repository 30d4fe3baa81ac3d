// How long one design and one check take, from field texts to result texts.
#include "filter_equations.h"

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

} // namespace

BENCHMARK_MAIN();
