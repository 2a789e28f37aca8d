#!/usr/bin/env bash
# The README's examples, run as a reader runs them after scripts/build.sh.
# An example is a ```sh block right after a line
#   <!-- example -->   or   <!-- example: makes PATH... -->
# Each runs on its own in a fresh folder laid out as a checkout is after
# scripts/build.sh, with this build's files in the places the README names:
#   out/plugins       this build's plug-ins, gathered by its install rules
#   out/demo/demo.wav the demo signal
#   build/native/bin  this build's tools (a link)
#   scripts           the source tree's scripts (a link)
# and a home of its own. It must exit with status 0 and leave each PATH it
# names (~/ is that home). Every ```sh block but the two at the top (the
# build and the tests themselves) must be marked as an example.
# Usage: readme_examples_test.sh README BUILD_DIR CMAKE WORK_DIR
set -uo pipefail
readme=$1 build=$2 cmake=$3 work=$4
source_dir=$(cd "$(dirname "$readme")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

rm -rf -- "$work"
mkdir -p -- "$work/built/out/demo"
if ! "$cmake" --install "$build" --prefix "$work/built/out" --component plugins >"$work/install.log" 2>&1 ||
   ! "$build/bin/kaltro-demo-signal" "$work/built/out/demo/demo.wav"; then
  echo "FAIL: cannot lay out this build's plug-ins and demo signal:"; cat "$work/install.log"
  exit 1
fi

run_example() {  # run_example LINE MAKES BODY
  local line=$1 makes=$2 body=$3 dir="$work/example at line $1" out status path
  mkdir -p -- "$dir/home" "$dir/out/demo" "$dir/build/native"
  ln -s -- "$work/built/out/plugins" "$dir/out/plugins"
  cp -- "$work/built/out/demo/demo.wav" "$dir/out/demo/"
  ln -s -- "$build/bin" "$dir/build/native/bin"
  ln -s -- "$source_dir/scripts" "$dir/scripts"
  out=$(cd "$dir" && HOME=$dir/home bash -euo pipefail -c "$body" 2>&1)
  status=$?
  if [ "$status" -ne 0 ]; then
    fail "README line $line: exit $status from:"; echo "$body"; echo "$out" | tail -20
    return
  fi
  for path in $makes; do
    case $path in "~/"*) path=$dir/home/${path#"~/"} ;; *) path=$dir/$path ;; esac
    if [ -d "$path" ] || [ -s "$path" ]; then continue; fi
    fail "README line $line: left no ${path#"$dir/"}, after:"; echo "$body"
    return
  done
  ok "README line $line: $(head -1 <<<"$body")"
}

# Reads the README: each marked block is run; an unmarked sh block after the
# first two, or a marker before anything else, is a fault of the README.
examples=0 sh_blocks=0 marked="" makes="" body="" in_block=0 n=0
while IFS= read -r text || [ -n "$text" ]; do
  n=$((n + 1))
  if [ "$in_block" -eq 1 ]; then
    if [ "$text" = '```' ]; then
      in_block=0
      if [ -n "$marked" ]; then
        run_example "$marked" "$makes" "$body"
        examples=$((examples + 1))
      fi
      marked="" makes="" body=""
    else
      body+="$text"$'\n'
    fi
    continue
  fi
  if [ -n "$marked" ] && [ "$text" != '```sh' ]; then
    fail "README line $marked: an example marker not right before a \`\`\`sh block"
    marked="" makes=""
  fi
  if [[ $text =~ ^'<!-- example'(: makes (.+))?' -->'$ ]]; then
    marked=$n makes=${BASH_REMATCH[2]}
  elif [[ $text == '```'* ]]; then
    in_block=1
    if [ "$text" = '```sh' ]; then
      sh_blocks=$((sh_blocks + 1))
      if [ -z "$marked" ] && [ "$sh_blocks" -gt 2 ]; then
        fail "README line $n: a sh block not marked as an example (<!-- example --> before it)"
      fi
    fi
  fi
done <"$readme"
[ "$in_block" -eq 0 ] || fail "README: a code block is not closed"
[ "$examples" -gt 0 ] || fail "README: no examples found"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
