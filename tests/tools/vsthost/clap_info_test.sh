#!/usr/bin/env bash
# kaltro-vsthost info on CLAP modules: ours, third-party ones, and modules
# that are broken or no CLAP module at all.
# Usage: clap_info_test.sh MODULE FIXTURE_DIR PREFIX OTHER_FORMAT THIRD_PARTY_DIR CRASH_STATUS -- HOST_COMMAND...
#   MODULE        our built CLAP module
#   FIXTURE_DIR   the folder of the broken_clap_* modules, as this shell sees
#                 it; the other fixtures are made there too
#   PREFIX        what the host needs before a path (Z: under wine)
#   OTHER_FORMAT  pe or elf: the binary format that is not this host's
#   THIRD_PARTY_DIR  a folder of CLAP modules from elsewhere, or -
set -uo pipefail
module=$1 fixtures=$2 prefix=$3 other_format=$4 third_party=$5 crash_status=$6
shift 7
host=("$@")
source "$(dirname "$0")/../expect_output.sh"

check() { expect "$1" "$2" "$3" "${host[@]}" info "${@:4}"; }  # check NAME STATUS PATTERN PATH

# What a host must see of Kaltro, each line on its own (wine ends lines
# with a carriage return).
while IFS='|' read -r name pattern; do
  check "our module: $name" 0 "$pattern\s*$" "$prefix$module"
done <<'CASES'
entry version|^clap version +1\.[0-9]+\.[0-9]+
one plug-in|^plug-ins +1
id|^plug-in 0 +com\.quillmarsh\.kaltro
name|^  name +Kaltro
vendor|^  vendor +quillmarsh
version|^  version +1\.0\.0
description|^  description +A resonant filter whose three coupled sections saturate softly
features|^  features +audio-effect filter stereo
input port|^  port 0 +Input, id 0, 2 channel\(s\), type stereo, flags main 64-bit, in-place pair 0
output port|^  port 0 +Output, id 0, 2 channel\(s\), type stereo, flags main 64-bit, in-place pair 0
latency|^latency +0
parameters|^parameters +3
Freq|^parameter 0 +Freq +module "", min 0, max 1, default 0\.5 "0\.500000", automatable
Reso|^parameter 1 +Reso +module "", min 0, max 1, default 0\.5 "0\.500000", automatable
Output|^parameter 2 +Output +module "", min 0, max 1, default 1 "1\.000000", automatable
state|^state size +12 bytes
CASES

# A binary of the other platform named as a module: the Linux host shows a
# Windows one in kaltro-vsthost.exe under wine (here, none where it is told
# to look), a Windows host refuses a Linux one.
if [ "$other_format" = pe ]; then
  # The DOS header's last field points at the PE signature; the machine is x86-64.
  printf 'MZ%058d\x40\0\0\0PE\0\0\x64\x86' 0 >"$fixtures/Elsewhere.clap"
  check "Elsewhere.clap" 1 \
    "Elsewhere\.clap is a 64-bit Windows plug-in, shown under wine by the win64 build's kaltro-vsthost\.exe" \
    "$fixtures/Elsewhere.clap" --wine-host "$fixtures/none/kaltro-vsthost.exe"
else
  printf '\x7fELF\x02\x01\x01%09d\x03\0\x3e\0' 0 >"$fixtures/Elsewhere.clap"
  check "Elsewhere.clap" 1 "Elsewhere\.clap is a 64-bit \(x86-64\) ELF library; this host loads [a-z0-9-]+ DLLs" \
    "$prefix$fixtures/Elsewhere.clap"
fi
# And a text file.
echo "not a plug-in" >"$fixtures/Text.clap"
crash_signal="\((signal 11|exception 0xC0000005)\)"
# FILE in FIXTURE_DIR | exit status (crash: after a plug-in crash) | what the message must say
while IFS='|' read -r file status pattern; do
  [ "$status" = crash ] && status=$crash_status
  check "$file" "$status" "$pattern" "$prefix$fixtures/$file"
done <<CASES
Missing.clap|1|Missing\.clap: no such file
Text.clap|1|cannot load .*Text\.clap
broken_clap_no_entry.clap|1|broken_clap_no_entry\.clap is no CLAP module: it does not export clap_entry
broken_clap_entry_unreadable.clap|1|broken_clap_entry_unreadable\.clap: clap_entry is not readable memory
broken_clap_foreign_version.clap|1|broken_clap_foreign_version\.clap: clap_entry is for CLAP 0\.9\.0; this host takes CLAP 1\.x
broken_clap_init_fails.clap|1|broken_clap_init_fails\.clap: clap_entry\.init failed
broken_clap_null_descriptor.clap|1|broken_clap_null_descriptor\.clap: plug-in 0 of 1 has no readable descriptor
broken_clap_bad_count.clap|1|broken_clap_bad_count\.clap: the factory claims 4294967295 plug-ins
broken_clap_null_process.clap|1|broken_clap_null_process\.clap: plug-in com\.example\.broken: its functions are not all code
broken_clap_descriptor_crashes.clap|crash|^kaltro-vsthost: plug-in .*broken_clap_descriptor_crashes\.clap crashed in factory\.get_plugin_descriptor $crash_signal
broken_clap_extension_crashes.clap|crash|^kaltro-vsthost: plug-in .*broken_clap_extension_crashes\.clap crashed in plugin\.get_extension $crash_signal
CASES

if [ "$third_party" != "-" ]; then
  check_each_zam_plugin "$third_party" .clap "^plug-in 0 +com\.zamaudio\.NAME$"
  check "third-party ports and parameters" 0 "port 1 +Sidechain Input, id [0-9]+, 1 channel\(s\), type -, flags none" \
    "$third_party/ZamCompX2.clap"
fi

expect_done
