#!/usr/bin/env bash
# Checks what a Linux machine's loader sees of built binaries: each is an
# ELF file for the machine named (as file(1) names it: x86-64, ARM aarch64),
# and with --runtime-only each needs no library but the C and C++ runtimes
# (glibc, libstdc++, libgcc), which every Linux machine of its kind has.
# Usage: check_linux_binaries.sh READELF MACHINE [--runtime-only] BINARY...
set -euo pipefail
export LC_ALL=C
readelf=$1 machine=$2
shift 2
runtime_only=0
if [ "${1-}" = --runtime-only ]; then runtime_only=1; shift; fi
runtime='^(libc\.so\.6|libm\.so\.6|libdl\.so\.2|libpthread\.so\.0|librt\.so\.1|libstdc\+\+\.so\.6|libgcc_s\.so\.1|ld-linux-[a-z0-9_-]+\.so\.[0-9])$'

failures=0
for binary in "$@"; do
  what=$(file -b -- "$binary")
  if [[ $what != ELF*", $machine,"* ]]; then
    echo "FAIL: $binary: file says '$what', not an ELF file for $machine"
    failures=$((failures + 1))
    continue
  fi
  needed=$("$readelf" -d -- "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | sort | tr '\n' ' ')
  if [ "$runtime_only" -eq 1 ]; then
    for library in $needed; do
      if ! [[ $library =~ $runtime ]]; then
        echo "FAIL: $binary needs $library, which a user's machine may not have (it needs: $needed)"
        failures=$((failures + 1))
      fi
    done
  fi
  echo "ok: $binary ($machine; needs: $needed)"
done
[ "$failures" -eq 0 ]
