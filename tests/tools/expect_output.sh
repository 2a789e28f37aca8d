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

# expect_streams NAME STATUS OUT ERR COMMAND...: as expect, with OUT matched
# against standard output and ERR against standard error apart; an empty
# pattern means that stream must be empty. The CRs that end a Windows
# program's lines are dropped first.
expect_streams() {
  local name=$1 expected=$2 out_pattern=$3 err_pattern=$4
  shift 4
  local out err status err_file
  err_file=$(mktemp)
  out=$("$@" 2>"$err_file" | tr -d '\r'; exit "${PIPESTATUS[0]}")
  status=$?
  err=$(tr -d '\r' <"$err_file")
  rm -f -- "$err_file"
  if ! [[ $status =~ ^($expected)$ ]] || ! stream_matches "$out" "$out_pattern" ||
     ! stream_matches "$err" "$err_pattern"; then
    echo "FAIL: $name: exit $status (expected $expected), standard output:"
    echo "$out" | head -10
    echo "standard error:"
    echo "$err" | head -10
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}
stream_matches() { if [ -z "$2" ]; then [ -z "$1" ]; else grep -qE -- "$2" <<<"$1"; fi; }

expect_done() { [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }; }

# check_each_zam_plugin DIR EXT PATTERN: checks every zam-plugins plug-in in
# DIR whose name ends in EXT with the calling script's check (NAME STATUS
# PATTERN PATH), expecting status 0 and PATTERN, in which NAME stands for
# the plug-in's name; there must be at least one.
check_each_zam_plugin() {
  local dir=$1 ext=$2 pattern=$3 found=0 plugin name
  # Some of them leak on their own; in a sanitized build that is not ours to
  # report, here and in the caller's checks of them that follow.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  for plugin in "$dir"/Zam*"$ext" "$dir"/ZaM*"$ext"; do
    [ -e "$plugin" ] || continue
    name=$(basename "$plugin" "$ext")
    check "third party $name" 0 "${pattern//NAME/$name}" "$plugin"
    found=$((found + 1))
  done
  [ "$found" -gt 0 ] || { echo "FAIL: no zam-plugins ending in $ext in $dir"; failures=$((failures + 1)); }
}
