// Kaltro's processing paths per frame, against the cost of their sines
// alone (or, for the block sizes, against 4096-frame blocks), each timed in
// turn with what it is compared to. After the benchmarks, a table gives each
// ratio with its target and whether it holds (medians over the repetitions).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "au_path.h"
#include "form_path.h"
#include "sine_floor.h"
#include "vst_paths.h"

namespace kaltro_bench {
namespace {

VstPaths& vst() {
  static VstPaths paths(KALTRO_VST_PLUGIN_PATH);
  return paths;
}

FormPath& vst3() {
  static FormPath path(KALTRO_VST3_BINARY);
  return path;
}

FormPath& clap() {
  static FormPath path(KALTRO_CLAP_MODULE);
  return path;
}

AuPath& au() {
  static AuPath path(KALTRO_AU_BUNDLE);
  return path;
}

const Setting& setting(int index) { return index == 0 ? kDefault : index == 1 ? kHighResonance : kSilent; }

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

// Runs body and, when given, against in turn, once each per iteration, so
// that both see the same moments of a shared machine. Reports body's ns per
// frame as the benchmark's time, and the ratio of the two totals as the
// counter named ratioName.
void timeAgainst(benchmark::State& state, int settingIndex, const std::function<void()>& body,
                 const char* ratioName = nullptr, const std::function<void()>& against = {}) {
  using Clock = std::chrono::steady_clock;
  double bodyNs = 0.0;
  double againstNs = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    body();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    if (against) {
      against();
      benchmark::ClobberMemory();
    }
    const auto t2 = Clock::now();
    const std::chrono::duration<double, std::nano> bodyTime = t1 - t0, againstTime = t2 - t1;
    bodyNs += bodyTime.count();
    againstNs += againstTime.count();
    state.SetIterationTime(bodyTime.count() * 1e-9);
  }
  state.SetLabel(setting(settingIndex).name);
  state.counters["ns_per_frame"] = bodyNs / (static_cast<double>(state.iterations()) * kFrames);
  if (against) state.counters[ratioName] = bodyNs / againstNs;
}

void floorOf(int settingIndex) { benchmark::DoNotOptimize(sumOfSines(stereoArguments(settingIndex))); }

void SineFloor(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  timeAgainst(state, s, [&] { floorOf(s); });
}

// A path at a setting and block size, against the floor of the setting.
void againstFloor(benchmark::State& state, void (*path)(const Setting&, int blockSize)) {
  const int s = static_cast<int>(state.range(0));
  timeAgainst(state, s, [&] { path(setting(s), static_cast<int>(state.range(1))); }, "x_floor", [&] { floorOf(s); });
}

void Vst32(benchmark::State& state) {
  againstFloor(state, [](const Setting& s, int block) { vst().run32(s, block); });
}

void Vst64(benchmark::State& state) {
  againstFloor(state, [](const Setting& s, int block) { vst().run64(s, block); });
}

void Vst3_32(benchmark::State& state) {
  againstFloor(state, [](const Setting& s, int block) { vst3().run32(s, block); });
}

// What a plug-in form's layer adds: its 32-bit path against the VST 2 one of
// the same build, which runs the same stereo loop.
void againstVst2(benchmark::State& state, FormPath& form) {
  const int s = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  timeAgainst(state, s, [&] { form.run32(setting(s), block); }, "x_vst2", [&] { vst().run32(setting(s), block); });
}

void Vst3_32VsVst2(benchmark::State& state) { againstVst2(state, vst3()); }

void Clap32(benchmark::State& state) {
  againstFloor(state, [](const Setting& s, int block) { clap().run32(s, block); });
}

void Clap32VsVst2(benchmark::State& state) { againstVst2(state, clap()); }

void AuRender(benchmark::State& state) {
  againstFloor(state, [](const Setting& s, int slice) { au().run(s, slice); });
}

// The 32-bit path at a block size against itself at 4096-frame blocks.
void Vst32Blocks(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  timeAgainst(state, s, [&] { vst().run32(setting(s), static_cast<int>(state.range(1))); }, "x_4096",
              [&] { vst().run32(setting(s), 4096); });
}

BENCHMARK(SineFloor)->ArgName("setting")->Arg(0)->Arg(1)->UseManualTime();
BENCHMARK(Vst32)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512})->UseManualTime();
BENCHMARK(Vst64)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512})->UseManualTime();
BENCHMARK(Vst3_32)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512})->UseManualTime();
BENCHMARK(Vst3_32VsVst2)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512})->UseManualTime();
BENCHMARK(Clap32)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512})->UseManualTime();
BENCHMARK(Clap32VsVst2)->ArgNames({"setting", "block"})->Args({0, 512})->Args({1, 512})->UseManualTime();
BENCHMARK(AuRender)->ArgNames({"setting", "slice"})->Args({0, 512})->Args({1, 512})->Args({2, 512})->UseManualTime();
BENCHMARK(Vst32Blocks)
    ->ArgNames({"setting", "block"})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({0, 64})
    ->Args({0, 512})
    ->Args({0, 4096})
    ->UseManualTime();

// Keeps the median ratio of every benchmark for the table.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      for (const char* name : {"x_floor", "x_4096", "x_vst2"}) {
        const auto counter = run.counters.find(name);
        if (counter != run.counters.end()) measured[run.run_name.str()] = {run.counters.at("ns_per_frame"), counter->second};
      }
    }
  }

  void printTargets() const {
    struct Target {
      const char* what;
      const char* benchmark;
      double limit;  // 0: reported only
    } const targets[] = {
        {"VST 32-bit, 512, default", "Vst32/setting:0/block:512", 1.15},
        {"VST 32-bit, 512, high resonance", "Vst32/setting:1/block:512", 1.15},
        {"VST 64-bit, 512, default", "Vst64/setting:0/block:512", 1.10},
        {"VST 64-bit, 512, high resonance", "Vst64/setting:1/block:512", 1.10},
        {"VST 3 32-bit, 512, default", "Vst3_32/setting:0/block:512", 1.15},
        {"VST 3 32-bit, 512, high resonance", "Vst3_32/setting:1/block:512", 1.15},
        {"VST 3 vs VST 2, 32-bit, 512, default", "Vst3_32VsVst2/setting:0/block:512", 0},
        {"VST 3 vs VST 2, 32-bit, 512, high reso", "Vst3_32VsVst2/setting:1/block:512", 0},
        {"CLAP 32-bit, 512, default", "Clap32/setting:0/block:512", 1.15},
        {"CLAP 32-bit, 512, high resonance", "Clap32/setting:1/block:512", 1.15},
        {"CLAP vs VST 2, 32-bit, 512, default", "Clap32VsVst2/setting:0/block:512", 0},
        {"CLAP vs VST 2, 32-bit, 512, high reso", "Clap32VsVst2/setting:1/block:512", 0},
        {"AU render, 512, default", "AuRender/setting:0/slice:512", 1.25},
        {"AU render, 512, high resonance", "AuRender/setting:1/slice:512", 1.25},
        {"AU render, 512, Output 0", "AuRender/setting:2/slice:512", 1.25},
        {"VST 32-bit, blocks of 8 vs 4096", "Vst32Blocks/setting:0/block:8", 1.10},
        {"VST 32-bit, blocks of 1 vs 4096", "Vst32Blocks/setting:0/block:1", 1.40},
    };
    std::printf("\n%-38s %9s %9s %7s %6s\n", "target", "ns/frame", "ratio", "limit", "holds");
    for (const Target& t : targets) {
      const auto m = measured.find(std::string(t.benchmark) + "/manual_time");
      if (m == measured.end()) continue;  // filtered out
      const double ratio = m->second.ratio;
      if (t.limit > 0)
        std::printf("%-38s %9.2f %9.3f %7.2f %6s\n", t.what, m->second.nsPerFrame, ratio, t.limit,
                    ratio <= t.limit ? "yes" : "NO");
      else
        std::printf("%-38s %9.2f %9.3f %7s %6s\n", t.what, m->second.nsPerFrame, ratio, "-", "-");
    }
  }

 private:
  struct Measured {
    double nsPerFrame;
    double ratio;  // to the floor, to 4096-frame blocks, or to the VST 2 path
  };
  std::map<std::string, Measured> measured;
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
