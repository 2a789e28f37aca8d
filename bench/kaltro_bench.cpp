// Kaltro's processing paths per frame, against the cost of their sines alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "sine_floor.h"
#include "vst_paths.h"

namespace kaltro_bench {
namespace {

VstPaths& vst() {
  static VstPaths paths(KALTRO_VST_PLUGIN_PATH);
  return paths;
}

const Setting& setting(int index) { return index == 0 ? kDefault : kHighResonance; }

// Arguments per setting, recorded once: left and right channel back to back.
const std::vector<double>& stereoArguments(int index) {
  static std::map<int, std::vector<double>> recorded;
  auto& a = recorded[index];
  if (a.empty()) {
    a = recordSineArguments(benchInput(1), setting(index), 512);
    const auto right = recordSineArguments(benchInput(2), setting(index), 512);
    a.insert(a.end(), right.begin(), right.end());
  }
  return a;
}

void perFrame(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(kFrames) * state.iterations() * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void SineFloor(benchmark::State& state) {
  const auto& arguments = stereoArguments(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(sumOfSines(arguments));
  state.SetLabel(setting(state.range(0)).name);
  perFrame(state);
}

void Vst32(benchmark::State& state) {
  for (auto _ : state) {
    vst().run32(setting(state.range(0)), state.range(1));
    benchmark::ClobberMemory();
  }
  state.SetLabel(setting(state.range(0)).name);
  perFrame(state);
}

void Vst64(benchmark::State& state) {
  for (auto _ : state) {
    vst().run64(setting(state.range(0)), state.range(1));
    benchmark::ClobberMemory();
  }
  state.SetLabel(setting(state.range(0)).name);
  perFrame(state);
}

BENCHMARK(SineFloor)->ArgName("setting")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Vst32)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512})->Unit(benchmark::kMillisecond);
BENCHMARK(Vst64)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512})->Unit(benchmark::kMillisecond);
BENCHMARK(Vst32)
    ->ArgNames({"setting", "block"})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({0, 64})
    ->Args({0, 4096})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaltro_bench

BENCHMARK_MAIN();
