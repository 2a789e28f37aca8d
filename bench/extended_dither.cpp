// The Audio Unit's 80-bit dither where it leaves its double fast path, per
// call, on the x87 and in integers: over zeros, which Output 0 gives on
// every sample, subnormal floats, and normal ones, as near float midpoints.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "kaltro/dither.h"

namespace kaltro_bench {
namespace {

std::vector<double> slowPathInputs(int kind) {
  std::vector<double> y(4096);
  std::uint32_t noise = 0x2545F491u;
  for (size_t i = 0; i < y.size(); ++i) {
    noise = kaltro::nextDitherState(noise);
    const double unit = static_cast<std::int32_t>(noise) * 0x1p-31;  // in [-1, 1)
    if (kind == 0) y[i] = i % 2 ? 0.0 : -0.0;
    if (kind == 1) y[i] = unit * 1e-39;
    if (kind == 2) y[i] = unit;
  }
  return y;
}

void timeForm(benchmark::State& state, float (*form)(double, kaltro::DitherState)) {
  const std::vector<double> inputs = slowPathInputs(static_cast<int>(state.range(0)));
  kaltro::DitherState s = 0x9E3779B9u;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (double y : inputs) {
      kaltro::advance(s);
      benchmark::DoNotOptimize(form(y, s));
    }
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["ns_per_call"] = elapsed.count() / (static_cast<double>(state.iterations()) * inputs.size());
  state.SetLabel(state.range(0) == 0 ? "zeros" : state.range(0) == 1 ? "subnormal floats" : "normal floats");
}

#if KALTRO_LONG_DOUBLE_IS_X87
void ExtendedNoiseOnX87(benchmark::State& state) { timeForm(state, kaltro::extendedNoiseToFloatOnX87); }
BENCHMARK(ExtendedNoiseOnX87)->ArgName("input")->DenseRange(0, 2);
#endif

void ExtendedNoiseInIntegers(benchmark::State& state) { timeForm(state, kaltro::extendedNoiseToFloatInIntegers); }
BENCHMARK(ExtendedNoiseInIntegers)->ArgName("input")->DenseRange(0, 2);

}  // namespace
}  // namespace kaltro_bench
