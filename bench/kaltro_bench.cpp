// Kaltro's processing paths per frame, against the cost of their sines
// alone, measured side by side in one run. After the benchmarks, a table
// gives each ratio with its target and whether it holds (medians over the
// repetitions).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "au_kernels.h"
#include "sine_floor.h"
#include "vst_paths.h"

namespace kaltro_bench {
namespace {

VstPaths& vst() {
  static VstPaths paths(KALTRO_VST_PLUGIN_PATH);
  return paths;
}

AuKernels& au() {
  static AuKernels kernels;
  return kernels;
}

const Setting& setting(int index) { return index == 0 ? kDefault : kHighResonance; }

// The sine arguments of both channels at a setting, recorded once.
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

// The floor at a setting, timed once at start-up (best of five passes), for
// the ratio each benchmark reports as it runs.
double floorNsPerFrame(int index) {
  static std::map<int, double> measured;
  auto& ns = measured[index];
  if (ns == 0.0) {
    ns = 1e300;
    for (int pass = 0; pass < 5; ++pass) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(sumOfSines(stereoArguments(index)));
      const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
      ns = std::min(ns, elapsed.count() / kFrames);
    }
  }
  return ns;
}

// Runs body once per iteration and reports ns per frame and the ratio to
// the floor of the same setting.
template <typename Body>
void timePerFrame(benchmark::State& state, int settingIndex, Body body) {
  const double floor = floorNsPerFrame(settingIndex);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  const double ns = elapsed.count() / (static_cast<double>(state.iterations()) * kFrames);
  state.SetLabel(setting(settingIndex).name);
  state.counters["ns_per_frame"] = ns;
  state.counters["x_floor"] = ns / floor;
}

void SineFloor(benchmark::State& state) {
  const auto& arguments = stereoArguments(state.range(0));
  timePerFrame(state, state.range(0), [&] { benchmark::DoNotOptimize(sumOfSines(arguments)); });
}

void Vst32(benchmark::State& state) {
  timePerFrame(state, state.range(0), [&] { vst().run32(setting(state.range(0)), state.range(1)); });
}

void Vst64(benchmark::State& state) {
  timePerFrame(state, state.range(0), [&] { vst().run64(setting(state.range(0)), state.range(1)); });
}

void AuKernelPair(benchmark::State& state) {
  timePerFrame(state, state.range(0), [&] { au().run(setting(state.range(0)), state.range(1)); });
}

BENCHMARK(SineFloor)->ArgName("setting")->Arg(0)->Arg(1);
BENCHMARK(Vst32)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512});
BENCHMARK(Vst64)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512});
BENCHMARK(AuKernelPair)->ArgNames({"setting", "slice"})->Args({0, 512})->Args({1, 512});
BENCHMARK(Vst32)->ArgNames({"setting", "block"})->Args({0, 1})->Args({0, 8})->Args({0, 64})->Args({0, 4096});

// Keeps the median time per frame of every benchmark for the table.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (median || single)
        nsPerFrame[run.run_name.str()] = run.GetAdjustedRealTime() * unitToNs(run.time_unit) / kFrames;
    }
  }

  void printTargets() const {
    struct Target {
      const char* what;
      const char* measured;
      const char* against;
      double limit;
    } const targets[] = {
        {"VST 32-bit, 512, default", "Vst32/setting:0/block:512", "SineFloor/setting:0", 1.15},
        {"VST 32-bit, 512, high resonance", "Vst32/setting:1/block:512", "SineFloor/setting:1", 1.15},
        {"VST 64-bit, 512, default", "Vst64/setting:0/block:512", "SineFloor/setting:0", 1.10},
        {"VST 64-bit, 512, high resonance", "Vst64/setting:1/block:512", "SineFloor/setting:1", 1.10},
        {"AU kernel pair, 512, default", "AuKernelPair/setting:0/slice:512", "SineFloor/setting:0", 1.25},
        {"AU kernel pair, 512, high resonance", "AuKernelPair/setting:1/slice:512", "SineFloor/setting:1", 1.25},
        {"VST 32-bit, blocks of 8 vs 4096", "Vst32/setting:0/block:8", "Vst32/setting:0/block:4096", 1.10},
        {"VST 32-bit, blocks of 1 vs 4096", "Vst32/setting:0/block:1", "Vst32/setting:0/block:4096", 1.40},
    };
    std::printf("\n%-38s %9s %9s %7s %6s\n", "target", "ns/frame", "ratio", "limit", "holds");
    for (const Target& t : targets) {
      auto m = nsPerFrame.find(t.measured), a = nsPerFrame.find(t.against);
      if (m == nsPerFrame.end() || a == nsPerFrame.end()) continue;  // filtered out
      const double ratio = m->second / a->second;
      std::printf("%-38s %9.2f %9.3f %7.2f %6s\n", t.what, m->second, ratio, t.limit, ratio <= t.limit ? "yes" : "NO");
    }
  }

 private:
  static double unitToNs(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1.0;
    }
  }

  std::map<std::string, double> nsPerFrame;
};

}  // namespace
}  // namespace kaltro_bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kaltro_bench::TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printTargets();
  benchmark::Shutdown();
  return 0;
}
