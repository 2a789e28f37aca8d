#!/usr/bin/env bash
# Makes the release files in out/dist from the plug-ins the native, win64,
# win32 and arm64 builds made (scripts/build.sh builds them, then runs
# this): the Debian packages for amd64 and arm64, the Windows installer, the
# Linux archives for x86-64 and aarch64 and the Windows one, and SHA256SUMS
# over them all. Two runs on one commit give the same bytes: every date in
# them is SOURCE_DATE_EPOCH, the last commit's time unless set.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/package/common.sh

stage_plugins
rm -rf out/dist
mkdir -p out/dist
bash scripts/package/deb.sh
bash scripts/package/windows_installer.sh
bash scripts/package/archives.sh
(cd out/dist && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
  xargs -r sha256sum >SHA256SUMS)
echo "Release files in out/dist:"
ls -1 out/dist | sed 's/^/  /'
