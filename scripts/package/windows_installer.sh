#!/usr/bin/env bash
# Makes the Windows installer, out/dist/Kaltro-VERSION-windows-setup.exe,
# from the Windows plug-ins in out/stage/plugins: makensis builds it from
# scripts/package/windows/kaltro.nsi and a payload.nsh made here beside a
# copy of the files it packs.
#
# makensis stores each packed file's time and keeps its own build's time as
# the program's PE timestamp; it reads no SOURCE_DATE_EPOCH. So the copy is
# dated SOURCE_DATE_EPOCH (the installed files carry that date) and the
# timestamp is set to it afterwards (the installer's integrity check covers
# only the data after the program's headers).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/package/common.sh

plugins=$KALTRO_STAGE/plugins
work=$KALTRO_STAGE/windows-installer
files=$work/files
setup=out/dist/Kaltro-$KALTRO_VERSION-windows-setup.exe
resources=Kaltro.vst3/Contents/Resources

die() { echo "windows_installer.sh: $*" >&2; exit 1; }
command -v makensis >/dev/null || die "makensis is missing: run bash scripts/deps.sh build dist"

# The Windows binaries and the bundle's resources; its Linux binary stays out.
rm -rf "$work"
for file in Kaltro64.dll Kaltro32.dll Kaltro64.clap Kaltro32.clap \
    Kaltro.vst3/Contents/x86_64-win/Kaltro.vst3 Kaltro.vst3/Contents/x86-win/Kaltro.vst3; do
  [ -f "$plugins/$file" ] || die "$plugins/$file is missing"
  mkdir -p "$files/$(dirname "$file")"
  cp "$plugins/$file" "$files/$file"
done
mkdir -p "$files/$resources"
resource_names=()
for path in "$plugins/$resources"/*; do
  name=$(basename "$path")
  [ -f "$path" ] && [[ $name =~ ^[A-Za-z0-9._-]+$ ]] ||
    die "$path: the installer packs plain files with plain names from $resources"
  cp "$path" "$files/$resources/"
  resource_names+=("$name")
done
[ ${#resource_names[@]} -gt 0 ] || die "$plugins/$resources is empty"

# The licence page shows the licence as a Windows text file.
sed 's/$/\r/' LICENSE >"$work/LICENSE.txt"

# Kilobytes as makensis counts them: each file rounded up.
kilobytes() {
  local total=0 size
  for size in $(stat -c %s "$@"); do total=$((total + (size + 1023) / 1024)); done
  echo "$total"
}
resource_paths=("${resource_names[@]/#/$files/$resources/}")

{
  echo "; Made by scripts/package/windows_installer.sh from the staged plug-ins."
  echo "!define KALTRO_FILES \"$PWD/$files\""
  echo "; What the 32-bit parts alone take, for 32-bit Windows."
  echo "!define KALTRO_KB_VST3_X86 $(kilobytes "$files/Kaltro.vst3/Contents/x86-win/Kaltro.vst3" "${resource_paths[@]}")"
  echo "!define KALTRO_KB_CLAP_X86 $(kilobytes "$files/Kaltro32.clap")"
  echo "; The files in the bundle's Resources folder, put in the current out path"
  echo "; and deleted from FOLDER."
  echo "!macro KaltroVst3ResourceFiles"
  for name in "${resource_names[@]}"; do echo "  File \"\${KALTRO_FILES}\\${resources//\//\\}\\$name\""; done
  echo "!macroend"
  echo "!macro KaltroDeleteVst3ResourceFiles FOLDER"
  for name in "${resource_names[@]}"; do echo "  Delete \"\${FOLDER}\\$name\""; done
  echo "!macroend"
} >"$work/payload.nsh"

find "$work" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

mkdir -p out/dist
makensis -V2 -WX -INPUTCHARSET UTF8 \
  "-DKALTRO_VERSION=$KALTRO_VERSION" \
  "-DKALTRO_PAYLOAD=$PWD/$work/payload.nsh" \
  "-DKALTRO_LICENSE=$PWD/$work/LICENSE.txt" \
  "-DKALTRO_OUTFILE=$PWD/$setup" \
  scripts/package/windows/kaltro.nsi

# The PE timestamp: 4 bytes, little-endian, 8 bytes into the PE header,
# which starts where the 4 bytes at 0x3c point. The uninstaller the
# installer writes copies these headers, timestamp and all.
pe_header=$(od -An -tu4 -j60 -N4 "$setup" | tr -d ' ')
[ "$(od -An -c -j"$pe_header" -N2 "$setup" | tr -d ' ')" = PE ] || die "$setup: no PE header at $pe_header"
((SOURCE_DATE_EPOCH >= 0 && SOURCE_DATE_EPOCH < 1 << 32)) || die "SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH does not fit a PE timestamp"
printf "$(printf '\\x%02x' $((SOURCE_DATE_EPOCH & 255)) $((SOURCE_DATE_EPOCH >> 8 & 255)) \
  $((SOURCE_DATE_EPOCH >> 16 & 255)) $((SOURCE_DATE_EPOCH >> 24 & 255)))" |
  dd of="$setup" bs=1 seek=$((pe_header + 8)) conv=notrunc status=none
