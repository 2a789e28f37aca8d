#!/usr/bin/env bash
# kaltro-vsthost as a plug-in developer uses it: on our plug-in, on
# third-party plug-ins, and on files that are no plug-in at all.
# Usage: vsthost_cli_test.sh PLUGIN NOT_A_PLUGIN MISSING THIRD_PARTY_DIR -- HOST_COMMAND...
set -uo pipefail
plugin=$1 not_plugin=$2 missing=$3 third_party=$4
shift 5
host=("$@")
failures=0

check() {  # check NAME EXPECTED_STATUS PATTERN ARGS...
  local name=$1 expected=$2 pattern=$3
  shift 3
  local out status
  out=$("${host[@]}" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$expected" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: $name: exit $status (expected $expected), output:"
    echo "$out" | head -20
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

check "our plug-in" 0 "unique id +'kalt' \(0x6B616C74\)" info "$plugin"
check "our identity" 0 "product +quillmarsh Kaltro" info "$plugin"
check "our parameters" 0 "parameter 2 +Output +1\.000000" info "$plugin"
check "extra can-do" 0 "can do +plugAsSend +1" info "$plugin" --can-do plugAsSend
check "missing file" 1 "cannot load" info "$missing"
check "not a plug-in" 1 "is no VST 2 plug-in" info "$not_plugin"
check "usage" 2 "usage: kaltro-vsthost" list "$plugin"
check "bad option" 2 "unknown option --bogus" info "$plugin" --bogus

if [ "$third_party" != "-" ]; then
  count=0
  for p in "$third_party"/3BandEQ-vst.so "$third_party"/MVerb-vst.so "$third_party"/PingPongPan-vst.so \
           "$third_party"/MaFreeverb-vst.so; do
    [ -e "$p" ] || { echo "FAIL: third-party plug-in $p is not installed (Debian package dpf-plugins-vst)"; failures=$((failures + 1)); continue; }
    check "third party $(basename "$p")" 0 "magic +'VstP'" info "$p"
    count=$((count + 1))
  done
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
