#!/usr/bin/env bash
# The user tools' man pages, as the native build made them: one for each
# tool, which groff renders without a warning, under the tool's name, with
# what the tool does and Kaltro's version.
# Usage: man_pages_test.sh MAN_DIR VERSION NAME... (MAN_DIR - when help2man
# was not found, so that there are none: the test is skipped)
set -uo pipefail
man_dir=$1 version=$2
shift 2
if [ "$man_dir" = - ]; then
  echo "skip: help2man is not installed, so the build made no man pages (Debian: apt-get install help2man)"
  exit 77
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for name in "$@"; do
  page=$man_dir/$name.1
  if [ ! -f "$page" ]; then
    fail "$name: no man page at $page"
    continue
  fi
  text=$(groff -man -Tutf8 -P-c -P-u -P-b "$page" 2>"$page.warnings")
  title=$(tr '[:lower:]' '[:upper:]' <<<"$name")
  if [ -s "$page.warnings" ]; then
    fail "$name: groff warns:"; head -5 "$page.warnings"
  elif ! grep -q "^$title(1) " <<<"$text"; then
    fail "$name: the page is not titled $title(1)"
  elif ! grep -qE "^ +$name - [a-z]" <<<"$text"; then
    fail "$name: the NAME section does not say what $name does"
  elif ! grep -qE "^Kaltro ${version//./\\.} " <<<"$text"; then
    fail "$name: the page does not give Kaltro $version"
  else
    echo "ok: $name.1"
  fi
  rm -f -- "$page.warnings"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
