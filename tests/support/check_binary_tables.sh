#!/usr/bin/env bash
# Checks a built plug-in binary's tables: it exports exactly the names
# given, and a Windows DLL imports only system DLLs; with options, then
# its hardening too (check_hardening.sh, which takes the options).
# Usage: check_binary_tables.sh [HARDENING-OPTION...] TOOL BINARY EXPORT...
# (TOOL: mingw objdump or nm)
set -euo pipefail
export LC_ALL=C
hardening=()
while [[ ${1-} == --* ]]; do hardening+=("$1"); shift; done
tool=$1 binary=$2
shift 2
expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
fail() { echo "FAIL: $binary: $*" >&2; exit 1; }

# A Windows binary (also a VST 3 one named .vst3, or a .clap) is a PE file.
case "$(head -c 2 "$binary")" in
  MZ)
    tables=$("$tool" -p "$binary")
    exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /^\t\[/{print $NF} on && !/^\t\[/{on=0}' <<<"$tables" | sort | tr '\n' ' ')
    imports=$(awk '/DLL Name:/{print $3}' <<<"$tables" | sort -u | tr '\n' ' ')
    for dll in $imports; do
      case "${dll,,}" in
        kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|ntdll.dll) ;;
        *) fail "imports $dll, which a user's machine may not have" ;;
      esac
    done
    echo "imports: $imports"
    ;;
  *)
    exports=$("$tool" -D --defined-only "$binary" | awk '$2 ~ /^[TtWDdBbRrVvi]$/ {print $3}' | sort | tr '\n' ' ')
    ;;
esac

echo "exports: $exports"
[ "$exports" = "$expected" ] || fail "exports '$exports', expected exactly '$expected'"
echo "PASS: $binary"
[ ${#hardening[@]} -eq 0 ] || bash "$(dirname "$0")/check_hardening.sh" "${hardening[@]}" "$binary"
