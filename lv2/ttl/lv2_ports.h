// What Kaltro's LV2 description holds that no other form has: its audio
// ports, the stereo groups they form, its control ports' symbols and its
// comment. The ports are numbered as KaltroLv2.cpp's Port enum numbers
// them: the audio ports first, then a control port for each parameter, in
// the parameter table's order.
#pragma once

#include "kaltro/params.h"

namespace kaltro::lv2ttl {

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

// Hosts keep a session's control values by these symbols: they never change.
inline constexpr const char* kControlSymbols[kNumParams] = {"freq", "reso", "output"};

inline constexpr const char* kComment =
    "A nonlinear resonant filter: three cross-coupled sections with sine-shaped cross-feeds.";

}  // namespace kaltro::lv2ttl
