#!/usr/bin/env bash
# Every version a release shows is the one core/include/kaltro/version.h
# holds: the release files' names, SHA256SUMS, the archives' folders, the
# changelog's newest heading, the Debian package's Version field, and what
# the plug-ins in the release tell a host.
#
# The plug-ins are asked here as shipped, the Windows ones under wine. The
# unit tests pin each form's answers in the build tree to literal values
# (tests/VSTProject, tests/vst3, tests/clap, tests/au), which only this test
# ties to the header. The tools' --version and man pages are already checked
# against it (tests/tools/tool_options_test.sh, man_pages_test.sh).
set -uo pipefail
cd "$(dirname "$0")/../.."
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# same WHAT GOT WANT
same() { [ "$2" = "$3" ] || fail "$1 is '$2', not '$3'"; }

# The version as the compiler reads the header.
read -r major minor patch < <(
  printf '#include "kaltro/version.h"\nKALTRO_VERSION_MAJOR KALTRO_VERSION_MINOR KALTRO_VERSION_PATCH\n' |
    cpp -P -x c++ -I core/include - | tail -n 1)
version=$major.$minor.$patch
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "FAIL: no version read from core/include/kaltro/version.h ('$version')"
  exit 1
fi
vendor_version=$((major * 1000 + minor * 100 + patch))
packed_version=$(((major << 16) | (minor << 8) | patch))
echo "version.h: $version"

dist=out/dist
debs=("kaltro_${version}_amd64.deb" "kaltro_${version}_arm64.deb")
setup=Kaltro-$version-windows-setup.exe
linux=Kaltro-$version-linux-x86_64
linux_arm=Kaltro-$version-linux-aarch64
windows=Kaltro-$version-windows

# The release files and nothing else, and all but SHA256SUMS named in it.
release=$(printf '%s\n' "${debs[@]}" "$setup" "$linux.tar.gz" "$linux_arm.tar.gz" "$windows.zip" | LC_ALL=C sort)
present=$(find "$dist" -mindepth 1 -maxdepth 1 -printf '%f\n' 2>/dev/null | LC_ALL=C sort)
[ "$present" = "$(printf '%s\nSHA256SUMS\n' "$release" | LC_ALL=C sort)" ] ||
  fail "$dist holds other files (+) than the release's (-):
$(diff <(printf '%s\nSHA256SUMS\n' "$release" | LC_ALL=C sort) <(echo "$present") | grep '^[<>]' | tr '<>' '-+')"
named=$(sed -E 's/^[0-9a-f]+ [ *]//' "$dist/SHA256SUMS" 2>/dev/null | LC_ALL=C sort)
[ "$named" = "$release" ] || fail "SHA256SUMS names '$(echo $named)', not '$(echo $release)'"

heading=$(grep -m 1 '^## ' CHANGELOG.md)
same "CHANGELOG.md's newest release, in '$heading'," "$(sed -E 's/^## ([^ ]*).*/\1/' <<<"$heading")" "$version"

for deb in "${debs[@]}"; do
  [ -f "$dist/$deb" ] && same "$deb's Version field" "$(dpkg-deb -f "$dist/$deb" Version)" "$version"
done

# The archives, unpacked: each into the one folder its name says.
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
for folder in "$linux" "$linux_arm"; do
  if [ -f "$dist/$folder.tar.gz" ]; then
    same "$folder.tar.gz's top folder" "$(tar -tzf "$dist/$folder.tar.gz" | cut -d/ -f1 | sort -u)" "$folder"
    tar -xzf "$dist/$folder.tar.gz" -C "$work"
  fi
done
if [ -f "$dist/$windows.zip" ]; then
  same "$windows.zip's top folder" "$(unzip -Z1 "$dist/$windows.zip" | cut -d/ -f1 | sort -u)" "$windows"
  unzip -q "$dist/$windows.zip" -d "$work"
fi

# What kaltro-vsthost shows of each shipped binary: the Windows ones through
# the Windows builds' kaltro-vsthost.exe, in the builds' wine prefix, the
# aarch64 ones through the aarch64 build's, under qemu-user.
export WINEPREFIX=$PWD/build/wine-prefix
# FILE | the line of kaltro-vsthost info that tells the version | its value
# (A missing archive is named above.)
while IFS='|' read -r file key want; do
  [ -d "$work/${file%%/*}" ] || continue
  if [ ! -e "$work/$file" ]; then
    fail "$file: not in the archive"
    continue
  fi
  vsthost=(build/native/bin/kaltro-vsthost)
  [[ $file == "$linux_arm"/* ]] && vsthost=(qemu-aarch64 -L / build/arm64/bin/kaltro-vsthost)
  # Into a file: wine's server, which outlives the call, would hold a pipe open.
  "${vsthost[@]}" info "$work/$file" >"$work/info" 2>&1
  status=$?
  out=$(tr -d '\r' <"$work/info")
  if [ "$status" -ne 0 ]; then
    fail "kaltro-vsthost info $file: exit $status: $(tail -n 3 <<<"$out")"
    continue
  fi
  same "$file's '${key#  }'" "$(sed -nE "s/^$key +//p" <<<"$out" | sort -u)" "$want"
done <<CASES
$linux/Kaltro.so|vendor version|$vendor_version
$linux/Kaltro.vst3|  version|$version
$linux/Kaltro.clap|  version|$version
$linux_arm/Kaltro.so|vendor version|$vendor_version
$linux_arm/Kaltro.vst3|  version|$version
$linux_arm/Kaltro.clap|  version|$version
$windows/Kaltro64.dll|vendor version|$vendor_version
$windows/Kaltro32.dll|vendor version|$vendor_version
$windows/Kaltro.vst3/Contents/x86_64-win/Kaltro.vst3|  version|$version
$windows/Kaltro.vst3/Contents/x86-win/Kaltro.vst3|  version|$version
$windows/Kaltro64.clap|  version|$version
$windows/Kaltro32.clap|  version|$version
CASES

# What hosts read without loading a binary: the VST 3 bundles' module and
# classes, and LV2's two numbers (LV2 has no major one).
for folder in "$linux" "$linux_arm" "$windows"; do
  json=$folder/Kaltro.vst3/Contents/Resources/moduleinfo.json
  [ -d "$work/$folder" ] &&
    same "$json's versions" "$(grep -o '"Version": "[^"]*"' "$work/$json" | sort -u)" "\"Version\": \"$version\""
done
for folder in "$linux" "$linux_arm"; do
  [ -d "$work/$folder" ] || continue
  ttl=$work/$folder/Kaltro.lv2/kaltro.ttl
  same "$folder's lv2:minorVersion" "$(sed -nE 's/^\s*lv2:minorVersion ([0-9]+) ;$/\1/p' "$ttl")" "$minor"
  same "$folder's lv2:microVersion" "$(sed -nE 's/^\s*lv2:microVersion ([0-9]+) ;$/\1/p' "$ttl")" "$patch"
done

# The Audio Unit is in no release file: its staged bundle, whose Info.plist
# has a value on the line after each key.
au=out/stage/plugins/KaltroAU.component
plist() { sed -n "/<key>$1<\/key>/{n;s/^\s*<[a-z]*>\([^<]*\)<.*/\1/p}" "$au/Contents/Info.plist" | sort -u; }
same "KaltroAU.component's CFBundleShortVersionString" "$(plist CFBundleShortVersionString)" "$version"
same "KaltroAU.component's CFBundleVersion" "$(plist CFBundleVersion)" "$version"
same "KaltroAU.component's AudioComponents version" "$(plist version)" "$packed_version"
same "KaltroAU.component's component version" \
  "$(build/native/bin/kaltro-auval "$au" | sed -nE 's/^PASS  open: .*, version (0x[0-9A-F]+)$/\1/p')" \
  "$(printf '0x%08X' "$packed_version")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "version: all checks passed"
