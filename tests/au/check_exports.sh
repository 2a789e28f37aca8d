#!/usr/bin/env bash
# Checks that an Audio Unit bundle's binary exports exactly its entry.
# Usage: check_exports.sh NM BINARY ENTRY
set -euo pipefail
export LC_ALL=C
nm=$1 binary=$2 entry=$3
exports=$("$nm" -D --defined-only "$binary" | awk '$2 ~ /^[TtWDdBbRrVvi]$/ {print $3}' | sort | tr '\n' ' ')
echo "exports: $exports"
[ "$exports" = "$entry " ] || { echo "FAIL: $binary exports '$exports', expected exactly $entry" >&2; exit 1; }
echo "PASS: $binary"
