#!/usr/bin/env bash
# The native kaltro-vsthost given this Windows build's plug-ins: each shown
# by this build's kaltro-vsthost.exe under wine, found where the native
# build was told the Windows build puts it or named with --wine-host, with
# its output, messages and exit status passed on.
# Usage: windows_plugin_wine_test.sh NATIVE_VSTHOST HOST BITS DLL BUNDLE CLAP CRASHING_DLL WORK_DIR -- WINE_RUN...
#   NATIVE_VSTHOST  the native kaltro-vsthost of this build's native build
#   HOST            this build's kaltro-vsthost.exe, which NATIVE_VSTHOST
#                   looks for by default; BITS its word size
#   DLL BUNDLE CLAP this build's plug-ins (the bundle holds only the Windows
#                   binary), and a VST 2 DLL that crashes in effGetParamName
#   WINE_RUN        runs a program under wine in the tests' prefix, made on
#                   first use; its first word is the prefix
set -uo pipefail
vsthost=$1 host=$2 bits=$3 dll=$4 bundle=$5 clap=$6 crashing=$7 work=$8
shift 9
wine_run=("$@")
source "$(dirname "$0")/../expect_output.sh"

if [ ! -x "$vsthost" ]; then
  echo "no native kaltro-vsthost at $vsthost: build this build's kaltro_native_render first" >&2
  exit 1
fi
"${wine_run[@]}" "$host" --version >/dev/null 2>&1  # makes the prefix if it is new
export WINEPREFIX=${wine_run[1]}
unset WINEDEBUG

rm -rf -- "$work"
mkdir -p -- "$work"
cp -r -- "$bundle" "$work/Kaltro.vst3"
binary=x86_64-win
[ "$bits" = 32 ] && binary=x86-win

# ARGS (split at spaces) | exit status | standard output | standard error
cases="info $dll|0|^unique id +'kalt' \(0x6B616C74\)$|
info $dll|0|^product +quillmarsh Kaltro$|
info $dll --can-do plugAsSend|0|^can do +plugAsSend +1$|
info $dll --wine-host $host|0|^parameter 2 +Output |
info $work/Kaltro.vst3|0|\(binary Z:.*/Kaltro\.vst3/Contents/$binary/Kaltro\.vst3\)$|
info $work/Kaltro.vst3|0|^class +Kaltro$|
info $clap|0|^plug-in 0 +com\.quillmarsh\.kaltro$|
info $crashing|3|^magic +'VstP'$|^kaltro-vsthost: plug-in Z:.*broken_dispatcher_crashes\.dll crashed in effGetParamName \(exception 0xC0000005\)$
info $dll --wine-host $work/none.exe|1||there is none at .*/none\.exe \(--wine-host\)$"
while IFS='|' read -r args status out err; do
  # shellcheck disable=SC2086  # the arguments are words
  expect_streams "$args" "$status" "$out" "$err" "$vsthost" $args
done <<<"$cases"

expect_done
