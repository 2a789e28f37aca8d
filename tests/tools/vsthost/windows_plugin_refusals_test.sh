#!/usr/bin/env bash
# The Linux kaltro-vsthost given Windows plug-ins, where it cannot show them:
# which kaltro-vsthost.exe each needs (by its word size) and where it was
# looked for, and wine missing; and what stays here (a bundle that also has
# a Linux binary) or is refused before wine is tried.
# Usage: windows_plugin_refusals_test.sh VST3_BUNDLE WORK_DIR DEFAULT_WIN64 DEFAULT_WIN32 LINUX_ARCH -- VSTHOST
#   VST3_BUNDLE    our bundle, with its Linux binary
#   DEFAULT_WIN64  the kaltro-vsthost.exe looked for when --wine-host is not
#   DEFAULT_WIN32  given; its case is skipped when one is there
#   LINUX_ARCH     the bundle folder of the host's binaries (x86_64-linux,
#                  aarch64-linux)
set -uo pipefail
bundle=$1 work=$2 default64=$3 default32=$4 arch=$5
shift 6
vsthost=("$@")
source "$(dirname "$0")/../expect_output.sh"

rm -rf -- "$work"
mkdir -p -- "$work"
pe() {  # pe MACHINE: a DOS header pointing at the PE header right after it
  printf 'MZ'
  head -c 58 /dev/zero
  printf "\100\000\000\000PE\000\000$1"
  head -c 400 /dev/zero
}
x64='\144\206' x86='\114\001'
pe "$x64" >"$work/Plug64.dll"
pe "$x86" >"$work/Plug32.dll"
pe "$x64" >"$work/Plug64.clap"
mkdir -p "$work/Only32.vst3/Contents/x86-win" "$work/Both.vst3/Contents/x86-win" "$work/Both.vst3/Contents/x86_64-win"
pe "$x86" >"$work/Only32.vst3/Contents/x86-win/Only32.vst3"
pe "$x86" >"$work/Both.vst3/Contents/x86-win/Both.vst3"
pe "$x64" >"$work/Both.vst3/Contents/x86_64-win/Both.vst3"
cp -r -- "$bundle" "$work/Kaltro.vst3"
mkdir -p "$work/Kaltro.vst3/Contents/x86_64-win"
pe "$x64" >"$work/Kaltro.vst3/Contents/x86_64-win/Kaltro.vst3"
none=$work/none/kaltro-vsthost.exe

shown_by() {  # shown_by BITS: the message's naming of the build that makes the .exe
  echo "shown under wine by the win$1 build's kaltro-vsthost\.exe \(cmake --preset win$1 && cmake --build --preset win$1\)"
}
needs() { echo "is a $1-bit Windows plug-in, $(shown_by "$1"); there is none at "; }
bundle_needs() { echo "holds a $1-bit Windows binary and none for Linux, $(shown_by "$1")"; }
# PLUGIN in WORK_DIR | exit status | standard output | standard error
cases="Plug64.dll|1||^kaltro-vsthost: .*/Plug64\.dll $(needs 64).*/none/kaltro-vsthost\.exe \(--wine-host\)$
Plug32.dll|1||^kaltro-vsthost: .*/Plug32\.dll $(needs 32).*/none/kaltro-vsthost\.exe \(--wine-host\)$
Plug64.clap|1||Plug64\.clap $(needs 64)
Only32.vst3|1||Only32\.vst3 $(bundle_needs 32)
Both.vst3|1||Both\.vst3 $(bundle_needs 64)
Kaltro.vst3|2||^kaltro-vsthost: --wine-host is for Windows plug-ins$"
while IFS='|' read -r plugin status out err; do
  expect_streams "$plugin" "$status" "$out" "$err" "${vsthost[@]}" info "$work/$plugin" --wine-host "$none"
done <<<"$cases"

expect_streams "a bundle with a Linux binary too stays here" 0 \
  "\(binary .*/Kaltro\.vst3/Contents/$arch/Kaltro\.so\)$" "" "${vsthost[@]}" info "$work/Kaltro.vst3"
expect_streams "--can-do is refused before wine" 2 "" "^kaltro-vsthost: --can-do is for VST 2 plug-ins$" \
  "${vsthost[@]}" info "$work/Plug64.clap" --can-do plugAsSend
no_wine="wine is not installed \(or not on PATH\): Windows plug-ins are shown under wine"
if [ "$arch" = "$(uname -m)-linux" ]; then
  expect_streams "no wine" 1 "" "^kaltro-vsthost: $no_wine \(Debian: apt-get install wine wine64 wine32:i386\)$" \
    env PATH="$work/none" "${vsthost[@]}" info "$work/Plug64.dll" --wine-host "$work/Plug32.dll"
else
  # qemu-user runs posix_spawnp's child as a fork of its own, whose failed
  # exec the caller never hears of: the child just exits 127.
  echo "skip: no wine: under an emulator, a program that cannot be started is not told to the one starting it"
fi
for bits in 64 32; do
  default=$default64
  [ "$bits" = 32 ] && default=$default32
  if [ -e "$default" ]; then
    echo "skip: the default $bits-bit kaltro-vsthost.exe is there ($default)"
    continue
  fi
  expect_streams "the default $bits-bit kaltro-vsthost.exe" 1 "" \
    "Plug$bits\.dll $(needs "$bits")${default//./\\.}: build it, or name one with --wine-host EXE$" \
    "${vsthost[@]}" info "$work/Plug$bits.dll"
done

expect_done
