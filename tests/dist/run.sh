#!/usr/bin/env bash
# The release files' tests: each tests/dist/*_test.sh in turn, on the files
# scripts/package.sh made in out/dist.
set -uo pipefail
cd "$(dirname "$0")/../.."
failed=()
for test in tests/dist/*_test.sh; do
  [ -e "$test" ] || continue
  echo "== $(basename "$test" .sh)"
  bash "$test" || failed+=("$(basename "$test" .sh)")
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Release tests failed: ${failed[*]}" >&2
  exit 1
fi
