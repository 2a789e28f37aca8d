#!/usr/bin/env bash
# The hardening flags cmake/Hardening.cmake states are Debian's: what
# dpkg-buildflags adds with hardening=+all to what it gives with
# hardening=-all, for the build's Debian architecture, plus only the flags
# that later releases of dpkg add (stack-clash probes, branch protection).
# Usage: debian_flags_test.sh DPKG_BUILDFLAGS DEB_ARCH COMPILE_FLAGS PREPROCESSOR_FLAGS LINK_FLAGS
# (each FLAGS one argument, the flags separated by spaces)
set -euo pipefail
export LC_ALL=C
dpkg_buildflags=$1 arch=$2
later_dpkg=" -fstack-clash-protection -fcf-protection -mbranch-protection=standard "
failed=0

# The flags hardening=+all adds to VARIABLE, one a line; nothing from the
# caller's environment (DEB_*FLAGS_APPEND and the like) takes part.
debian_hardening() {
  local with without
  with=$(env -i PATH="$PATH" DEB_HOST_ARCH="$arch" DEB_BUILD_MAINT_OPTIONS=hardening=+all "$dpkg_buildflags" --get "$1")
  without=$(env -i PATH="$PATH" DEB_HOST_ARCH="$arch" DEB_BUILD_MAINT_OPTIONS=hardening=-all "$dpkg_buildflags" --get "$1")
  comm -23 <(tr ' ' '\n' <<<"$with" | sort -u) <(tr ' ' '\n' <<<"$without" | sort -u) | grep -v '^$' || true
}

compare() { # VARIABLE OURS...
  local variable=$1 flag debian
  shift
  debian=$(debian_hardening "$variable")
  for flag in $debian; do
    [[ " $* " == *" $flag "* ]] || { echo "FAIL: $variable: dpkg-buildflags gives $flag, the build does not" >&2; failed=1; }
  done
  for flag in "$@"; do
    [[ $'\n'$debian$'\n' == *$'\n'$flag$'\n'* || $later_dpkg == *" $flag "* ]] ||
      { echo "FAIL: $variable: the build adds $flag, which is not Debian's" >&2; failed=1; }
  done
  echo "$variable ($arch): dpkg-buildflags: $(tr '\n' ' ' <<<"$debian")| the build: $*"
}

read -ra compile <<<"$3"
read -ra preprocessor <<<"$4"
read -ra link <<<"$5"
compare CFLAGS "${compile[@]}"
compare CXXFLAGS "${compile[@]}"
compare CPPFLAGS "${preprocessor[@]}"
compare LDFLAGS "${link[@]}"
[ "$failed" -eq 0 ] || exit 1
echo "PASS: the hardening flags are Debian's"
