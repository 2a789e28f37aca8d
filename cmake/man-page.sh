#!/usr/bin/env bash
# Writes a tool's man page with help2man, from its --help and --version.
# help2man reads --help from standard error too, and a tool whose --version
# does not say "NAME (Kaltro) VERSION" is given that line, so that every
# tool gets a page with its name and Kaltro's version whatever it prints.
# Usage: man-page.sh HELP2MAN TOOL NAME VERSION DESCRIPTION OUT
set -euo pipefail
help2man=$1 tool=$2 name=$3 version=$4 description=$5 out=$6

args=(--no-info --no-discard-stderr --section 1 --name "$description" --output "$out.partial")
first_line=$("$tool" --version 2>/dev/null </dev/null | head -n 1 || true)
if [ "$first_line" != "$name (Kaltro) $version" ]; then
  args+=(--version-string "$name (Kaltro) $version")
fi
mkdir -p -- "$(dirname -- "$out")"
"$help2man" "${args[@]}" "$tool" </dev/null
mv -f -- "$out.partial" "$out"
