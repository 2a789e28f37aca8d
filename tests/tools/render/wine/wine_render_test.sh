#!/usr/bin/env bash
# The native kaltro-render rendering through one Windows build's plug-ins in
# that build's render host under wine: the VST 2 DLL renders, with parameters
# and a ramp, and the other formats' binaries of the same word size give the
# same bits and list the same parameters; each starts the file with its glide
# done, or, with --no-settle, not; the host tells its usage and version; and
# what it refuses, leaving OUT as it was.
# Usage: wine_render_test.sh NATIVE_BIN HOST BITS BROKEN_DIR CRASHING_DLL OTHER_BITS_DLL
#          FORMAT_OPTION:PLUGIN... -- WINE_RUN...
#   NATIVE_BIN      the bin folder of this build's native build of kaltro-render
#                   and kaltro-demo-signal
#   HOST            this build's kaltro-renderhost.exe; BITS its word size
#   BROKEN_DIR      the Windows fixtures of tests/tools/vsthost
#   CRASHING_DLL    a plug-in that crashes in its third process call
#   OTHER_BITS_DLL  a DLL of the other word size
#   OPTION:PLUGIN   the plug-ins that must render alike, the VST 2 DLL first,
#                   each with the option that sends it to wine, if it needs one
#   WINE_RUN        runs a program under wine in the tests' prefix, made on
#                   first use; its first word is the prefix
set -u
native_bin=$1 host=$2 bits=$3 broken=$4 crashing=$5 other_dll=$6
shift 6
plugins=()
while [ "$1" != -- ]; do plugins+=("$1"); shift; done
shift
wine_run=("$@")

render=$native_bin/kaltro-render
if [ ! -x "$render" ] || [ ! -x "$native_bin/kaltro-demo-signal" ]; then
  echo "no native kaltro-render in $native_bin: build this build's kaltro_native_render first" >&2
  exit 1
fi
"${wine_run[@]}" "$host" >/dev/null 2>&1  # makes the prefix if it is new
export WINEPREFIX=${wine_run[1]}
# A crash report is checked in full: wine's own messages stay off.
unset WINEDEBUG

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$native_bin/kaltro-demo-signal" "$work/in.wav" >/dev/null || fail "kaltro-demo-signal"

# Whether two float WAVs hold the same samples: their bytes but the time
# stamp in the PEAK chunk, which says when each was written.
same_samples() {
  local f at
  for f in "$1" "$2"; do
    cp "$f" "$work/cmp-${f##*/}"
    at=$(grep -obUa PEAK "$work/cmp-${f##*/}" | head -1 | cut -d: -f1)
    [ -n "$at" ] && printf '\0\0\0\0' | dd of="$work/cmp-${f##*/}" bs=1 seek=$((at + 12)) conv=notrunc status=none
  done
  cmp -s "$work/cmp-${1##*/}" "$work/cmp-${2##*/}"
}

# The cases, each rendered by every plug-in; the first, plain case is what
# every other must differ from, so that the options are seen to reach the
# plug-in through the host.
cases=(
  ""
  "--param Reso=0.7 --ramp Freq=0.1:0.9 --block 300"
  "--param Output=0.6 --ramp Reso=0:1 --ramp freq=0.8:0.3 --precision 64 --block 64"
  "--no-settle --param Freq=0.3 --block 128"
)
for c in "${!cases[@]}"; do
  for p in "${!plugins[@]}"; do
    option=${plugins[$p]%%:*} plugin=${plugins[$p]#*:}
    out=$work/case$c-plugin$p.wav
    # shellcheck disable=SC2086  # the options are words
    if ! "$render" --quiet --float-wav --wine-host "$host" $option ${cases[$c]} "$plugin" "$work/in.wav" "$out"; then
      fail "kaltro-render $option ${cases[$c]} $plugin"
      continue
    fi
    if [ "$p" -gt 0 ] && ! same_samples "$work/case$c-plugin0.wav" "$out"; then
      fail "$plugin renders '${cases[$c]}' differently from ${plugins[0]#*:}"
    fi
  done
  if [ "$c" -gt 0 ] && same_samples "$work/case0-plugin0.wav" "$work/case$c-plugin0.wav"; then
    fail "'${cases[$c]}' renders as the plain case does: the options did not reach the plug-in"
  fi
done
if same_samples "$work/case0-plugin0.wav" "$work/in.wav"; then fail "the plug-in left its input as it was"; fi

# Whether a 16-bit WAV of libsndfile's (its 44-byte header, then the data)
# holds only silence: no sample beyond the one step either side of 0 that
# the plug-in's noise floor, far below it, may round to.
silent() { tail -c +45 "$1" | od -An -v -td2 -w2 | awk '$1 > 1 || $1 < -1 { exit 1 }'; }

# At Output 0 the glide from the initial values is all there is to hear: the
# block of silence before the file takes it, and --no-settle leaves it in.
for p in "${!plugins[@]}"; do
  option=${plugins[$p]%%:*} plugin=${plugins[$p]#*:}
  for settle in "" --no-settle; do
    out=$work/output0$settle-plugin$p.wav
    # shellcheck disable=SC2086
    "$render" --quiet --bits 16 --wine-host "$host" $option $settle --param Output=0 "$plugin" "$work/in.wav" "$out" ||
      fail "kaltro-render $option $settle --param Output=0 $plugin"
    if [ -z "$settle" ] && ! silent "$out"; then fail "$plugin at Output 0 is not silent from the first frame"; fi
    if [ -n "$settle" ] && silent "$out"; then fail "$plugin at Output 0 with --no-settle has no glide"; fi
  done
done

# --list through the host: every form lists the same parameters.
for p in "${!plugins[@]}"; do
  option=${plugins[$p]%%:*} plugin=${plugins[$p]#*:}
  # shellcheck disable=SC2086
  "$render" --list --wine-host "$host" $option "$plugin" >"$work/list$p" 2>"$work/err" ||
    fail "kaltro-render --list $option $plugin: $(cat "$work/err")"
  head -1 "$work/list$p" | grep -q "(${bits}-bit Windows, under wine), 3 parameter(s)" ||
    fail "--list $plugin: $(head -1 "$work/list$p")"
  # The rows, whose columns' widths follow the header, which names the
  # number as each format does.
  if ! cmp -s <(tail -n +3 "$work/list0" | tr -s ' ') <(tail -n +3 "$work/list$p" | tr -s ' '); then
    fail "--list $plugin differs from ${plugins[0]#*:}: $(cat "$work/list$p")"
  fi
done
grep -q "^0 *Freq *0.5 *0.000000 *0.500000 *1.000000$" "$work/list0" || fail "--list: $(cat "$work/list0")"

# The host's usage and version, on standard output (in text mode, where the
# C library ends its lines in \r\n).
version=$("$render" --version) && version=${version##* }
"${wine_run[@]}" "$host" --help >"$work/out" 2>"$work/err" && grep -q "^usage: kaltro-renderhost.exe PLUGIN SEED" "$work/out" &&
  [ ! -s "$work/err" ] || fail "kaltro-renderhost.exe --help: $(cat "$work/out" "$work/err")"
"${wine_run[@]}" "$host" --version >"$work/out" 2>"$work/err" &&
  [ "$(tr -d '\r' <"$work/out")" = "kaltro-renderhost (Kaltro) $version" ] ||
  fail "kaltro-renderhost.exe --version: $(cat "$work/out" "$work/err")"

# The refusals: exit status, a line of the message, and OUT as it was with
# nothing left beside it.
other=$((96 - bits))
vst2=${plugins[0]#*:}
refusals=(
  "wrong word size|1|is a $other-bit \(.*\) DLL; this host is $bits-bit: use the $other-bit kaltro-renderhost\.exe|--wine-host $host $other_dll"
  "missing host|1|no render host at $work/none\.exe: $bits-bit Windows plug-ins render in the win$bits build's|--wine-host $work/none.exe $vst2"
  "host that dies|1|the render host did not answer describe: it ended with exit status 2|--wine-host ${host%/*}/kaltro-vsthost.exe $vst2"
  "crash while loading|3|^kaltro-renderhost: plug-in Z:.*broken_dispatcher_crashes\.dll crashed in effGetParamName \(exception 0xC0000005\)$|--wine-host $host $broken/broken_dispatcher_crashes.dll"
  "crash while rendering|3|^kaltro-renderhost: plug-in Z:.*crashed in processReplacing \(exception 0xC0000005\)$|--wine-host $host --block 64 $crashing"
)
for r in "${refusals[@]}"; do
  IFS='|' read -r name status pattern args <<<"$r"
  rm -rf "$work/out" && mkdir "$work/out" && printf 'kept\n' >"$work/out/out.wav"
  # shellcheck disable=SC2086
  "$render" --quiet $args "$work/in.wav" "$work/out/out.wav" 2>"$work/err"
  got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, not $status"
  grep -Eq "$pattern" "$work/err" || fail "$name: no line matching '$pattern' in: $(cat "$work/err")"
  [ "$(cat "$work/out/out.wav")" = kept ] || fail "$name: OUT was changed"
  [ "$(ls -A "$work/out")" = out.wav ] || fail "$name: left behind: $(ls -A "$work/out")"
done

PATH=/nonexistent "$render" --quiet --wine-host "$host" "$vst2" "$work/in.wav" "$work/out/out.wav" 2>"$work/err"
[ $? -eq 1 ] && grep -q "wine is not installed (or not on PATH).*apt-get install wine" "$work/err" ||
  fail "without wine: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "all wine render checks passed"
[ "$failures" -eq 0 ]
