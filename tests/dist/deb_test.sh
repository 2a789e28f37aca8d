#!/usr/bin/env bash
# The Debian package: exactly the files the Linux plug-ins make, root's and
# world-readable, dated SOURCE_DATE_EPOCH; its control fields; binaries
# stripped as Debian strips them and no Windows binary; a copyright with
# LICENSE's text and a changelog dpkg reads; lintian without error, each of
# its warnings explained in docs/packaging.md; the same bytes again from a
# fresh copy of the plug-ins. Then, as root on the package's own
# architecture, it is installed and purged again: hosts find each form where
# it lands, each renders the bits the build's own plug-in renders, and
# purging leaves nothing behind.
# Usage: deb_test.sh [DEB PLUGINS]
#   DEB      the package
#   PLUGINS  the Linux plug-ins it was made from
# (none given: the release's two, out/dist/kaltro_VERSION_amd64.deb from
# out/stage/plugins and kaltro_VERSION_arm64.deb from out/stage/linux-aarch64)
set -uo pipefail
self=$(realpath -- "$0")
[ $# -eq 0 ] || set -- "$(realpath -m -- "$1")" "$(realpath -m -- "${2-}")"
cd "$(dirname "$0")/../.."
source scripts/package/common.sh
if [ $# -eq 0 ]; then
  status=0
  bash "$self" "out/dist/kaltro_${KALTRO_VERSION}_amd64.deb" "$KALTRO_STAGE/plugins" || status=1
  bash "$self" "out/dist/kaltro_${KALTRO_VERSION}_arm64.deb" "$KALTRO_STAGE/linux-aarch64" || status=1
  exit $status
fi
deb=$1
plugins=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

if [ ! -f "$deb" ] || [ ! -d "$plugins" ]; then
  echo "FAIL: no $deb or no $plugins: run bash scripts/package.sh first"
  exit 1
fi
arch=${deb##*_}
arch=${arch%.deb}
cpu=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
tmp=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    dpkg --purge kaltro >/dev/null || echo "FAIL: dpkg --purge kaltro failed: remove it by hand"
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Contents: every file and folder with its mode and owner, against the
# files of the forms in PLUGINS put where Debian's plug-in packages put them.
{
  (cd "$plugins" && find Kaltro.lv2 -type f) | sed 's|^|usr/lib/lv2/|'
  (cd "$plugins" && find "Kaltro.vst3/Contents/$cpu-linux" Kaltro.vst3/Contents/Resources -type f) |
    sed 's|^|usr/lib/vst3/|'
  printf '%s\n' usr/lib/vst/Kaltro.so usr/lib/clap/Kaltro.clap \
    usr/share/doc/kaltro/copyright usr/share/doc/kaltro/changelog.gz
} >"$tmp/files"
{
  sed 's|^|-rw-r--r-- root/root ./|' "$tmp/files"
  echo "drwxr-xr-x root/root ./"
  while read -r path; do
    while [ "$path" != "${path%/*}" ]; do
      path=${path%/*}
      echo "drwxr-xr-x root/root ./$path/"
    done
  done <"$tmp/files"
} | LC_ALL=C sort -u >"$tmp/expected"
listing=$(dpkg-deb -c "$deb")
awk '{ print $1, $2, $6 }' <<<"$listing" | LC_ALL=C sort >"$tmp/actual"
if diff -u "$tmp/expected" "$tmp/actual" >"$tmp/diff"; then
  ok "contents: the four forms and the two documents, root/root, 0644 and 0755"
else
  fail "contents differ from the expected (- expected, + in the package):"
  tail -n +3 "$tmp/diff"
fi
release_time=$(TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M')
if TZ=UTC dpkg-deb -c "$deb" | awk -v t="$release_time" '$4 " " $5 != t { bad = 1; print } END { exit bad }' >"$tmp/dates"; then
  ok "every entry dated $release_time (SOURCE_DATE_EPOCH)"
else
  fail "entries not dated $release_time:"
  head -5 "$tmp/dates"
fi

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {  # expect_field NAME PATTERN
  if [[ $(field "$1") =~ $2 ]]; then ok "$1: $(field "$1")"; else fail "$1 is '$(field "$1")', not matching $2"; fi
}
expect_field Package '^kaltro$'
expect_field Version "^${KALTRO_VERSION//./\\.}$"
expect_field Architecture "^$arch$"
expect_field Section '^sound$'
expect_field Priority '^optional$'
expect_field Maintainer '^quillmarsh <[^ @]+@[^ @]+\.[a-z]+>$'
expect_field Depends '(^|, )libc6 \(>= [0-9.]+\)'
# dpkg-gencontrol's measure of the unpacked tree: each file's KiB rounded
# up, one per folder, and one for DEBIAN.
size=$(awk '/^d/ { n++ } /^-/ { n += int(($3 + 1023) / 1024) } END { print n + 1 }' <<<"$listing")
expect_field Installed-Size "^$size$"

# Binaries: stripped as dh_strip strips (no symbol table, debug sections,
# .comment or .note), and none for Windows.
dpkg-deb -x "$deb" "$tmp/root"
stripped=0 elves=0
while IFS= read -r -d '' file; do
  case $(od -An -tx1 -N4 "$file" | tr -d ' ') in
    4d5a*) fail "a Windows binary: ${file#"$tmp/root"}" ;;
    7f454c46)
      elves=$((elves + 1))
      left=$(readelf -SW "$file" | grep -oE ' \.(symtab|strtab|comment|note|debug_[a-z_]+) ' | tr -d ' ' |
        sort -u | paste -sd ' ')
      if [ -z "$left" ]; then stripped=$((stripped + 1)); else fail "${file#"$tmp/root"} not stripped: has $left"; fi
      ;;
  esac
done < <(find "$tmp/root" -type f -print0)
[ "$elves" -eq 4 ] || fail "$elves ELF binaries, not the four plug-ins"
[ "$stripped" -eq 4 ] && ok "the four binaries, stripped"

# The documents: the copyright's ISC text is LICENSE's, and dpkg reads the
# changelog as this version, dated SOURCE_DATE_EPOCH.
doc=$tmp/root/usr/share/doc/kaltro
awk 'text { print } /^Copyright/ { copyright = 1 } copyright && /./ && !/^Copyright/ && !text { text = 1; print }' \
  LICENSE >"$tmp/license"
sed -n '/^License: ISC$/,/^$/p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//; ${/^$/d}' >"$tmp/copyright-license"
if head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
  grep -qx 'Files: \*' "$doc/copyright" && cmp -s "$tmp/license" "$tmp/copyright-license"; then
  ok "copyright: machine-readable, Files: * under ISC with LICENSE's text"
else
  fail "copyright: not the machine-readable format with LICENSE's text under 'License: ISC':"
  diff "$tmp/license" "$tmp/copyright-license" | head -5
fi
zcat "$doc/changelog.gz" >"$tmp/changelog"
parsed="$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>&1) $(dpkg-parsechangelog -l "$tmp/changelog" -S Timestamp 2>&1)"
if [ "$parsed" = "$KALTRO_VERSION $SOURCE_DATE_EPOCH" ]; then
  ok "changelog: version $KALTRO_VERSION, dated SOURCE_DATE_EPOCH"
else
  fail "changelog: dpkg-parsechangelog gives '$parsed', not '$KALTRO_VERSION $SOURCE_DATE_EPOCH'"
fi

# lintian: no error, and every warning explained for the users.
if ! command -v lintian >/dev/null; then
  fail "no lintian (Debian package lintian; scripts/deps.sh test dist installs it)"
else
  lintian --fail-on error "$deb" >"$tmp/lintian" 2>&1
  status=$?
  grep -v 'running with root privileges' "$tmp/lintian" | sed 's/^/  lintian: /'
  [ "$status" -eq 0 ] && ok "lintian: no error" || fail "lintian: errors (exit $status)"
  for tag in $(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' "$tmp/lintian" | sort -u); do
    grep -qF -- "$tag" docs/packaging.md || fail "lintian warning $tag is not explained in docs/packaging.md"
  done
fi

# The same bytes again from a copy of the plug-ins with other dates and
# modes, made under another umask.
cp -R "$plugins" "$tmp/plugins"
find "$tmp/plugins" -exec touch -d '2001-02-03 04:05:06' {} +
chmod -R go-rwx "$tmp/plugins"
if (umask 077 && bash scripts/package/deb.sh "$arch" "$tmp/plugins" "$tmp/again" >"$tmp/again.log" 2>&1) &&
  cmp -s "$deb" "$tmp/again/${deb##*/}"; then
  ok "a second build gives the same bytes"
else
  fail "a second build from a fresh copy of the plug-ins gives other bytes:"
  cat "$tmp/again.log"
fi

# The install test changes the machine's package set: only as root, and
# only for a package this machine runs.
install_test() {
  local render=build/native/bin/kaltro-render demo=build/native/bin/kaltro-demo-signal
  local scanner status path form name
  scanner=$(ls /usr/lib/ardour*/ardour-vst3-scanner 2>/dev/null | head -1)
  if [ ! -x "$render" ] || [ ! -x "$demo" ] || [ -z "$scanner" ] || ! command -v lv2ls >/dev/null; then
    fail "install test: needs $render and $demo (the native build), lv2ls (lilv-utils) and Ardour's VST 3 scanner (ardour)"
    return
  fi
  status=$(dpkg-query -W -f='${db:Status-Status}' kaltro 2>/dev/null)
  if [ -n "$status" ] && [ "$status" != not-installed ]; then
    fail "install test: kaltro is already on this machine (dpkg status '$status'), and this test" \
      "purges what it installs: remove that one first (dpkg --purge kaltro)"
    return
  fi
  while read -r path; do
    if [ -e "/$path" ]; then
      fail "install test: /$path is there already, of no package: dpkg -i would replace it and the purge" \
        "would delete it; remove it first"
      return
    fi
  done <"$tmp/files"

  # What each form renders from the build, before the window in which the
  # package is installed, which stays short: other tests scan /usr/lib/lv2.
  local -A installed_path=([Kaltro.lv2]=/usr/lib/lv2/Kaltro.lv2 [Kaltro.vst3]=/usr/lib/vst3/Kaltro.vst3
    [Kaltro.so]=/usr/lib/vst/Kaltro.so [Kaltro.clap]=/usr/lib/clap/Kaltro.clap)
  # 32-bit integer samples: libsndfile dates a float WAV's PEAK chunk.
  local settings=(--param Freq=0.4 --param Reso=0.85 --bits 32)
  "$demo" "$tmp/demo.wav" >/dev/null
  for form in "${!installed_path[@]}"; do
    "$render" "${settings[@]}" "$plugins/$form" "$tmp/demo.wav" "$tmp/built-$form.wav" >/dev/null 2>&1 ||
      fail "install test: kaltro-render fails on $plugins/$form"
  done

  installed=1
  if dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1; then
    LV2_PATH=/usr/lib/lv2 lv2ls >"$tmp/lv2ls" 2>&1
    HOME=$tmp XDG_CACHE_HOME=$tmp/.cache LD_LIBRARY_PATH=$(dirname "$scanner") \
      "$scanner" -v -f /usr/lib/vst3/Kaltro.vst3 >"$tmp/scanner" 2>&1
    for form in "${!installed_path[@]}"; do
      "$render" "${settings[@]}" "${installed_path[$form]}" "$tmp/demo.wav" "$tmp/installed-$form.wav" \
        >"$tmp/render-$form.log" 2>&1
    done
  else
    fail "dpkg -i $deb:"
    cat "$tmp/dpkg.log"
  fi
  dpkg --purge kaltro >"$tmp/purge.log" 2>&1 || { fail "dpkg --purge kaltro:"; cat "$tmp/purge.log"; }
  installed=0

  grep -qx 'urn:quillmarsh:lv2:kaltro' "$tmp/lv2ls" && ok "installed: lv2ls lists urn:quillmarsh:lv2:kaltro" ||
    { fail "installed: lv2ls does not list urn:quillmarsh:lv2:kaltro:"; cat "$tmp/lv2ls"; }
  grep -q 'Found Plugin: Kaltro$' "$tmp/scanner" && ok "installed: Ardour's VST 3 scanner finds Kaltro in /usr/lib/vst3" ||
    { fail "installed: Ardour's VST 3 scanner does not find Kaltro in /usr/lib/vst3:"; cat "$tmp/scanner"; }
  for form in "${!installed_path[@]}"; do
    name=${installed_path[$form]}
    if cmp -s "$tmp/built-$form.wav" "$tmp/installed-$form.wav"; then
      ok "installed: $name renders the build's bits"
    else
      fail "installed: $name renders other bits than $plugins/$form, or none:"
      cat "$tmp/render-$form.log"
    fi
  done

  local left=()
  while read -r path; do [ -e "/$path" ] && left+=("/$path"); done <"$tmp/files"
  for path in /usr/lib/lv2/Kaltro.lv2 /usr/lib/vst3/Kaltro.vst3 /usr/share/doc/kaltro; do
    [ -e "$path" ] && left+=("$path")
  done
  status=$(dpkg-query -W -f='${db:Status-Status}' kaltro 2>/dev/null)
  if [ ${#left[@]} -eq 0 ] && { [ -z "$status" ] || [ "$status" = not-installed ]; }; then
    ok "purged: no file of it left, dpkg no longer knows it"
  else
    fail "purged, yet left: ${left[*]}${status:+ (dpkg status '$status')}"
  fi
}
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the install test (it installs and purges the package, which needs root)"
elif [ "$arch" != "$(dpkg --print-architecture)" ]; then
  echo "skipped: the install test (a $arch package on a $(dpkg --print-architecture) machine)"
else
  install_test
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of $deb failed"
  exit 1
fi
echo "$deb: all checks passed"
