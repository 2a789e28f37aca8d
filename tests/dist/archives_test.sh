#!/usr/bin/env bash
# The two archives in out/dist: what each holds, under one folder named as
# the archive is; every entry owned by 0/0 with no names, in mode 0755 or
# 0644, dated SOURCE_DATE_EPOCH and in name order; the zip's entries
# without extra fields; and SHA256SUMS agreeing with every file it names.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/package/common.sh
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The entries under each archive's folder, in the order they must come (a
# Linux archive's with ARCH for its processor).
linux_entries="/
/CHANGELOG.md
/Kaltro.clap
/Kaltro.lv2/
/Kaltro.lv2/kaltro.so
/Kaltro.lv2/kaltro.ttl
/Kaltro.lv2/manifest.ttl
/Kaltro.so
/Kaltro.vst3/
/Kaltro.vst3/Contents/
/Kaltro.vst3/Contents/Resources/
/Kaltro.vst3/Contents/Resources/moduleinfo.json
/Kaltro.vst3/Contents/ARCH-linux/
/Kaltro.vst3/Contents/ARCH-linux/Kaltro.so
/LICENSE
/README.md"
windows_entries="/
/CHANGELOG.md
/Kaltro.vst3/
/Kaltro.vst3/Contents/
/Kaltro.vst3/Contents/Resources/
/Kaltro.vst3/Contents/Resources/moduleinfo.json
/Kaltro.vst3/Contents/x86-win/
/Kaltro.vst3/Contents/x86-win/Kaltro.vst3
/Kaltro.vst3/Contents/x86_64-win/
/Kaltro.vst3/Contents/x86_64-win/Kaltro.vst3
/Kaltro32.clap
/Kaltro32.dll
/Kaltro64.clap
/Kaltro64.dll
/LICENSE
/README.md"

# check_entries ARCHIVE EXPECTED DATE LISTING: ARCHIVE's entries, listed as
# "MODE OWNER DAY TIME NAME" a line (OWNER - where the archive keeps none;
# DAY and TIME in UTC), are EXPECTED under its folder, each dated DATE.
check_entries() {
  local archive=$1 expected=$2 date=$3 listing=$4 top=${1%.tar.gz}
  top=${top%.zip}
  local names
  names=$(awk '{ print $NF }' <<<"$listing" | sed "s|^$top||")
  [ "$names" = "$expected" ] ||
    fail "$archive: entries other than expected (-), or not all under $top/:
$(diff <(echo "$expected") <(echo "$names"))"
  local mode owner day time name
  while read -r mode owner day time name; do
    case $mode in
      d*) [ "$mode" = drwxr-xr-x ] || fail "$archive: $name has mode $mode, not drwxr-xr-x" ;;
      *) [ "$mode" = -rw-r--r-- ] || fail "$archive: $name has mode $mode, not -rw-r--r--" ;;
    esac
    [[ $owner = - || $owner = 0/0 ]] || fail "$archive: $name is owned by $owner, not 0/0"
    [ "$day $time" = "$date" ] || fail "$archive: $name is dated $day $time, not $date (SOURCE_DATE_EPOCH)"
  done <<<"$listing"
}

cd out/dist || exit 1
zipfile=Kaltro-$KALTRO_VERSION-windows.zip

# tar shows an owner by its numbers only when the entry holds no names.
for arch in x86_64 aarch64; do
  tarball=Kaltro-$KALTRO_VERSION-linux-$arch.tar.gz
  listing=$(TZ=UTC tar -tvzf "$tarball" --full-time | awk '{ print $1, $2, $4, $5, $6 }') || fail "$tarball: unreadable"
  check_entries "$tarball" "${linux_entries//ARCH/$arch}" "$(TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%F %T')" "$listing"
done

# zip keeps a time in even seconds, rounding up.
listing=$(zipinfo -T "$zipfile" | awk '$1 ~ /^[-d]/ && NF == 8 {
  d = $7; print $1, "-", substr(d, 1, 4) "-" substr(d, 5, 2) "-" substr(d, 7, 2),
    substr(d, 10, 2) ":" substr(d, 12, 2) ":" substr(d, 14, 2), $8 }') || fail "$zipfile: unreadable"
check_entries "$zipfile" "$windows_entries" \
  "$(TZ=UTC date -d "@$(((SOURCE_DATE_EPOCH + 1) / 2 * 2))" '+%F %T')" "$listing"
with_extra=$(zipinfo -v "$zipfile" | grep 'length of extra field:' | grep -cv ':  *0 bytes$')
[ "$with_extra" -eq 0 ] || fail "$zipfile: $with_extra entries have extra fields (owners, more times)"

# Every file beside SHA256SUMS is named in it, and its sum is right.
sha256sum --strict --quiet -c SHA256SUMS || fail "sha256sum -c SHA256SUMS"
listed=$(awk '{ print $2 }' SHA256SUMS)
present=$(find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
[ "$listed" = "$present" ] || fail "SHA256SUMS names (-) other files than out/dist holds (+):
$(diff <(echo "$listed") <(echo "$present"))"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "archives: all checks passed"
