#!/usr/bin/env bash
# The Debian package of the Linux plug-ins, kaltro_VERSION_ARCH.deb: each
# form in the folder Debian's own plug-in packages use, stripped as dh_strip
# strips, with the copyright and changelog Debian asks for, Depends worked
# out by dpkg-shlibdeps and the other control fields by dpkg-gencontrol.
# No root needed: dpkg-deb gives every file to root. Every date in it is
# SOURCE_DATE_EPOCH, so two runs give the same bytes.
# Usage: deb.sh                      the release's packages, into out/dist
#        deb.sh ARCH PLUGINS OUTDIR  one package, for Debian architecture
#                                    ARCH from the Linux plug-ins in PLUGINS
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/package/common.sh

templates=scripts/package/deb

# The folder of a VST 3 bundle that holds the Linux binary for ARCH.
vst3_binary_folder() {
  case $1 in
    amd64) echo x86_64-linux ;;
    arm64) echo aarch64-linux ;;
    *) echo "deb.sh: no VST 3 folder known for Debian architecture '$1'" >&2; return 1 ;;
  esac
}

# The package's file tree in ROOT from the Linux plug-ins in PLUGINS, as
# stage_plugins lays them out; the Windows binaries stay out.
lay_out_plugins() {
  local plugins=$1 root=$2 vst3_folder=$3 bundle=Kaltro.vst3/Contents
  mkdir -p "$root/usr/lib/lv2" "$root/usr/lib/vst3/$bundle" "$root/usr/lib/vst" "$root/usr/lib/clap"
  cp -R "$plugins/Kaltro.lv2" "$root/usr/lib/lv2/"
  cp -R "$plugins/$bundle/$vst3_folder" "$plugins/$bundle/Resources" "$root/usr/lib/vst3/$bundle/"
  cp "$plugins/Kaltro.so" "$root/usr/lib/vst/"
  cp "$plugins/Kaltro.clap" "$root/usr/lib/clap/"
}

# /usr/share/doc/kaltro in ROOT: the machine-readable copyright, with
# LICENSE's text past its copyright line, and the changelog made from
# CHANGELOG.md, left uncompressed in CHANGELOG too for dpkg-gencontrol.
lay_out_docs() {
  local root=$1 maintainer=$2 changelog=$3 doc=$1/usr/share/doc/kaltro
  mkdir -p "$doc"
  {
    cat "$templates/copyright"
    awk 'text { print ($0 == "" ? " ." : " " $0) }
         /^Copyright/ { copyright = 1 }
         copyright && /./ && !/^Copyright/ && !text { text = 1; print " " $0 }' LICENSE
  } >"$doc/copyright"
  awk -v version="$KALTRO_VERSION" -v maintainer="$maintainer" \
    -v date="$(date -u -R -d "@$SOURCE_DATE_EPOCH")" \
    -f "$templates/changelog.awk" CHANGELOG.md >"$changelog"
  gzip -9n <"$changelog" >"$doc/changelog.gz"
}

# make_deb ARCH PLUGINS OUTDIR: OUTDIR/kaltro_VERSION_ARCH.deb for Debian
# architecture ARCH from the Linux plug-ins built for it, in PLUGINS.
make_deb() {
  local arch=$1 plugins=$2 outdir=$3
  local vst3_folder triplet root maintainer binaries=() file
  vst3_folder=$(vst3_binary_folder "$arch")
  triplet=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  root=$work/debian/kaltro
  mkdir -p "$root" "$outdir"
  cp "$templates/control" "$work/debian/control"
  maintainer=$(sed -n 's/^Maintainer: //p' "$templates/control")

  lay_out_plugins "$plugins" "$root" "$vst3_folder"
  lay_out_docs "$root" "$maintainer" "$work/debian/changelog"

  while IFS= read -r -d '' file; do
    [ "$(od -An -tx1 -N4 "$file" | tr -d ' ')" = 7f454c46 ] && binaries+=("$file")
  done < <(find "$root" -type f -print0 | LC_ALL=C sort -z)
  "$triplet-strip" --strip-unneeded --remove-section=.comment --remove-section=.note "${binaries[@]}"

  find "$root" -type d -exec chmod 0755 {} +
  find "$root" -type f -exec chmod 0644 {} +
  # The control fields, as a source package's build makes them: both tools
  # know the package's tree by its DEBIAN folder, and dpkg-gencontrol
  # measures Installed-Size before DEBIAN/md5sums exists, as dh_gencontrol
  # runs before dh_md5sums.
  mkdir -m 0755 "$root/DEBIAN"
  (
    cd "$work"
    export DEB_HOST_ARCH=$arch
    dpkg-shlibdeps -Tdebian/substvars "${binaries[@]#"$work/"}"
    dpkg-gencontrol -pkaltro -Pdebian/kaltro -fdebian/files -Tdebian/substvars
  )
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z |
    xargs -0 md5sum) >"$root/DEBIAN/md5sums"
  chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
  find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

  # One compressor thread on every machine: xz's threaded mode lays out its
  # output otherwise than its single-threaded one, and a one-core machine
  # would take that one.
  dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" \
    "$outdir/kaltro_${KALTRO_VERSION}_$arch.deb" >/dev/null
  rm -rf "$work"
  trap - EXIT
}

case $# in
  0)
    make_deb amd64 "$KALTRO_STAGE/plugins" out/dist
    make_deb arm64 "$KALTRO_STAGE/linux-aarch64" out/dist
    ;;
  3) make_deb "$@" ;;
  *) echo "usage: deb.sh [ARCH PLUGINS OUTDIR]" >&2; exit 2 ;;
esac
