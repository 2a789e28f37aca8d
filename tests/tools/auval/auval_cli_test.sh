#!/usr/bin/env bash
# kaltro-auval on bundles that name a binary outside themselves, one built
# for another platform, an entry that is data, and a unit that crashes.
# Usage: auval_cli_test.sh BROKEN_UNIT WORK_DIR CRASH_STATUS -- AUVAL_COMMAND...
#   CRASH_STATUS  the exit statuses (an extended regex) after a unit crash
set -uo pipefail
unit=$1 work=$2 crash_status=$3
shift 4
auval=("$@")
source "$(dirname "$0")/../expect_output.sh"

bundle() {  # bundle NAME EXECUTABLE FACTORY: WORK_DIR/NAME.component with that registration
  local contents=$work/$1.component/Contents
  rm -rf "$work/$1.component"
  mkdir -p "$contents/MacOS"
  cat >"$contents/Info.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CFBundleExecutable</key>
	<string>$2</string>
	<key>AudioComponents</key>
	<array>
		<dict>
			<key>type</key><string>aufx</string>
			<key>subtype</key><string>Brkn</string>
			<key>manufacturer</key><string>Test</string>
			<key>name</key><string>test: Broken</string>
			<key>version</key><integer>0</integer>
			<key>factoryFunction</key><string>$3</string>
		</dict>
	</array>
</dict>
</plist>
PLIST
}

bundle Escaping ../../../../usr/lib/x86_64-linux-gnu/libc.so.6 CrashingEntry
bundle Absolute /usr/lib/x86_64-linux-gnu/libc.so.6 CrashingEntry
bundle Linked Linked CrashingEntry
ln -s "$unit" "$work/Linked.component/Contents/MacOS/Linked"
bundle Absent Absent CrashingEntry
bundle Foreign Foreign CrashingEntry
# An i386 ELF header: what the loader reads before it refuses the file.
{ printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\003\000\003\000\001\000\000\000'; head -c 32 /dev/zero; } \
  >"$work/Foreign.component/Contents/MacOS/Foreign"
bundle DataEntry Broken DataEntry
bundle Crashing Broken CrashingEntry
cp "$unit" "$work/DataEntry.component/Contents/MacOS/Broken"
cp "$unit" "$work/Crashing.component/Contents/MacOS/Broken"

# BUNDLE | exit status (crash: after a unit crash) | what the message must say
cases='Escaping|2|CFBundleExecutable "\.\./\.\./\.\./\.\./usr/lib/x86_64-linux-gnu/libc\.so\.6" is not a file name in .*/Escaping\.component/Contents/MacOS
Absolute|2|CFBundleExecutable "/usr/lib/x86_64-linux-gnu/libc\.so\.6" is not a file name in .*/Absolute\.component/Contents/MacOS
Linked|2|Linked\.component/Contents/MacOS/Linked resolves to .*broken_unit\.so, outside the bundle
Absent|2|cannot load .*/Absent\.component/Contents/MacOS/Absent: No such file or directory
Foreign|2|Foreign\.component/Contents/MacOS/Foreign is a 32-bit \(i386\) ELF library; this host loads (x86-64|ARM64) Linux libraries
DataEntry|2|DataEntry\.component/Contents/MacOS/Broken: entry DataEntry is not code
Crashing|crash|^kaltro-auval: plug-in .*/Crashing\.component/Contents/MacOS/Broken crashed in AudioUnitGetProperty \(signal 11\)'
while IFS='|' read -r name expected pattern; do
  [ "$expected" = crash ] && expected=$crash_status
  expect "$name" "$expected" "$pattern" "${auval[@]}" "$work/$name.component"
done <<<"$cases"

expect_done
