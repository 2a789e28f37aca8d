#!/usr/bin/env bash
# kaltro-vsthost info on VST 3 bundles: ours (as a bundle and as the binary
# inside it), third-party ones, and what is no usable bundle at all.
# Usage: vst3_info_test.sh BUNDLE BINARY FIXTURE_DIR PREFIX OTHER_ARCH THIRD_PARTY_DIR CRASH_STATUS -- HOST_COMMAND...
#   FIXTURE_DIR   the folder of the broken_vst3_* modules, as this shell sees
#                 it; the fixture bundles are made there too
#   PREFIX        what the host needs before a path (Z: under wine)
#   OTHER_ARCH    a bundle architecture folder that is not this host's
#   THIRD_PARTY_DIR  a folder of VST 3 bundles from elsewhere, or -
set -uo pipefail
bundle=$1 binary=$2 fixtures=$3 prefix=$4 other_arch=$5 third_party=$6 crash_status=$7
shift 8
host=("$@")
source "$(dirname "$0")/../expect_output.sh"

check() { expect "$1" "$2" "$3" "${host[@]}" info "${@:4}"; }  # check NAME STATUS PATTERN PATH

# What a host must see of Kaltro, each line on its own.
while IFS='|' read -r name pattern; do
  check "our bundle: $name" 0 "$pattern" "$prefix$bundle"
done <<'CASES'
factory|factory vendor +quillmarsh
audio class|class +Kaltro\s*$
class id|class id +5653546B616C746B616C74726F000000
subcategories|subcategories +Fx\|Filter
controller class|category +Component Controller Class
controller|audio module +Kaltro \(controller: a class of its own\)
inputs|bus 0 +Input, 2 channel\(s\), main
outputs|bus 0 +Output, 2 channel\(s\), main
parameters|parameters +3
a parameter and its default's text|parameter 2 +Output +1\.000000 .*default 1, steps 0, canAutomate
state|state size +12 bytes
CASES
check "our binary itself" 0 "class id +5653546B616C746B616C74726F000000" "$prefix$binary"

# Fixture bundles: one with only another platform's binary, a text file
# named like a bundle.
mkdir -p "$fixtures/Elsewhere.vst3/Contents/$other_arch"
echo "not code" >"$fixtures/Elsewhere.vst3/Contents/$other_arch/Elsewhere.so"
echo "not a plug-in" >"$fixtures/Text.vst3"
crash_signal="\((signal 11|exception 0xC0000005)\)"
# FILE in FIXTURE_DIR | exit status (crash: after a plug-in crash) | what the message must say
while IFS='|' read -r file status pattern; do
  [ "$status" = crash ] && status=$crash_status
  check "$file" "$status" "$pattern" "$prefix$fixtures/$file"
done <<CASES
Missing.vst3|1|Missing\.vst3: no such file
Elsewhere.vst3|1|Elsewhere\.vst3 has no binary for this platform: Contents/[^/]+/Elsewhere\.[a-z0-9]+ is missing
Text.vst3|1|cannot load .*Text\.vst3
broken_vst3_no_factory.vst3|1|broken_vst3_no_factory\.vst3 is no VST 3 plug-in: it does not export GetPluginFactory
broken_vst3_factory_is_data.vst3|1|broken_vst3_factory_is_data\.vst3: entry GetPluginFactory is not code
broken_vst3_factory_unreadable.vst3|1|broken_vst3_factory_unreadable\.vst3: GetPluginFactory returned no usable factory
broken_vst3_factory_crashes.vst3|crash|^kaltro-vsthost: plug-in .*broken_vst3_factory_crashes\.vst3 crashed in GetPluginFactory $crash_signal
broken_vst3_info_crashes.vst3|crash|^kaltro-vsthost: plug-in .*broken_vst3_info_crashes\.vst3 crashed in factory\.get_factory_info $crash_signal
CASES

if [ "$third_party" != "-" ]; then
  check_each_zam_plugin "$third_party" .vst3 "audio module +NAME "
  check "third-party vendor and buses" 0 "bus 1 +Sidechain Input, 1 channel\(s\), aux" "$third_party/ZamComp.vst3"
fi

expect_done
