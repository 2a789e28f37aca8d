#!/usr/bin/env bash
# Checks what the hardening flags (cmake/Hardening.cmake) leave in built
# binaries.
#   ELF: devscripts' hardening-check passes on each binary as built and as
#   Debian's packaging strips it (what a .deb ships); every exported
#   function, and main, starts with a landing pad for indirect branches
#   (x86: endbr; aarch64: bti, or paciasp, which is one).
#   PE: marked for ASLR, with relocations to move it by, and for DEP; a
#   64-bit one for high-entropy ASLR too.
# Usage: check_hardening.sh [OPTION...] BINARY...
#   --objdump=PROG          the binaries' objdump
#   --hardening-check=PROG  devscripts' hardening-check (ELF)
#   --strip=PROG            the binaries' strip (ELF)
#   --fortified=0           built without _FORTIFY_SOURCE (the sanitizer builds;
#                           1, the default: with it)
#   --unchecked-calls=F,... (ELF) the libc calls F that the binary makes only
#                           unchecked: into a host's buffer, whose size the
#                           compiler cannot know, or within a bound it proves.
#                           hardening-check's "only unprotected functions"
#                           passes when these are all it names.
set -euo pipefail
shopt -s extglob
export LC_ALL=C
objdump=objdump hardening_check="" strip="" check_options=() unchecked_calls=""
# Debian 12's C runtime start files (crti.o, crtn.o) carry no control-flow
# property, so its linker marks no binary, ours or Debian's own, and
# hardening-check's control-flow check cannot pass; the landing pads below
# show the compiler flag instead.
check_options+=(--nocfprotection)
while [ $# -gt 0 ]; do
  case $1 in
    --objdump=*) objdump=${1#*=} ;;
    --hardening-check=*) hardening_check=${1#*=} ;;
    --strip=*) strip=${1#*=} ;;
    --fortified=1) ;;
    --fortified=0) check_options+=(--nofortify) ;;
    --unchecked-calls=*) unchecked_calls=,${1#*=}, ;;
    --*) echo "check_hardening.sh: unknown option '$1'" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
[ $# -gt 0 ] || { echo "Usage: check_hardening.sh [OPTION...] BINARY..." >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $binary: $*" >&2; failed=1; }

check_pe() {
  local headers characteristics
  headers=$("$objdump" -p "$binary")
  characteristics=$(awk '/^DllCharacteristics/{on=1; next} on && /^\t/{print $1; next} {on=0}' <<<"$headers" | tr '\n' ' ')
  echo "DllCharacteristics: $characteristics"
  local wanted=(DYNAMIC_BASE NX_COMPAT)
  grep -q '^Magic.*PE32+' <<<"$headers" && wanted+=(HIGH_ENTROPY_VA)
  for mark in "${wanted[@]}"; do
    [[ " $characteristics " == *" $mark "* ]] || fail "not marked $mark"
  done
  grep -Eq '^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory' <<<"$headers" ||
    fail "has no base relocations: the loader cannot move it"
}

# hardening-check's verdict, where only the fortify check may fail, on the
# unchecked calls named.
hardening_check_passes() {
  local report failing call
  report=$("$hardening_check" --verbose "${check_options[@]}" "$1") && { echo "$report"; return 0; }
  echo "$report"
  failing=$(grep -E '^ [^:]+: no, ' <<<"$report" | grep -v '(ignored)$' || true)
  [ "$failing" = " Fortify Source functions: no, only unprotected functions found!" ] || return 1
  for call in $(awk '$1 == "unprotected:" {print $2}' <<<"$report"); do
    [[ $unchecked_calls == *",$call,"* ]] ||
      { echo "$call is called only unchecked, and is not one of the calls named unchecked (--unchecked-calls)" >&2; return 1; }
  done
  echo "Fortify: every unprotected call is one named unchecked:${unchecked_calls//,/ }"
}

check_elf() {
  [ -n "$hardening_check" ] && [ -n "$strip" ] || { echo "check_hardening.sh: an ELF binary needs --hardening-check and --strip" >&2; exit 2; }
  local stripped
  stripped=$work/$(basename "$binary")
  "$strip" --strip-unneeded --remove-section=.comment --remove-section=.note -o "$stripped" "$binary"
  for copy in "$binary" "$stripped"; do
    hardening_check_passes "$copy" || fail "hardening-check fails on $copy"
  done

  local pad
  case $(readelf -h "$binary" | awk -F: '/Machine:/{print $2}') in
    *X86-64* | *80386*) pad='endbr*' ;;
    *AArch64*) pad='@(bti|paciasp|pacibsp)' ;;
    *) return 0 ;;
  esac
  local functions function first
  mapfile -t functions < <({ nm -D --defined-only "$binary" | awk '$2 == "T" {print $3}'
    nm --defined-only "$binary" 2>/dev/null | awk '$2 == "T" && $3 == "main" {print $3}'; } | sort -u)
  for function in "${functions[@]}"; do
    first=$("$objdump" -d --no-show-raw-insn --disassemble="$function" "$binary" |
      awk -v f="<$function>:" '$2 == f {on=1; next} on && NF && !done {print $2; done=1}')
    # shellcheck disable=SC2053 # $pad is a pattern
    [[ $first == $pad ]] || fail "$function starts with '$first', not a landing pad"
  done
  echo "landing pads: ${functions[*]:-(no function exported)}"
}

for binary in "$@"; do
  case "$(head -c 2 "$binary")" in
    MZ) check_pe ;;
    *) check_elf ;;
  esac
done
[ "$failed" -eq 0 ] || exit 1
echo "PASS: hardened: $*"
