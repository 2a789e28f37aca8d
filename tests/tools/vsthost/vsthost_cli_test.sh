#!/usr/bin/env bash
# kaltro-vsthost as a plug-in developer uses it: on our plug-in, on
# third-party plug-ins, on files that are no plug-in at all, on plug-ins
# broken in ways that would crash a host, and on other platforms' binaries.
# Usage: vsthost_cli_test.sh PLUGIN NOT_A_PLUGIN MISSING THIRD_PARTY_DIR BROKEN_DIR PREFIX HOST_KIND CRASH_STATUS
#          OTHER_BITNESS -- HOST_COMMAND...
#   BROKEN_DIR    the folder of the broken_* plug-ins, as this shell sees it;
#                 the other platforms' binary headers are written there too
#   PREFIX        what the host needs before such a path (Z: under wine)
#   HOST_KIND     linux64, arm64 (aarch64 Linux), win64 or win32
#   CRASH_STATUS  the exit statuses (an extended regex) after a plug-in crash
#   OTHER_BITNESS for a Windows host, a whole DLL of the other word size in the
#                 wine prefix, as this shell sees it; - for a Linux host
set -uo pipefail
plugin=$1 not_plugin=$2 missing=$3 third_party=$4 broken=$5 prefix=$6 kind=$7 crash_status=$8 other=$9
shift 10
host=("$@")
ext=${plugin##*.}
source "$(dirname "$0")/../expect_output.sh"

check() { expect "$1" "$2" "$3" "${host[@]}" "${@:4}"; }  # check NAME STATUS PATTERN ARGS...

check "our plug-in" 0 "unique id +'kalt' \(0x6B616C74\)" info "$plugin"
check "our identity" 0 "product +quillmarsh Kaltro" info "$plugin"
check "our parameters" 0 "parameter 2 +Output +1\.000000" info "$plugin"
check "extra can-do" 0 "can do +plugAsSend +1" info "$plugin" --can-do plugAsSend
check "missing file" 1 "no such file" info "$missing"
check "not a plug-in" 1 "is no VST 2 plug-in" info "$not_plugin"
# Told before anything loads: a folder of no format, a sound file in the
# plug-in's place.
mkdir -p "$broken/Plain folder"
printf 'RIFF\044\000\000\000WAVEfmt ' >"$broken/song.wav"
check "a folder of no format" 1 "is a folder but no plug-in bundle" info "$prefix$broken/Plain folder"
check "a sound file" 1 "is a sound file \(WAV\), not a plug-in" info "$prefix$broken/song.wav"

# Headers of a shared library for each platform, enough for a loader to
# read what the file is built for.
elf() {  # elf CLASS MACHINE (octal escapes)
  printf "\177ELF$1\001\001\000\000\000\000\000\000\000\000\000\003\000$2\001\000\000\000"
  head -c 32 /dev/zero
}
pe() {  # pe MACHINE: a DOS header pointing at the PE header right after it
  printf 'MZ'
  head -c 58 /dev/zero
  printf "\100\000\000\000PE\000\000$1"
  head -c 400 /dev/zero
}
elf '\001' '\003\000' >"$broken/i386.elf"
elf '\002' '\076\000' >"$broken/x86-64.elf"
elf '\002' '\267\000' >"$broken/arm64.elf"
pe '\114\001' >"$broken/i386.dll"
pe '\144\206' >"$broken/x86-64.dll"

crash_signal="\((signal 11|exception 0xC0000005)\)"
# A trap instruction: SIGILL on x86, SIGTRAP on AArch64.
trap_instruction="\((signal 4|signal 5|exception 0xC000001D)\)"
# FILE in BROKEN_DIR | exit status (crash: after a plug-in crash) | what the message must say
cases="broken_data_entry.$ext|1|broken_data_entry\.$ext: entry VSTPluginMain is not code
broken_entry_returns_one.$ext|1|broken_entry_returns_one\.$ext: VSTPluginMain returned 0x1, not a readable effect record
broken_entry_returns_unreadable.$ext|1|broken_entry_returns_unreadable\.$ext: VSTPluginMain returned 0x[0-9a-f]+, not a readable
broken_wrong_magic.$ext|1|broken_wrong_magic\.$ext: VSTPluginMain returned something that is not a VST 2 effect \(magic 0x4e6f7065\)
broken_dispatcher_is_data.$ext|1|broken_dispatcher_is_data\.$ext: the effect's dispatcher is not code
broken_entry_crashes.$ext|crash|^kaltro-vsthost: plug-in .*broken_entry_crashes\.$ext crashed in VSTPluginMain $trap_instruction
broken_dispatcher_crashes.$ext|crash|^kaltro-vsthost: plug-in .*broken_dispatcher_crashes\.$ext crashed in effGetParamName $crash_signal"
case $kind in
  linux64) cases+="
i386.elf|1|i386\.elf is a 32-bit \(i386\) ELF library; this host loads x86-64 Linux libraries
x86-64.elf|1|cannot load .*x86-64\.elf: " ;;
  arm64) cases+="
i386.elf|1|i386\.elf is a 32-bit \(i386\) ELF library; this host loads ARM64 Linux libraries
x86-64.elf|1|x86-64\.elf is a 64-bit \(x86-64\) ELF library; this host loads ARM64 Linux libraries
arm64.elf|1|cannot load .*arm64\.elf: " ;;
  win64) cases+="
i386.dll|1|i386\.dll is a 32-bit \(i386\) DLL; this host is 64-bit: use the 32-bit kaltro-vsthost\.exe
x86-64.elf|1|x86-64\.elf is a 64-bit \(x86-64\) ELF library; this host loads x86-64 DLLs
x86-64.dll|1|cannot load .*x86-64\.dll \(Windows error" ;;
  win32) cases+="
x86-64.dll|1|x86-64\.dll is a 64-bit \(x86-64\) DLL; this host is 32-bit: use the 64-bit kaltro-vsthost\.exe
i386.elf|1|i386\.elf is a 32-bit \(i386\) ELF library; this host loads i386 DLLs
i386.dll|1|cannot load .*i386\.dll \(Windows error" ;;
esac
while IFS='|' read -r file status pattern; do
  [ "$status" = crash ] && status=$crash_status
  check "$file" "$status" "$pattern" info "$prefix$broken/$file"
done <<<"$cases"

# The prefix is made by the host's first run, above.
case $kind in
  win64) check "other word size's DLL" 1 "kernel32\.dll is a 32-bit \(i386\) DLL; this host is 64-bit: use the 32-bit" \
    info "$prefix$other" ;;
  win32) check "other word size's DLL" 1 "kernel32\.dll is a 64-bit \(x86-64\) DLL; this host is 32-bit: use the 64-bit" \
    info "$prefix$other" ;;
esac

if [ "$third_party" != "-" ]; then
  count=0
  for p in "$third_party"/3BandEQ-vst.so "$third_party"/MVerb-vst.so "$third_party"/PingPongPan-vst.so \
           "$third_party"/MaFreeverb-vst.so; do
    [ -e "$p" ] || { echo "FAIL: third-party plug-in $p is not installed (Debian package dpf-plugins-vst)"; failures=$((failures + 1)); continue; }
    check "third party $(basename "$p")" 0 "magic +'VstP'" info "$p"
    count=$((count + 1))
  done
fi

expect_done
