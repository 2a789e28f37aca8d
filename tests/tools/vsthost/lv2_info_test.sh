#!/usr/bin/env bash
# kaltro-vsthost info on LV2 bundles: ours, third-party ones, and bundles
# broken in one way each, made here around our binary and the crashing one.
# Usage: lv2_info_test.sh BUNDLE CRASHING_BINARY NOT_A_PLUGIN WORK_DIR THIRD_PARTY_DIR CRASH_STATUS -- HOST_COMMAND...
#   NOT_A_PLUGIN     a shared library that exports no lv2_descriptor
#   THIRD_PARTY_DIR  a folder of LV2 bundles from elsewhere (Debian zam-plugins), or -
set -uo pipefail
bundle=$1 crashing=$2 not_plugin=$3 work=$4 third_party=$5 crash_status=$6
shift 7
host=("$@")
source "$(dirname "$0")/../expect_output.sh"

check() { expect "$1" "$2" "$3" "${host[@]}" info "${@:4}"; }  # check NAME STATUS PATTERN PATH [OPTION...]

# What a host must see of Kaltro, each line whole.
while IFS='|' read -r name pattern; do
  check "our bundle: $name" 0 "^$pattern\$" "$bundle"
done <<'CASES'
uri|uri +urn:quillmarsh:lv2:kaltro
name|name +Kaltro
author|author +quillmarsh
project|project +none
class|class +Filter Plugin \(http://lv2plug\.in/ns/lv2core#FilterPlugin\)
required features|required feature +none
optional features|optional feature +http://lv2plug\.in/ns/lv2core#hardRTCapable
extension data|extension data +none
port count|ports +7
left in|port 0 +audio in +in_left +Left in
right in|port 1 +audio in +in_right +Right in
left out|port 2 +audio out +out_left +Left out
right out|port 3 +audio out +out_right +Right out
freq|port 4 +control in +freq +Freq, default 0\.5, minimum 0, maximum 1
reso|port 5 +control in +reso +Reso, default 0\.5, minimum 0, maximum 1
output|port 6 +control in +output +Output, default 1, minimum 0, maximum 1
latency|latency port +none
instance|instance +made and activated at 48000 Hz, blocks of up to 512 frames
CASES
check "our bundle through a path with a slash" 0 "^uri +urn:quillmarsh:lv2:kaltro$" "$bundle/"

# Fixture bundles, each broken in one way.
rm -rf "$work" && mkdir -p "$work"
prefixes='@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix doap: <http://usefulinc.com/ns/doap#> .'
kaltro_entry() {  # kaltro_entry BINARY: the manifest entry of our plug-in
  printf '<urn:quillmarsh:lv2:kaltro> a lv2:Plugin ; lv2:binary <%s> ; rdfs:seeAlso <kaltro.ttl> .\n' "$1"
}
fixture() {  # fixture NAME MANIFEST: a bundle with our description and binary
  mkdir -p "$work/$1.lv2"
  cp "$bundle/kaltro.ttl" "$bundle"/*.so "$work/$1.lv2/"
  printf '%s\n%s\n' "$prefixes" "$2" >"$work/$1.lv2/manifest.ttl"
}
mkdir -p "$work/NoManifest.lv2"
fixture Empty ""
fixture Broken "this is { no turtle"
fixture Incomplete "<urn:quillmarsh:lv2:kaltro> a lv2:Plugin ; rdfs:seeAlso <kaltro.ttl> ."
fixture MissingBinary "$(kaltro_entry gone.so)"
fixture NeedsFeature "$(kaltro_entry kaltro.so)
<urn:quillmarsh:lv2:kaltro> lv2:requiredFeature <urn:example:lv2:unknown-feature> ."
fixture NotCode "<urn:quillmarsh:lv2:kaltro> a lv2:Plugin ; lv2:binary <kaltro.ttl> ; rdfs:seeAlso <kaltro.ttl> ."
fixture NoDescriptor "$(kaltro_entry other.so)" && cp "$not_plugin" "$work/NoDescriptor.lv2/other.so"
fixture OddPort "<urn:example:lv2:odd> a lv2:Plugin ; lv2:binary <kaltro.so> ; doap:name \"Odd\" ;
  lv2:port [ a lv2:InputPort, <urn:example:lv2:OddPort> ; lv2:index 0 ; lv2:symbol \"odd\" ; lv2:name \"Odd\" ] ."
fixture Several "$(kaltro_entry kaltro.so)
<urn:example:lv2:other> a lv2:Plugin ; lv2:binary <kaltro.so> ; doap:name \"Other\" ;
  lv2:port [ a lv2:InputPort, lv2:ControlPort ; lv2:index 0 ; lv2:symbol \"level\" ; lv2:name \"Level\" ] ."
mkdir -p "$work/Crashes.lv2" && cp "$crashing" "$work/Crashes.lv2/crashes.so"
printf '%s\n%s\n' "$prefixes" '<urn:example:lv2:crashes> a lv2:Plugin ; lv2:binary <crashes.so> ; doap:name "Crashes" ;
  lv2:port [ a lv2:InputPort, lv2:ControlPort ; lv2:index 0 ; lv2:symbol "level" ; lv2:name "Level" ] .' \
  >"$work/Crashes.lv2/manifest.ttl"
mkdir -p "$work/CrashesConnecting.lv2" && cp "$crashing" "$work/CrashesConnecting.lv2/crashes.so"
printf '%s\n%s\n' "$prefixes" '<urn:example:lv2:crashes-connecting> a lv2:Plugin ; lv2:binary <crashes.so> ;
  doap:name "Crashes connecting" ;
  lv2:port [ a lv2:InputPort, lv2:ControlPort ; lv2:index 0 ; lv2:symbol "level" ; lv2:name "Level" ] .' \
  >"$work/CrashesConnecting.lv2/manifest.ttl"

crash_signal="\(signal 11\)"
# BUNDLE in WORK_DIR | options | exit status (crash: after a plug-in crash) | what the output must say
while IFS='|' read -r name options status pattern; do
  [ "$status" = crash ] && status=$crash_status
  # shellcheck disable=SC2086
  check "$name $options" "$status" "$pattern" "$work/$name" $options
done <<CASES
NoManifest.lv2||1|NoManifest\.lv2: the bundle has no manifest\.ttl
Empty.lv2||1|Empty\.lv2 holds no LV2 plug-in
Broken.lv2||1|Broken\.lv2 holds no LV2 plug-in
Incomplete.lv2||1|Incomplete\.lv2: the description of urn:quillmarsh:lv2:kaltro is incomplete
MissingBinary.lv2||1|MissingBinary\.lv2: the binary .*/MissingBinary\.lv2/gone\.so its description names is missing
NeedsFeature.lv2||1|requires the feature urn:example:lv2:unknown-feature, which this host does not give
NotCode.lv2||1|cannot load .*NotCode\.lv2/kaltro\.ttl
NoDescriptor.lv2||1|NoDescriptor\.lv2/other\.so is no LV2 plug-in binary: it exports neither lv2_descriptor nor lv2_lib_descriptor
OddPort.lv2||1|urn:example:lv2:odd has port 0 \(odd\) of a kind this host cannot connect
Several.lv2||1|Several\.lv2 holds 2 plug-ins: name one with --uri
Several.lv2||1|^  urn:example:lv2:other$
Several.lv2|--uri urn:quillmarsh:lv2:kaltro|0|^instance +made and activated
Several.lv2|--uri urn:example:lv2:other|1|kaltro\.so made no instance of urn:example:lv2:other
Several.lv2|--uri urn:example:lv2:nothing|1|holds no plug-in urn:example:lv2:nothing; it holds:
Crashes.lv2||crash|^kaltro-vsthost: plug-in .*Crashes\.lv2/crashes\.so crashed in instantiate $crash_signal
CrashesConnecting.lv2||crash|^kaltro-vsthost: plug-in .*CrashesConnecting\.lv2/crashes\.so crashed in connect_port $crash_signal
CASES
check "--uri with no LV2 bundle" 2 "--uri is for LV2 bundles" "$work/Crashes.lv2/crashes.so" --uri urn:x

if [ "$third_party" != "-" ]; then
  check_each_zam_plugin "$third_party" .lv2 "^uri +urn:zamaudio:NAME$"
  # What Kaltro has not: required features, an atom port and its size, port properties, a control output.
  while IFS='|' read -r name pattern; do
    check "third party: $name" 0 "$pattern" "$third_party/ZamDelay.lv2"
  done <<'CASES'
required features|^required feature +http://lv2plug\.in/ns/ext/urid#map$
atom input|^port 2 +atom in +lv2_events_in +Events Input, at least 2048 bytes$
toggled|^port 3 +control in +inv +Invert, default 0, minimum 0, maximum 1, properties: toggled$
control output|^port 11 +control out +delaytime
CASES
fi

expect_done
