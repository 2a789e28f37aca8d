#!/usr/bin/env bash
# The bundle in GStreamer's lv2 element: its stereo port groups make the
# plug-in one stereo filter there, whose render must equal ours through the
# same bundle.
# Usage: lv2_gstreamer_test.sh BUNDLE RENDER AUDIO_FILES WORK_DIR
set -uo pipefail
bundle=$1 render=$2 audio_files=$3 work=$4
element=urn-quillmarsh-lv2-kaltro  # GStreamer's name for urn:quillmarsh:lv2:kaltro
# The built bundle alone, and a registry of our own made afresh, so that
# neither the machine's LV2 plug-ins nor its GStreamer cache count.
export LV2_PATH=$(dirname "$bundle")
export GST_REGISTRY=$work/gst-registry.bin
mkdir -p "$work"
rm -f "$GST_REGISTRY"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A plug-in whose audio ports are not one stereo pair in and one out gets no
# element at all (GST_DEBUG=lv2:5 tells why).
inspect=$(gst-inspect-1.0 "$element" 2>&1)
if [ $? -ne 0 ]; then
  fail "gst-inspect-1.0 has no element $element:"; echo "$inspect"
  exit 1
fi
flat=$(tr -s ' \t\n' ' ' <<<"$inspect")
for want in "+----GstAudioFilter +----$element" \
            "SINK template: 'sink' Availability: Always Capabilities: audio/x-raw format: F32LE channels: 2" \
            "SRC template: 'src' Availability: Always Capabilities: audio/x-raw format: F32LE channels: 2"; do
  grep -qF -- "$want" <<<"$flat" || fail "gst-inspect-1.0 $element lacks '$want'"
done
[ $failures -eq 0 ] && echo "ok: $element is a stereo GstAudioFilter"

# wavparse hands on 40 ms per buffer, 1764 frames at 44.1 kHz, the last one
# shorter, and the element runs the plug-in once per buffer, on the one
# instance it makes; kaltro-render makes one too, with the C library's
# generator in the state a fresh process starts it in, and runs the same
# blocks from the first (--no-settle). Float WAV both ways, so that nothing
# converts the samples.
"$audio_files" make "$work/in.wav" || fail "cannot make the input"
for controls in "0.7 0.9 0.8" "0.5 0.5 1.0" "0.2 1.0 0.3"; do
  read -r freq reso output <<<"$controls"
  gst-launch-1.0 -q filesrc location="$work/in.wav" ! wavparse ! audioconvert \
    ! "$element" freq="$freq" reso="$reso" output="$output" \
    ! audioconvert ! wavenc ! filesink location="$work/gst.wav" \
    || fail "gst-launch-1.0 failed for $controls"
  "$render" --quiet --float-wav --no-settle --block 1764 --param freq="$freq" --param reso="$reso" --param output="$output" \
    "$bundle" "$work/in.wav" "$work/render.wav" || fail "kaltro-render failed for $controls"
  if "$audio_files" same "$work/gst.wav" "$work/render.wav"; then
    echo "ok: GStreamer equals kaltro-render at Freq $freq, Reso $reso, Output $output"
  else
    fail "GStreamer and kaltro-render differ at $controls"
  fi
done

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
