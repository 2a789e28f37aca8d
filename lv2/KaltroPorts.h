// Kaltro's LV2 ports, as the plug-in connects them and its description
// (written by lv2/ttl) declares them, and what else that description holds
// that no other form has: the stereo groups the audio ports form, the
// control ports' symbols and its comment.
#pragma once

#include <cstdint>

#include "kaltro/params.h"

namespace kaltro::lv2ttl {

// The audio ports first, then a control port for each parameter, in the
// parameter table's order.
enum Port : std::uint32_t { kInLeft, kInRight, kOutLeft, kOutRight, kFreq, kReso, kOutput, kNumPorts };
static_assert(kOutput - kFreq == kParamC - kParamA && kNumPorts - kFreq == kNumParams);

// A pair of audio ports, the plug-in's main input or main output, which
// hosts such as GStreamer look for to take it as a stereo filter. Its URI is
// the plug-in's, then '#' and its symbol.
struct StereoGroup {
  const char* symbol;
  const char* label;
};
inline constexpr StereoGroup kInputGroup = {"in", "Stereo in"};
inline constexpr StereoGroup kOutputGroup = {"out", "Stereo out"};  // fed by kInputGroup

struct AudioPort {
  const char* symbol;
  const char* name;
  bool input;               // in kInputGroup, else in kOutputGroup
  const char* designation;  // its channel in the group: left or right
};
inline constexpr AudioPort kAudioPorts[] = {
    {"in_left", "Left in", true, "left"},
    {"in_right", "Right in", true, "right"},
    {"out_left", "Left out", false, "left"},
    {"out_right", "Right out", false, "right"},
};
static_assert(sizeof kAudioPorts / sizeof kAudioPorts[0] == kFreq);

// Hosts keep a session's control values by these symbols: they never change.
inline constexpr const char* kControlSymbols[kNumParams] = {"freq", "reso", "output"};

inline constexpr const char* kComment =
    "A nonlinear resonant filter: three cross-coupled sections with sine-shaped cross-feeds.";

}  // namespace kaltro::lv2ttl
