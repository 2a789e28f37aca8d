#!/usr/bin/env bash
# Ardour's VST 3 scanner, a host's code nobody here wrote, on our bundle:
# it must find Kaltro with two inputs and two outputs, its name, vendor and
# category, and report no error.
# Usage: ardour_scanner_test.sh SCANNER BUNDLE
set -uo pipefail
scanner=$1 bundle=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Its cache goes into a home of its own.
out=$(HOME=$home XDG_CACHE_HOME=$home/.cache LD_LIBRARY_PATH=$(dirname "$scanner") \
  "$scanner" -v -f "$bundle" 2>&1)
status=$?
failures=0
need() {
  if ! grep -qE -- "$1" <<<"$out"; then
    echo "FAIL: no line matching: $1"
    failures=$((failures + 1))
  fi
}
need 'Found Plugin: Kaltro$'
need '<VST3Info uid="5653546B616C746B616C74726F000000" name="Kaltro" vendor="quillmarsh" category="Fx\|Filter"'
need 'n_inputs="2" n_outputs="2" n_aux_inputs="0" n_aux_outputs="0" n_midi_inputs="0" n_midi_outputs="0"'
if [ "$status" -ne 0 ] || grep -qiE '^\[(error|warning)\]' <<<"$out"; then
  echo "FAIL: exit $status, or an error or warning"
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
  echo "$out"
  exit 1
fi
echo "Ardour's scanner found Kaltro: 2 in, 2 out, quillmarsh, Fx|Filter"
