#!/usr/bin/env bash
# Benchmarks: the native paths with Google Benchmark (median of 9 runs, then
# a table of ratios against their targets), and the Windows builds' paths
# under wine64 and wine32 with kaltro-timing (best of 7).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

for preset in native win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done

echo "== native ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores)"
build/native/bin/kaltro_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.5 --benchmark_color=false "$@"

run="cmake/wine-run.sh $PWD/build/wine-prefix wine"
echo "== Windows x86-64 under wine64"
$run build/win64/bin/kaltro-timing.exe "Z:$PWD/build/win64/plugins/Kaltro64.dll" 7 1.05 \
  "Z:$PWD/build/win64/vst3-bundles/Kaltro.vst3/Contents/x86_64-win/Kaltro.vst3" \
  "Z:$PWD/build/win64/plugins/Kaltro64.clap"
echo "== Windows i386 under wine32"
$run build/win32/bin/kaltro-timing.exe "Z:$PWD/build/win32/plugins/Kaltro32.dll" 7 1.20 \
  "Z:$PWD/build/win32/vst3-bundles/Kaltro.vst3/Contents/x86-win/Kaltro.vst3" \
  "Z:$PWD/build/win32/plugins/Kaltro32.clap"

echo "== LV2 (lv2bench, 30 s of audio in blocks of 512)"
LV2_PATH=$PWD/build/native/lv2-bundles lv2bench -b 512 -n 1323000 urn:quillmarsh:lv2:kaltro 2>/dev/null
