// How often two C libraries' sin and pow give different bits on the
// arguments Kaltro really computes. `record FILE` runs the filter over the
// benchmark input at both settings and writes every sine argument, and the
// mapping's pow for every Freq value a host can show at the common rates,
// each with this library's result. `compare FILE`, run by a build with
// another C library (the Windows builds under wine), computes the same and
// counts where the bits differ, and by how many units in the last place.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_input.h"
#include "kaltro/params.h"
#include "kaltro/param_smoother.h"
#include "sine_floor.h"

namespace {

using kaltro_bench::benchInput;
using kaltro_bench::recordSineArguments;

struct Case {
  double x, y;     // sin(x), or pow(x, y)
  double result;   // the recording library's
};

std::vector<Case> sineCases() {
  std::vector<Case> cases;
  for (const kaltro_bench::Setting& s : {kaltro_bench::kDefault, kaltro_bench::kHighResonance}) {
    for (std::uint32_t seed : {1u, 2u}) {
      for (double a : recordSineArguments(benchInput(seed), s, 512)) cases.push_back({a, 0.0, std::sin(a)});
    }
  }
  return cases;
}

// Freq as a host shows it: every value of 0.000001 steps, at three rates.
std::vector<Case> powCases() {
  std::vector<Case> cases;
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    const double exponent = rate * kaltro::kInverseReferenceRate + 1.0;
    for (int i = 0; i <= 1000000; ++i) {
      const double base = static_cast<float>(i / 1e6);
      cases.push_back({base, exponent, std::pow(base, exponent)});
    }
  }
  return cases;
}

bool write(const char* path, const std::vector<Case>& sines, const std::vector<Case>& pows) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = true;
  for (const std::vector<Case>* cases : {&sines, &pows}) {
    const std::uint64_t count = cases->size();
    ok = ok && std::fwrite(&count, sizeof count, 1, f) == 1 &&
         std::fwrite(cases->data(), sizeof(Case), cases->size(), f) == cases->size();
  }
  return std::fclose(f) == 0 && ok;
}

bool read(const char* path, std::vector<Case>& sines, std::vector<Case>& pows) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  bool ok = true;
  for (std::vector<Case>* cases : {&sines, &pows}) {
    std::uint64_t count = 0;
    ok = ok && std::fread(&count, sizeof count, 1, f) == 1 && count < (std::uint64_t{1} << 28);
    if (!ok) break;
    cases->resize(count);
    ok = std::fread(cases->data(), sizeof(Case), count, f) == count;
  }
  std::fclose(f);
  return ok;
}

std::int64_t ulpsApart(double a, double b) {
  std::int64_t i, j;
  std::memcpy(&i, &a, sizeof i);
  std::memcpy(&j, &b, sizeof j);
  if (i < 0) i = INT64_MIN - i;  // order negative doubles below positive ones
  if (j < 0) j = INT64_MIN - j;
  return i > j ? i - j : j - i;
}

template <typename Function>
void report(const char* what, const std::vector<Case>& cases, Function compute) {
  std::uint64_t differ = 0, oneUlp = 0;
  std::int64_t most = 0;
  for (const Case& c : cases) {
    const std::int64_t apart = ulpsApart(compute(c), c.result);
    if (apart == 0) continue;
    ++differ;
    oneUlp += apart == 1;
    if (apart > most) most = apart;
  }
  std::printf("%-4s %10" PRIu64 " cases, %8" PRIu64 " differ (%.4f %%), %" PRIu64 " of them by 1 ulp, at most %" PRId64
              " ulp\n",
              what, static_cast<std::uint64_t>(cases.size()), differ, 100.0 * differ / cases.size(), oneUlp, most);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "record") {
    if (write(argv[2], sineCases(), powCases())) return 0;
    std::fprintf(stderr, "kaltro-libm-agreement: cannot write %s\n", argv[2]);
    return 1;
  }
  if (mode == "compare") {
    std::vector<Case> sines, pows;
    if (!read(argv[2], sines, pows)) {
      std::fprintf(stderr, "kaltro-libm-agreement: cannot read %s\n", argv[2]);
      return 1;
    }
    report("sin", sines, [](const Case& c) { return std::sin(c.x); });
    report("pow", pows, [](const Case& c) { return std::pow(c.x, c.y); });
    return 0;
  }
  std::fprintf(stderr, "usage: kaltro-libm-agreement record|compare FILE\n");
  return 2;
}
