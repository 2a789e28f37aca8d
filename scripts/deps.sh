#!/usr/bin/env bash
# Makes sure the Debian packages Kaltro builds and tests with are installed:
# installs the missing ones when run as root, otherwise names them and stops.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: bash scripts/deps.sh [build | test] [PRESET...]

Installs the Debian packages Kaltro needs, when run as root; run as another
user, it names the missing ones and stops.

  build [PRESET...]  what building those presets' plug-ins and tools needs
                     (none given: native win64 win32 arm64 dist, what
                     scripts/build.sh builds and packages)
  test [PRESET...]   what building them and running their tests needs
                     (none given: all presets, what scripts/test.sh runs)
  (nothing)          everything: every preset, built and tested

The presets: native sanitize tsan win64 win32 fuzz arm64, and dist (the
release files scripts/package.sh makes from the native and Windows builds).
EOF
}

presets=(native sanitize tsan win64 win32 fuzz arm64 dist)

# Building: the compilers, the interface headers (LV2's; travesty and CLAP in
# dpf-source), and the renderer's lilv and libsndfile.
build_packages=(cmake ninja-build g++ pkg-config dpf-source lv2-dev liblilv-dev libsndfile1-dev)
# The Windows builds: mingw-w64, and wine, which runs kaltro-vst3-moduleinfo
# on the built bundle (both word sizes: one prefix serves both builds).
windows_packages=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
                  wine wine64 wine32:i386)
# The aarch64 build: the cross compiler, and the arm64 multiarch C and C++
# runtimes and libraries it links, which qemu-user also runs its programs
# with (kaltro-vst3-moduleinfo and kaltro-lv2-ttl at build time).
arm64_packages=(g++-aarch64-linux-gnu libc6:arm64 libstdc++6:arm64 lv2-dev:arm64 liblilv-dev:arm64
                libsndfile1-dev:arm64)
# The native build also makes the tools' man pages, with help2man. The
# release files take dpkg-dev's tools and binutils' strip for the Debian
# packages, zip for the Windows archive and makensis for the Windows
# installer (whose test runs it under wine).
declare -A build_extra=(
  [native]="help2man"
  [win64]="${windows_packages[*]}"
  [win32]="${windows_packages[*]}"
  [fuzz]="clang libclang-rt-14-dev"
  [arm64]="${arm64_packages[*]}"
  [dist]="dpkg-dev binutils zip nsis"
)
# Installed without the packages they recommend: qemu-user runs the aarch64
# programs when told to, without the binfmt registration that would run
# every one of them.
declare -A build_bare=([arm64]="qemu-user")
# Testing: GoogleTest (its sources, for the cross builds), the benchmark
# library where the preset builds the benchmarks, the third-party plug-ins
# the hosts are tried on, and the LV2 tools and GStreamer that check the
# LV2 bundle (lv2_validate runs sordi's sord_validate), groff, which
# renders the man pages, and file and readelf, which tell what a Linux
# binary is built for and needs. The Debian package's test runs lintian,
# and lv2ls and Ardour's VST 3 scanner on the package installed; unzip
# opens the Windows archive.
declare -A test_extra=(
  [native]="libgtest-dev libbenchmark-dev dpf-plugins-vst zam-plugins lilv-utils sordi gstreamer1.0-plugins-bad gstreamer1.0-tools groff-base file binutils"
  [sanitize]="libgtest-dev dpf-plugins-vst zam-plugins"
  [tsan]="libgtest-dev dpf-plugins-vst zam-plugins"
  [win64]="googletest"
  [win32]="googletest"
  [arm64]="googletest libbenchmark-dev:arm64 file binutils-aarch64-linux-gnu"
  [dist]="lintian lilv-utils unzip"
)
# Installed without the packages they recommend: of Ardour, the tests need
# only its VST 3 scanner, not a desktop around it; of devscripts only
# hardening-check, which checks the Linux builds' binaries, and with it
# dpkg-dev's dpkg-buildflags, which the hardening flags are compared with.
declare -A test_bare=([native]="ardour devscripts" [sanitize]="devscripts" [tsan]="devscripts"
                      [arm64]="devscripts" [dist]="ardour")
# The release files are made from these builds' plug-ins, so packaging
# them needs what building those does.
declare -A built_from=([dist]="native win64 win32 arm64")

purpose=test
case ${1-} in
  --help | -h) usage; exit 0 ;;
  build | test) purpose=$1; shift ;;
  "") ;;
  *) echo "deps.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac
if [ $# -eq 0 ]; then
  if [ "$purpose" = build ]; then set -- native win64 win32 arm64 dist; else set -- "${presets[@]}"; fi
fi

wanted=("${build_packages[@]}") wanted_bare=()
for preset in "$@"; do
  if [[ " ${presets[*]} " != *" $preset "* ]]; then
    echo "deps.sh: unknown preset '$preset'; the presets are: ${presets[*]}" >&2
    exit 2
  fi
  for part in $preset ${built_from[$preset]-}; do
    read -ra extra <<<"${build_extra[$part]-}"
    wanted+=("${extra[@]}")
    read -ra extra <<<"${build_bare[$part]-}"
    wanted_bare+=("${extra[@]}")
  done
  if [ "$purpose" = test ]; then
    read -ra extra <<<"${test_extra[$preset]-}"
    wanted+=("${extra[@]}")
    read -ra extra <<<"${test_bare[$preset]-}"
    wanted_bare+=("${extra[@]}")
  fi
done

is_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=() missing_bare=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do is_installed "$p" || missing+=("$p"); done
for p in $(printf '%s\n' "${wanted_bare[@]}" | sort -u); do is_installed "$p" || missing_bare+=("$p"); done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Kaltro needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]} ${missing_bare[*]}" >&2
  echo "Run this script as root to install them (sudo bash scripts/deps.sh $purpose $*)." >&2
  exit 1
fi

echo "Installing: ${missing[*]} ${missing_bare[*]}"
# wine32 is an i386 package: the 32-bit Windows build runs under it; the
# aarch64 build links and runs arm64 ones.
for arch in i386 arm64; do
  if [[ " ${missing[*]} " == *":$arch "* ]] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    dpkg --add-architecture "$arch"
  fi
done
apt-get update -qq
if [ ${#missing[@]} -ne 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if [ ${#missing_bare[@]} -ne 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing_bare[@]}" >/dev/null
fi
