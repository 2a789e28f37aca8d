# Sourced by the host tools' command-line tests.
# expect NAME STATUS PATTERN COMMAND...: runs COMMAND and counts a failure
# in $failures unless its exit status matches STATUS (an extended regex,
# so that death by a signal never passes) and its output matches PATTERN.
failures=0

expect() {
  local name=$1 expected=$2 pattern=$3
  shift 3
  local out status
  out=$("$@" 2>&1)
  status=$?
  if ! [[ $status =~ ^($expected)$ ]] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: $name: exit $status (expected $expected), output:"
    echo "$out" | head -20
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

expect_done() { [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }; }
