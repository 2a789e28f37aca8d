#!/usr/bin/env bash
# Every relative link in README.md and docs/*.md leads somewhere: its file
# or folder exists, and a #section in a Markdown page (the same one or
# another) is one of that page's headings. Links in code blocks and to
# other sites are not followed.
# Usage: doc_links_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
failures=0
links=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A heading's anchor as Markdown sites make it: lower case, punctuation
# dropped, spaces as hyphens.
anchor_of() {
  local text=${1,,}
  text=$(sed -E 's/[^a-z0-9 _-]//g; s/ /-/g' <<<"$text")
  echo "$text"
}

has_anchor() {  # has_anchor PAGE ANCHOR
  local text in_code=0
  while IFS= read -r text; do
    if [[ $text == '```'* ]]; then in_code=$((1 - in_code)); continue; fi
    [ "$in_code" -eq 0 ] && [[ $text =~ ^#+' '(.*)$ ]] || continue
    [ "$(anchor_of "${BASH_REMATCH[1]}")" = "$2" ] && return 0
  done <"$1"
  return 1
}

for page in "$source_dir/README.md" "$source_dir"/docs/*.md; do
  name=${page#"$source_dir/"} in_code=0 n=0
  while IFS= read -r text || [ -n "$text" ]; do
    n=$((n + 1))
    if [[ $text == '```'* ]]; then in_code=$((1 - in_code)); continue; fi
    [ "$in_code" -eq 0 ] && [[ $text == *"]("* ]] || continue
    while IFS= read -r target; do
      [ -n "$target" ] || continue
      case $target in http://* | https://* | mailto:*) continue ;; esac
      links=$((links + 1))
      file=${target%%#*} section=""
      [[ $target == *"#"* ]] && section=${target#*#}
      if [ -z "$file" ]; then
        path=$page
      else
        path=$(dirname "$page")/$file
      fi
      if [ ! -e "$path" ]; then
        fail "$name:$n: $target: no such file"
      elif [ -n "$section" ] && [[ $path == *.md ]] && ! has_anchor "$path" "$section"; then
        fail "$name:$n: $target: no heading for #$section"
      fi
    done < <(grep -oE '\]\([^)]*\)' <<<"$text" | sed -E 's/^\]\(//; s/\)$//')
  done <"$page"
done

[ "$links" -gt 0 ] || fail "no links found in $source_dir/README.md or docs/*.md"
[ "$failures" -eq 0 ] || { echo "$failures broken link(s)"; exit 1; }
echo "ok: $links links lead somewhere"
