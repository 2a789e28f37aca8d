#!/usr/bin/env bash
# Builds every configuration and runs all of Kaltro's tests: natively, with
# AddressSanitizer and UndefinedBehaviorSanitizer, with ThreadSanitizer,
# both Windows builds under wine, and the libFuzzer targets (clang), each
# for a bounded time and on its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

presets=(native sanitize tsan win64 win32 fuzz)
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done

failed=()
for preset in "${presets[@]}"; do
  echo "== tests: $preset"
  ctest --preset "$preset" -j "$(nproc)" || failed+=("$preset")
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Tests failed in: ${failed[*]}" >&2
  exit 1
fi
echo "All tests passed in: ${presets[*]}"
