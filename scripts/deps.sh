#!/usr/bin/env bash
# Makes sure the Debian packages Kaltro builds and tests with are installed:
# installs the missing ones when run as root, otherwise names them and stops.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 wine32:i386
  dpf-plugins-vst dpf-source zam-plugins libsndfile1-dev
  lv2-dev liblilv-dev lilv-utils sordi gstreamer1.0-plugins-bad gstreamer1.0-tools
  clang libclang-rt-14-dev
)
# Installed without the packages they recommend: of Ardour, the tests need
# only its VST 3 scanner, not a desktop around it.
bare_packages=(ardour)

is_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=() missing_bare=()
for p in "${packages[@]}"; do is_installed "$p" || missing+=("$p"); done
for p in "${bare_packages[@]}"; do is_installed "$p" || missing_bare+=("$p"); done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Kaltro needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]} ${missing_bare[*]}" >&2
  echo "Run this script as root to install them (sudo bash scripts/deps.sh)." >&2
  exit 1
fi

echo "Installing: ${missing[*]} ${missing_bare[*]}"
# wine32 is an i386 package: the 32-bit Windows build is tested under it.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -qq
if [ ${#missing[@]} -ne 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if [ ${#missing_bare[@]} -ne 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing_bare[@]}" >/dev/null
fi
