#!/usr/bin/env bash
# Builds Kaltro for Linux x86-64, Windows x86-64 and Windows i386.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

for preset in native win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done
