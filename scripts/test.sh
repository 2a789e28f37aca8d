#!/usr/bin/env bash
# Builds configurations and runs their tests: by default all of them,
# natively, with AddressSanitizer and UndefinedBehaviorSanitizer, with
# ThreadSanitizer, both Windows builds under wine, the libFuzzer targets
# (clang), each for a bounded time and on its corpus, and the aarch64 Linux
# build under qemu-user.
set -euo pipefail
cd "$(dirname "$0")/.."

all=(native sanitize tsan win64 win32 fuzz arm64 dist)

usage() {
  cat <<EOF
Usage: bash scripts/test.sh [PRESET...]

Builds each preset named (all of them when none is: ${all[*]})
in build/PRESET and runs its tests, after installing the Debian packages
they need (scripts/deps.sh test PRESET...). Each preset builds all it tests:
any one of them can run alone on a fresh checkout.

  native    Linux x86-64
  sanitize  Linux x86-64 with AddressSanitizer and UndefinedBehaviorSanitizer
  tsan      Linux x86-64 with ThreadSanitizer
  win64     Windows x86-64 (mingw-w64), tested under wine
  win32     Windows i386 (mingw-w64), tested under wine
  fuzz      the libFuzzer targets (clang), each fuzzed for a bounded time
  arm64     Linux aarch64 (Debian's cross compiler), tested under qemu-user
  dist      the release files (scripts/package.sh) from the native, win64,
            win32 and arm64 builds, which it builds too, and their tests
            (tests/dist)
EOF
}

presets=()
for arg in "$@"; do
  case $arg in
    --help | -h) usage; exit 0 ;;
  esac
  if [[ " ${all[*]} " != *" $arg "* ]]; then
    echo "test.sh: unknown preset '$arg'; the presets are: ${all[*]}" >&2
    exit 2
  fi
  [[ " ${presets[*]} " == *" $arg "* ]] || presets+=("$arg")
done
[ ${#presets[@]} -gt 0 ] || presets=("${all[@]}")

bash scripts/deps.sh test "${presets[@]}"

# The CMake presets to build: those named, and for dist the four builds
# whose plug-ins a release holds.
builds=()
for preset in "${presets[@]}"; do
  if [ "$preset" = dist ]; then
    for needed in native win64 win32 arm64; do
      [[ " ${builds[*]} " == *" $needed "* ]] || builds+=("$needed")
    done
  elif [[ " ${builds[*]} " != *" $preset "* ]]; then
    builds+=("$preset")
  fi
done
for preset in "${builds[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done

failed=()
for preset in "${presets[@]}"; do
  echo "== tests: $preset"
  if [ "$preset" = dist ]; then
    { bash scripts/package.sh && bash tests/dist/run.sh; } || failed+=("$preset")
  else
    ctest --preset "$preset" -j "$(nproc)" || failed+=("$preset")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Tests failed in: ${failed[*]}" >&2
  exit 1
fi
echo "All tests passed in: ${presets[*]}"
