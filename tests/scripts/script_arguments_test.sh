#!/usr/bin/env bash
# scripts/test.sh and scripts/deps.sh on what they are asked: --help to
# stdout, and a name they do not know refused, with the names they do,
# before anything is installed or built.
# Usage: script_arguments_test.sh SCRIPTS_DIR
set -uo pipefail
scripts=$1
failures=0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
presets="native sanitize tsan win64 win32 fuzz arm64 dist"

# SCRIPT ARGS | exit status | stream | what it must say
cases="test.sh --help|0|stdout|^Usage: bash scripts/test\.sh \[PRESET\.\.\.\]
test.sh -h|0|stdout|^Usage: bash scripts/test\.sh
test.sh native bogus|2|stderr|^test\.sh: unknown preset 'bogus'; the presets are: $presets$
deps.sh --help|0|stdout|^Usage: bash scripts/deps\.sh \[build \| test\] \[PRESET\.\.\.\]
deps.sh test win64 bogus|2|stderr|^deps\.sh: unknown preset 'bogus'; the presets are: $presets$
deps.sh build bogus|2|stderr|^deps\.sh: unknown preset 'bogus'
deps.sh bogus|2|stderr|^deps\.sh: unknown argument 'bogus'"
while IFS='|' read -r command status stream pattern; do
  read -ra words <<<"$command"
  bash "$scripts/${words[0]}" "${words[@]:1}" >"$out/stdout" 2>"$out/stderr"
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -qE -- "$pattern" "$out/$stream"; then
    echo "FAIL: $command: exit $got (expected $status), $stream:"
    head -5 "$out/$stream"
    failures=$((failures + 1))
  else
    echo "ok: $command"
  fi
done <<<"$cases"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
