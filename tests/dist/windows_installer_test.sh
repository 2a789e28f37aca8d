#!/usr/bin/env bash
# The Windows installer under wine, in a fresh 64-bit and a fresh 32-bit
# prefix: a silent install puts each plug-in where hosts of its word size
# look, with the bytes of the build, and no plug-in's bytes anywhere else;
# the uninstall entry, in Windows' own registry view, says what Windows
# shows; its quiet uninstall command leaves nothing of Kaltro, but what a
# user put beside the plug-ins. The VST 2 folders follow VSTPluginsPath (as
# hosts of each word size read it) and /D=, and an upgrade keeps them.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/package/common.sh
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

setup=$PWD/out/dist/Kaltro-$KALTRO_VERSION-windows-setup.exe
plugins=$PWD/$KALTRO_STAGE/plugins
[ -f "$setup" ] || { echo "FAIL: no $setup: run bash scripts/package.sh"; exit 1; }

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer
unset DISPLAY
work=$(mktemp -d)
trap 'for p in "$work"/win*; do WINEPREFIX=$p wineserver -k 2>/dev/null; done; rm -rf "$work"' EXIT

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kaltro'

# Both prefixes are made at once: making one is most of this test's time.
make_prefix() {  # make_prefix win64|win32
  WINEPREFIX=$work/$1 WINEARCH=$1 wine wineboot -i >/dev/null 2>&1
  WINEPREFIX=$work/$1 wineserver -w
}
make_prefix win64 & prefix_jobs[64]=$!
make_prefix win32 & prefix_jobs[32]=$!

# Made again, later, from fresh copies of the files: the same bytes, with
# SOURCE_DATE_EPOCH as the PE timestamp (the uninstaller's too, checked
# below once installed).
pe_timestamp() {  # pe_timestamp FILE
  od -An -tu4 -j$(($(od -An -tu4 -j60 -N4 "$1") + 8)) -N4 "$1" | tr -d ' '
}
cp "$setup" "$work/first-setup.exe"
if ! bash scripts/package/windows_installer.sh >"$work/remake.log" 2>&1; then
  fail "making the installer again:"; cat "$work/remake.log"
elif ! cmp "$work/first-setup.exe" "$setup"; then
  fail "the installer made again differs"
elif [ "$(pe_timestamp "$setup")" != "$SOURCE_DATE_EPOCH" ]; then
  fail "the installer's PE timestamp is $(pe_timestamp "$setup"), not SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
else
  ok "the installer made again is the same, dated SOURCE_DATE_EPOCH"
fi

win() { WINEPREFIX=$prefix wine "$@" 2>/dev/null | tr -d '\r'; }
unix_path() { local p=${1#C:\\}; echo "$prefix/drive_c/${p//\\//}"; }

# What a user (or a host) put there before: it stays through every
# install and uninstall, and so do the folders that hold it.
put_beside() {  # put_beside WINDOWS_PATH...
  local path
  for path; do
    mkdir -p "$(dirname "$(unix_path "$path")")"
    echo "not Kaltro's" >"$(unix_path "$path")"
  done
}

listing() {  # every path Kaltro may touch (the Windows folder and the users' aside)
  (cd "$prefix/drive_c" && find . \( -path ./windows -o -path ./users \) -prune -o -print | LC_ALL=C sort)
}

# Where each staged file lands: "STAGED|WINDOWS_PATH" lines, for Windows of
# the word size $arch, with the given VST 2 folders.
layout() {  # layout VST2_FOLDER_64 VST2_FOLDER_32
  local pf64='C:\Program Files' pf32='C:\Program Files (x86)'
  if [ "$arch" = win64 ]; then
    word_size_layout 64 x86_64-win "$pf64" "$1"
  else
    pf32=$pf64
  fi
  word_size_layout 32 x86-win "$pf32" "$2"
}
# One word size's lines: its VST 3 binary and the bundle's resources, its
# CLAP file, its VST 2 DLL, under the Program Files folder PF.
word_size_layout() {  # word_size_layout BITS BUNDLE_FOLDER PF VST2_FOLDER
  local bits=$1 folder=$2 pf=$3 vst2=$4 resource
  local bundle="$pf\\Common Files\\VST3\\Kaltro.vst3\\Contents"
  echo "Kaltro.vst3/Contents/$folder/Kaltro.vst3|$bundle\\$folder\\Kaltro.vst3"
  for resource in "$plugins"/Kaltro.vst3/Contents/Resources/*; do
    resource=${resource##*/}
    echo "Kaltro.vst3/Contents/Resources/$resource|$bundle\\Resources\\$resource"
  done
  echo "Kaltro$bits.clap|$pf\\Common Files\\CLAP\\Kaltro.clap"
  echo "Kaltro$bits.dll|$vst2\\Kaltro$bits.dll"
}
uninstaller='C:\Program Files\Kaltro\uninstall.exe'

# Each staged file's bytes lie at the paths the layout gives it and nowhere
# else in the prefix: no binary of the other word size, nor the bundle's
# Linux one, in any folder at all.
check_files() {  # check_files NAME LAYOUT
  local name=$1 layout=$2 staged expected found size path bad=0
  local all_files
  all_files=$(cd "$prefix/drive_c" && find . -type f -printf '%s %P\n')
  while read -r staged; do
    expected=$(awk -F'|' -v staged="$staged" '$1 == staged { print $2 }' <<<"$layout" | while read -r path; do unix_path "$path"; done | LC_ALL=C sort)
    size=$(stat -c %s "$plugins/$staged")
    found=$(grep "^$size " <<<"$all_files" | cut -d' ' -f2- | while read -r path; do
      cmp -s "$plugins/$staged" "$prefix/drive_c/$path" && echo "$prefix/drive_c/$path"
    done | LC_ALL=C sort)
    if [ "$found" != "$expected" ]; then
      fail "$name: $staged's bytes are at:"; echo "${found:-  nowhere}" | sed "s|^$prefix/||"
      echo "  instead of:"; echo "${expected:-  nowhere}" | sed "s|^$prefix/||"
      bad=1
    fi
  done < <(cd "$plugins" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  [ $bad = 1 ] || ok "$name: every plug-in file where it belongs, as built, and nowhere else"
}

# Nothing but the layout and the uninstaller is new since $before.
check_nothing_else() {  # check_nothing_else NAME LAYOUT
  local expected new
  expected=$( { cut -d'|' -f2 <<<"$2"; echo "$uninstaller"; } | while read -r path; do
    path=$(unix_path "$path"); echo "./${path#"$prefix/drive_c/"}"; done | LC_ALL=C sort)
  new=$(LC_ALL=C comm -13 <(echo "$before") <(listing) | while read -r path; do
    [ -d "$prefix/drive_c/$path" ] || echo "$path"; done)
  if [ "$new" = "$expected" ]; then ok "$1: no other file"; else
    fail "$1: new files other than expected:"; diff <(echo "$expected") <(echo "$new"); fi
}

registry() {  # registry VIEW: the uninstall entry's values, "NAME=DATA" lines
  win reg query "$uninstall_key" /reg:"$1" | sed -n 's/^    \([^ ]*\)    REG_[A-Z_]*    \(.*\)$/\1=\2/p' | LC_ALL=C sort
}

# The entry in Windows' own view, none in the other; EstimatedSize in
# kilobytes as makensis counts them, each file rounded up.
check_entry() {  # check_entry NAME LAYOUT
  local view=64 other=32 kilobytes=0 staged expected values
  [ "$arch" = win64 ] || { view=32 other=64; }
  while IFS='|' read -r staged _; do
    kilobytes=$((kilobytes + ($(stat -c %s "$plugins/$staged") + 1023) / 1024))
  done <<<"$2"
  expected=$(LC_ALL=C sort <<EOF
DisplayName=Kaltro
DisplayVersion=$KALTRO_VERSION
Publisher=quillmarsh
UninstallString="$uninstaller"
QuietUninstallString="$uninstaller" /S
InstallLocation=${uninstaller%\\*}
DisplayIcon=$uninstaller
NoModify=0x1
NoRepair=0x1
EstimatedSize=$(printf '0x%x' "$kilobytes")
EOF
  )
  values=$(registry "$view" | grep -v '^Kaltro')
  if [ "$values" = "$expected" ]; then ok "$1: the uninstall entry"; else
    fail "$1: the uninstall entry (view $view):"; diff <(echo "$expected") <(echo "$values"); fi
  if [ "$arch" = win64 ] && [ -n "$(registry "$other")" ]; then
    fail "$1: an uninstall entry in the $other-bit registry view too"
  fi
}

# Runs the quiet uninstall command as the entry gives it. The uninstaller
# starts a copy of itself from the temporary folder and returns at once:
# wineserver -w waits until that copy is done too.
uninstall() {  # uninstall NAME
  local view=64 quiet
  [ "$arch" = win64 ] || view=32
  quiet=$(registry $view | sed -n 's/^QuietUninstallString=//p')
  if ! [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]]; then fail "$1: QuietUninstallString is '$quiet'"; return; fi
  win "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} >/dev/null
  WINEPREFIX=$prefix wineserver -w
  if [ "$(listing)" = "$before" ] && [ -z "$(registry 64)$(registry 32)" ]; then
    ok "$1: uninstalled, nothing left but what was there before"
  else
    fail "$1: after uninstalling:"; diff <(echo "$before") <(listing)
    registry 64; registry 32
  fi
}

# One case per row: the VSTPluginsPath values set before installing (in the
# 64-bit and the 32-bit registry view; none when empty), the installs run
# one after the other (their arguments, split by ";"), and the VST 2
# folders expected after the last. Each case ends uninstalled.
run_case() {  # run_case NAME VST_PATH_64 VST_PATH_32 RUNS VST2_FOLDER_64 VST2_FOLDER_32
  local name="$arch $1" runs args layout status
  [ -z "$2" ] || win reg add 'HKLM\Software\VST' /v VSTPluginsPath /d "$2" /reg:64 /f >/dev/null
  [ -z "$3" ] || win reg add 'HKLM\Software\VST' /v VSTPluginsPath /d "$3" /reg:32 /f >/dev/null
  IFS=';' read -ra runs <<<"$4"
  for args in "${runs[@]}"; do
    win "$setup" $args >/dev/null
    status=$?
    [ "$status" = 0 ] || fail "$name: setup $args exited $status"
  done
  [ "$(pe_timestamp "$(unix_path "$uninstaller")")" = "$SOURCE_DATE_EPOCH" ] ||
    fail "$name: the uninstaller's PE timestamp is not SOURCE_DATE_EPOCH"
  layout=$(layout "$5" "$6")
  check_files "$name" "$layout"
  check_nothing_else "$name" "$layout"
  check_entry "$name" "$layout"
  uninstall "$name"
  [ -z "$2$3" ] || { win reg delete 'HKLM\Software\VST' /reg:64 /f; win reg delete 'HKLM\Software\VST' /reg:32 /f; } >/dev/null
}

pf='C:\Program Files' pf86='C:\Program Files (x86)'
cases_win64=(
  "default folders|||/S|$pf\\VSTPlugins|$pf86\\VSTPlugins"
  "folders from VSTPluginsPath|$pf\\Hosts\\VST|$pf86\\Hosts\\VST|/S|$pf\\Hosts\\VST|$pf86\\Hosts\\VST"
  "/D= and upgrades keeping it|||/S;/S /D=C:\\VST64;/S|C:\\VST64|$pf86\\VSTPlugins"
)
cases_win32=(
  "default folders|||/S||$pf\\VSTPlugins"
  "/D=|||/S /D=C:\\VST32||C:\\VST32"
)
beside_win64=("$pf\\Common Files\\VST3\\Other.vst3" "$pf86\\Common Files\\CLAP\\Other.clap"
  "$pf86\\Common Files\\VST3\\Kaltro.vst3\\Contents\\Resources\\notes.txt"
  "$pf\\Hosts\\VST\\Other.dll" "$pf86\\Hosts\\VST\\Other.dll")
beside_win32=("$pf\\Common Files\\CLAP\\Other.clap" "$pf\\Common Files\\VST3\\Kaltro.vst3\\Contents\\notes.txt")

for arch in win64 win32; do
  prefix=$work/$arch
  if ! wait "${prefix_jobs[${arch#win}]}"; then fail "$arch: wineboot failed"; continue; fi
  declare -n cases=cases_$arch beside=beside_$arch
  put_beside "${beside[@]}"
  before=$(listing)
  for row in "${cases[@]}"; do
    IFS='|' read -r case_name vst_path_64 vst_path_32 runs folder_64 folder_32 <<<"$row"
    run_case "$case_name" "$vst_path_64" "$vst_path_32" "$runs" "$folder_64" "$folder_32"
  done
  unset -n cases beside
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
done

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
