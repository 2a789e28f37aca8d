#!/usr/bin/env bash
# The usage texts docs/tools.md quotes are the ones the tools print. Each is
# a ```text block right after a line
#   <!-- usage: TOOL ARGS... -->
# and must equal what TOOL ARGS prints (standard output and error), run by
# name from this build's bin folder in an empty folder.
# Usage: tool_usage_test.sh TOOLS_MD BIN_DIR WORK_DIR
set -uo pipefail
page=$1 bin=$2 work=$3
failures=0 quoted=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf -- "$work"
mkdir -p -- "$work"

check() {  # check LINE COMMAND TEXT
  local printed
  printed=$(cd "$work" && PATH=$bin:$PATH bash -c "$2" 2>&1)
  if [ "$printed" = "$3" ]; then
    echo "ok: $2"
  else
    fail "docs/tools.md line $1 quotes another text than $2 prints (< quoted, > printed):"
    diff <(echo "$3") <(echo "$printed")
  fi
}

command="" line=0 text="" in_block=0 n=0
while IFS= read -r row || [ -n "$row" ]; do
  n=$((n + 1))
  if [ "$in_block" -eq 1 ]; then
    if [ "$row" = '```' ]; then
      check "$line" "$command" "${text%$'\n'}"
      quoted=$((quoted + 1)) in_block=0 command="" text=""
    else
      text+="$row"$'\n'
    fi
  elif [ -n "$command" ]; then
    if [ "$row" = '```text' ]; then
      in_block=1
    else
      fail "docs/tools.md line $line: a usage marker not right before a \`\`\`text block"
      command=""
    fi
  elif [[ $row =~ ^'<!-- usage: '(.+)' -->'$ ]]; then
    command=${BASH_REMATCH[1]} line=$n
  fi
done <"$page"
[ "$in_block" -eq 0 ] || fail "docs/tools.md: a usage block is not closed"
[ "$quoted" -gt 0 ] || fail "docs/tools.md quotes no usage text"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
