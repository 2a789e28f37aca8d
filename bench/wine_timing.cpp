// kaltro-timing: the VST paths of a Windows build (and, given their
// binaries, the VST 3 and CLAP 32-bit paths) against the sines of the same
// build's C library,
// best of several repeats, as ratios. Each repeat
// times the floor and both paths in turn, so that all see the same moments
// of a shared machine. Built in the Windows presets and run under wine,
// where Google Benchmark is not at hand.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form_path.h"
#include "sine_floor.h"
#include "vst_paths.h"

namespace kaltro_bench {
namespace {

// The best time of each of runs over repeats rounds, in nanoseconds per
// frame; every round runs each once, in order.
std::vector<double> bestNsPerFrame(const std::vector<std::function<void()>>& runs, int repeats) {
  std::vector<double> best(runs.size(), 1e300);
  for (int i = 0; i < repeats; ++i) {
    for (size_t r = 0; r < runs.size(); ++r) {
      const auto start = std::chrono::steady_clock::now();
      runs[r]();
      const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
      best[r] = std::min(best[r], elapsed.count() / kFrames);
    }
  }
  return best;
}

}  // namespace
}  // namespace kaltro_bench

int main(int argc, char** argv) {
  using namespace kaltro_bench;
  if (argc < 2) {
    std::fprintf(stderr, "usage: kaltro-timing PLUGIN [REPEATS] [TARGET] [VST3_BINARY] [CLAP_MODULE]\n"
                         "  Times PLUGIN's 32-bit and 64-bit stereo paths at 512-frame blocks against\n"
                         "  the six sines per frame they compute; TARGET is the 32-bit path's limit.\n"
                         "  With VST3_BINARY, also its 32-bit path, against the sines and PLUGIN's;\n"
                         "  the same for CLAP_MODULE (VST3_BINARY may then be -, for none).\n");
    return 2;
  }
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const double target = argc > 3 ? std::atof(argv[3]) : 1.05;
  VstPaths vst(argv[1]);
  const auto given = [&](int i) { return argc > i && std::string(argv[i]) != "-"; };
  std::unique_ptr<FormPath> vst3 = given(4) ? std::make_unique<FormPath>(argv[4]) : nullptr;
  std::unique_ptr<FormPath> clap = given(5) ? std::make_unique<FormPath>(argv[5]) : nullptr;
  std::printf("%-36s %9s %7s %7s %6s\n", "path", "ns/frame", "ratio", "limit", "holds");
  for (const Setting* s : {&kDefault, &kHighResonance}) {
    std::vector<double> arguments = recordSineArguments(benchInput(1), *s, 512);
    const std::vector<double> right = recordSineArguments(benchInput(2), *s, 512);
    arguments.insert(arguments.end(), right.begin(), right.end());
    volatile double sink = 0;
    std::vector<std::function<void()>> runs = {
        [&] { sink = sink + sumOfSines(arguments); }, [&] { vst.run32(*s, 512); }, [&] { vst.run64(*s, 512); }};
    if (vst3) runs.push_back([&] { vst3->run32(*s, 512); });
    if (clap) runs.push_back([&] { clap->run32(*s, 512); });
    const std::vector<double> best = bestNsPerFrame(runs, repeats);
    const double floor = best[0], p32 = best[1], p64 = best[2];
    const std::string name = s->name;
    std::printf("%-36s %9.2f %7s\n", ("six sines, " + name).c_str(), floor, "1.000");
    std::printf("%-36s %9.2f %7.3f %7.2f %6s\n", ("VST 32-bit, 512, " + name).c_str(), p32, p32 / floor, target,
                p32 / floor <= target ? "yes" : "NO");
    std::printf("%-36s %9.2f %7.3f\n", ("VST 64-bit, 512, " + name).c_str(), p64, p64 / floor);
    size_t next = 3;
    for (const auto& [path, label] : {std::pair{vst3 != nullptr, "VST 3 32-bit, 512, "},
                                      std::pair{clap != nullptr, "CLAP 32-bit, 512, "}}) {
      if (!path) continue;
      const double t = best[next++];
      std::printf("%-36s %9.2f %7.3f  (x VST 32-bit: %.3f)\n", (label + name).c_str(), t, t / floor, t / p32);
    }
  }
  return 0;
}
