// The render loop: the input file block by block through a started plug-in
// into the output file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/audio_file.h"
#include "cli/options.h"
#include "cli/output_levels.h"
#include "cli/parameters.h"
#include "cli/progress.h"
#include "formats/render_plugin.h"

namespace render {

// The ramp's value at frame lastFrame of a file of totalFrames frames: from
// at frame 0, exactly to at the last frame.
float rampValue(const RampedParam& ramp, int64_t lastFrame, int64_t totalFrames);

struct RenderJob {
  RenderPlugin& plugin;
  SoundFile& input;
  SoundFile& output;
  int blockSize;
  Precision precision;
  const std::vector<RampedParam>& ramps;
  // Whether the plug-in first gets one block of silence at the values set
  // so far (the ramps' start), whose output is dropped.
  bool settle;
  Progress& progress;
  OutputLevels& levels;
};

// With job.settle, the plug-in first processes one block of silence. Then,
// before each block, every ramp is set to its value at the block's last
// frame; a mono file feeds the first two plug-in inputs and gets output 0,
// and what goes to the file passes job.levels. The plug-in must be started
// with job.blockSize and take the file's channels. False, with a reason, if
// a read, process call or write fails, or the input holds fewer frames than
// its header says.
bool renderFile(const RenderJob& job, std::string& error);

}  // namespace render
