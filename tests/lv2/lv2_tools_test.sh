#!/usr/bin/env bash
# The bundle through the LV2 tools nobody here wrote: lv2_validate, lv2info,
# and lv2apply, whose render must equal ours through the VST 2 binary.
# Usage: lv2_tools_test.sh BUNDLE VST_PLUGIN RENDER AUDIO_FILES WORK_DIR
set -uo pipefail
bundle=$1 vst=$2 render=$3 audio_files=$4 work=$5
uri=urn:quillmarsh:lv2:kaltro
export LV2_PATH=$(dirname "$bundle")
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# lv2_validate: no error and no warning.
out=$(lv2_validate "$bundle"/*.ttl 2>&1)
status=$?
if [ $status -ne 0 ] || grep -qiE "warning|^error" <<<"$out" || ! grep -q "Found 0 errors" <<<"$out"; then
  fail "lv2_validate (exit $status):"; echo "$out"
else
  echo "ok: lv2_validate: $(grep 'Found' <<<"$out")"
fi

# lv2info: name, maintainer, ports with their stereo groups, ranges and
# defaults.
pg=http://lv2plug.in/ns/ext/port-groups
info=$(lv2info "$uri" 2>/dev/null)
flat=$(tr -s ' \t\n' ' ' <<<"$info")
for want in "Name: Kaltro" "Author: quillmarsh" "lv2core#hardRTCapable" \
            "Symbol: in_left Name: Left in Group: $uri#in Designation: $pg#left" \
            "Symbol: in_right Name: Right in Group: $uri#in Designation: $pg#right" \
            "Symbol: out_left Name: Left out Group: $uri#out Designation: $pg#left" \
            "Symbol: out_right Name: Right out Group: $uri#out Designation: $pg#right" \
            "Symbol: freq Name: Freq Minimum: 0.000000 Maximum: 1.000000 Default: 0.500000" \
            "Symbol: reso Name: Reso Minimum: 0.000000 Maximum: 1.000000 Default: 0.500000" \
            "Symbol: output Name: Output Minimum: 0.000000 Maximum: 1.000000 Default: 1.000000"; do
  grep -qF -- "$want" <<<"$flat" || fail "lv2info lacks '$want'"
done
[ $(grep -c "Port [0-9]:" <<<"$info") -eq 7 ] || fail "lv2info shows other than 7 ports"
[ $failures -eq 0 ] && echo "ok: lv2info"

# lv2apply runs one frame per run() call; our renderer with blocks of one
# frame gives the VST binary the same calls, from the first (--no-settle),
# as lv2apply calls a new instance. Both start from a fresh process's C
# library generator, which seeds the noise.
"$audio_files" make "$work/in.wav" || fail "cannot make the input"
for controls in "0.7 0.9 0.8" "0.5 0.5 1.0" "0.2 1.0 0.3"; do
  read -r freq reso output <<<"$controls"
  lv2apply -i "$work/in.wav" -o "$work/lv2.wav" -c freq "$freq" -c reso "$reso" -c output "$output" "$uri" \
    || fail "lv2apply failed for $controls"
  "$render" --quiet --float-wav --no-settle --block 1 --param Freq="$freq" --param Reso="$reso" --param Output="$output" \
    "$vst" "$work/in.wav" "$work/vst.wav" || fail "kaltro-render failed for $controls"
  if "$audio_files" same "$work/lv2.wav" "$work/vst.wav"; then
    echo "ok: lv2apply equals the VST render at Freq $freq, Reso $reso, Output $output"
  else
    fail "lv2apply and the VST render differ at $controls"
  fi
done

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
