#!/usr/bin/env bash
# Runs a Windows console program under wine, in a prefix of the build tree's
# own, which the first caller makes (the others wait for it).
# Usage: wine-run.sh PREFIX WINE PROGRAM [ARGS...]
set -eu
prefix=$1 wine=$2
shift 2

export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer
unset DISPLAY

if [ ! -e "$prefix/.ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -e "$prefix/.ready" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.ready"
  fi
  exec 9>&-
fi

exec "$wine" "$@"
