#!/usr/bin/env bash
# Two builds of the same sources give the same release files, byte for
# byte, wherever they are built: the plug-ins are built again, as
# scripts/build.sh builds them, from a copy of this tree's sources in a
# folder elsewhere, packaged there with the same SOURCE_DATE_EPOCH, and each
# file of that out/dist is compared with this tree's, which
# scripts/package.sh made from this tree's builds.
#
# The copy holds the working tree's files as they are, committed or not:
# the files git tracks and those it would track (new ones, not ignored), so
# that both builds are of the same sources.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/package/common.sh  # the SOURCE_DATE_EPOCH package.sh used
jobs=$(nproc)

if [ ! -f out/dist/SHA256SUMS ]; then
  echo "FAIL: no release files in out/dist: run bash scripts/package.sh first"
  exit 1
fi

copy=$(mktemp -d "${TMPDIR:-/tmp}/kaltro-reproducible.XXXXXX")
trap 'rm -rf -- "$copy"' EXIT
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$copy/" || { echo "FAIL: the sources cannot be copied"; exit 1; }
# The Windows builds' wine prefix, where this tree has one: making one is slow.
if [ -e build/wine-prefix/.ready ]; then
  mkdir -p "$copy/build"
  ln -s "$PWD/build/wine-prefix" "$copy/build/wine-prefix"
fi

# What the release holds of each build: the plug-ins alone (stage_plugins),
# so no tools, tests or benchmarks. The four configure at once, which is
# mostly waiting; then each build has all the cores in turn.
echo "Building the plug-ins again in $copy"
cd "$copy"
for preset in native win64 win32 arm64; do
  cmake --preset "$preset" -DKALTRO_BUILD_TOOLS=OFF -DKALTRO_BUILD_TESTS=OFF -DKALTRO_BUILD_BENCH=OFF \
    >"build-$preset.log" 2>&1 &
done
built=1
for preset in native win64 win32 arm64; do
  wait -n || built=0
done
for preset in native win64 win32 arm64; do
  [ "$built" -eq 1 ] && cmake --build --preset "$preset" -j "$jobs" >>"build-$preset.log" 2>&1 || built=0
done
if [ "$built" -eq 0 ] || ! bash scripts/package.sh >package.log 2>&1; then
  echo "FAIL: the second build or its packaging failed; the end of its logs:"
  tail -n 15 build-*.log package.log
  exit 1
fi
cd "$OLDPWD"

# differing_members NAME: the files in the release file NAME that differ from
# those in the second build's NAME.
differing_members() {
  local name=$1 a=$copy/unpacked/ours b=$copy/unpacked/theirs
  rm -rf "$a" "$b"
  mkdir -p "$a" "$b"
  case $name in
    *.tar.gz) tar -xzf "out/dist/$name" -C "$a" && tar -xzf "$copy/out/dist/$name" -C "$b" ;;
    *.zip) unzip -q "out/dist/$name" -d "$a" && unzip -q "$copy/out/dist/$name" -d "$b" ;;
    *.deb) dpkg-deb -x "out/dist/$name" "$a" && dpkg-deb -x "$copy/out/dist/$name" "$b" ;;
    *) return ;;
  esac
  diff -rq "$a" "$b" | sed -E "s|^Files $a/(.*) and .*|    \1|; s|^Only in $a/?(.*): |    only in this tree's: \1/|;
    s|^Only in $b/?(.*): |    only in the second build's: \1/|"
}

ours=$(cd out/dist && find . -type f -printf '%P\n' | LC_ALL=C sort)
theirs=$(cd "$copy/out/dist" && find . -type f -printf '%P\n' | LC_ALL=C sort)
failures=0
while read -r name; do
  if [ ! -f "$copy/out/dist/$name" ]; then
    echo "FAIL: $name: not made by the second build"
  elif [ ! -f "out/dist/$name" ]; then
    echo "FAIL: $name: made by the second build only"
  elif ! cmp -s "out/dist/$name" "$copy/out/dist/$name"; then
    echo "FAIL: $name differs between the two builds"
    differing_members "$name"
  else
    echo "ok: $name"
    continue
  fi
  failures=$((failures + 1))
done < <(printf '%s\n%s\n' "$ours" "$theirs" | LC_ALL=C sort -u)

if [ "$failures" -ne 0 ]; then
  echo "$failures release file(s) not reproduced"
  exit 1
fi
echo "reproducible: all release files are the same in both builds"
