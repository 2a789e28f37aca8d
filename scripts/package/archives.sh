#!/usr/bin/env bash
# The release's archives, from the plug-ins in out/stage: the Linux
# plug-ins as Kaltro-VERSION-linux-x86_64.tar.gz and
# Kaltro-VERSION-linux-aarch64.tar.gz, the Windows ones as
# Kaltro-VERSION-windows.zip, each with README.md, LICENSE and CHANGELOG.md
# and unpacking into one folder named as the archive is. Their bytes depend
# on the files alone: owners 0/0 with no names, modes 0644 and 0755, every
# time SOURCE_DATE_EPOCH, entries sorted by name.
set -euo pipefail
source scripts/package/common.sh

# Every archive's folder is laid out here before it is packed.
layout=$KALTRO_STAGE/archives
docs=(README.md LICENSE CHANGELOG.md)

# new_folder NAME: an empty $layout/NAME holding the documents.
new_folder() {
  rm -rf "${layout:?}/$1"
  mkdir -p "$layout/$1"
  cp "${docs[@]}" "$layout/$1/"
}

# copy_vst3 FROM TO ARCH...: the VST 3 bundle FROM with only the binaries of
# the architectures named (x86_64-linux, x86-win, ...) and its Resources.
copy_vst3() {
  local from=$1 to=$2 arch
  shift 2
  mkdir -p "$to/Contents"
  for arch in "$@" Resources; do
    if [ ! -d "$from/Contents/$arch" ]; then
      echo "archives.sh: $from has no Contents/$arch" >&2
      exit 1
    fi
    cp -R "$from/Contents/$arch" "$to/Contents/"
  done
}

# settle_folder FOLDER: the modes and times every entry gets. The Linux
# plug-ins are 0644 too: hosts load them with dlopen, which needs no execute
# bit, and Debian's rule for shared libraries is the same.
settle_folder() {
  local folder=$1
  find "$folder" -type d -exec chmod 0755 {} +
  find "$folder" -type f -exec chmod 0644 {} +
  find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# linux_archive PLUGINS ARCH: Kaltro-VERSION-linux-ARCH.tar.gz from the
# plug-ins a Linux build for ARCH (x86_64, aarch64) staged in PLUGINS.
linux_archive() {
  local plugins=$1 arch=$2
  local name=Kaltro-$KALTRO_VERSION-linux-$arch
  new_folder "$name"
  cp -R "$plugins/Kaltro.so" "$plugins/Kaltro.clap" "$plugins/Kaltro.lv2" "$layout/$name/"
  copy_vst3 "$plugins/Kaltro.vst3" "$layout/$name/Kaltro.vst3" "$arch-linux"
  settle_folder "$layout/$name"
  tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" -C "$layout" "$name" | gzip -9n >"out/dist/$name.tar.gz"
}

# windows_archive PLUGINS: Kaltro-VERSION-windows.zip from the plug-ins the
# two Windows builds staged in PLUGINS. The documents keep their line ends:
# every Windows editor of today reads them as they are, and they stay the
# same bytes as in the Linux archive and the source tree.
windows_archive() {
  local plugins=$1
  local name=Kaltro-$KALTRO_VERSION-windows
  new_folder "$name"
  cp "$plugins"/Kaltro{64,32}.{dll,clap} "$layout/$name/"
  copy_vst3 "$plugins/Kaltro.vst3" "$layout/$name/Kaltro.vst3" x86_64-win x86-win
  settle_folder "$layout/$name"
  local archive=$PWD/out/dist/$name.zip
  rm -f "$archive"
  # zip writes local times, hence UTC; -X leaves out the extra fields that
  # would carry the owner and more time stamps.
  (cd "$layout" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$archive")
}

linux_archive "$KALTRO_STAGE/plugins" x86_64
linux_archive "$KALTRO_STAGE/linux-aarch64" aarch64
windows_archive "$KALTRO_STAGE/plugins"
