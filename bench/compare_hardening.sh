#!/usr/bin/env bash
# What the hardening costs (cmake/Hardening.cmake): kaltro_bench of the
# native build against the same benchmarks built with KALTRO_HARDENING=OFF
# (build/native-unhardened), the two run in turn ROUNDS times each (the
# order swapped every round), pinned to one core. Then, per benchmark, the
# hardened/unhardened ratio of the medians over the rounds of each run's
# median: of the ns per frame, and of the ratio the benchmark reports
# against its floor, the 4096-frame blocks or the VST 2 path (timed in the
# same run, so that what the machine does between the runs cancels).
# Usage: bash bench/compare_hardening.sh [CPU [ROUNDS [REPETITIONS]]]
# (default: the last core, 3 rounds, 9 repetitions)
set -euo pipefail
cd "$(dirname "$0")/.."
cpu=${1:-$(($(nproc --all) - 1))} rounds=${2:-3} repetitions=${3:-9}

bash scripts/deps.sh test native
cmake --preset native >/dev/null
cmake --preset native -B build/native-unhardened -DKALTRO_HARDENING=OFF -DKALTRO_BUILD_TESTS=OFF >/dev/null
for build in native native-unhardened; do
  cmake --build "build/$build" --target kaltro_bench -j "$(nproc)"
done

out=build/hardening-comparison
rm -rf "$out" && mkdir -p "$out"
echo "== $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc --all) cores, core $cpu; load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  order="native native-unhardened"
  [ $((round % 2)) -eq 0 ] && order="native-unhardened native"
  for build in $order; do
    echo "round $round: $build"
    taskset -c "$cpu" "build/$build/bin/kaltro_bench" --benchmark_repetitions="$repetitions" \
      --benchmark_report_aggregates_only=true --benchmark_min_time=0.5 --benchmark_color=false \
      --benchmark_out="$out/$build-$round.json" --benchmark_out_format=json "${@:4}" >"$out/$build-$round.txt"
  done
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# Each run's medians as "BUILD BENCHMARK ns_per_frame RATIO" lines (the JSON
# has one field a line).
for file in "$out"/*.json; do
  build=$(basename "$file" .json)
  awk -v build="${build%-*}" '
    /"name":/ { name = $2; gsub(/[",]/, "", name) }
    /"aggregate_name":/ { median = ($2 ~ /"median"/) }
    median && /"ns_per_frame":/ { ns = $2 + 0 }
    median && /"x_(floor|4096|vst2)":/ { ratio = $2 + 0 }
    /^    }/ { if (median && name != "") { sub(/\/manual_time_median$/, "", name); print build, name, ns, (ratio == "" ? "-" : ratio) }
             median = 0; ns = ""; ratio = ""; name = "" }' "$file"
done >"$out/medians.txt"

# The median over the rounds, per build and benchmark, then the ratios.
awk '
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { ns[$1, $2] = ns[$1, $2] " " $3; if ($4 != "-") ratio[$1, $2] = ratio[$1, $2] " " $4
    if (!(($2) in seen)) { seen[$2] = 1; names[++count] = $2 } }
  END {
    printf "%-36s %10s %10s %8s %12s\n", "benchmark", "ns hard.", "ns unhard.", "ns h/u", "ratio h/u"
    for (i = 1; i <= count; i++) {
      b = names[i]; h = median(ns["native", b]); u = median(ns["native-unhardened", b])
      r = ("native", b) in ratio ? sprintf("%12.3f", median(ratio["native", b]) / median(ratio["native-unhardened", b])) : sprintf("%12s", "-")
      printf "%-36s %10.2f %10.2f %8.3f %s\n", b, h, u, h / u, r
    }
  }' "$out/medians.txt" | tee "$out/ratios.txt"
