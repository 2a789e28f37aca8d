// An AudioBufferList of one mono buffer per channel, with sample memory for
// up to a maximum number of frames. Made when the unit initialises, so a
// render call allocates nothing.
#pragma once

#include <cstddef>
#include <memory>

#include "ausdk/CoreAudioTypes.h"

namespace ausdk {

class AUBufferList {
 public:
  // [host main thread, unit uninitialised]
  void Allocate(UInt32 channels, UInt32 maxFrames);
  void Deallocate();

  // Every buffer pointing into this list's own memory, sized for frames.
  AudioBufferList& PrepareBuffer(UInt32 frames);
  // NULL buffers, for a source that lends its own memory.
  AudioBufferList& PrepareNullBuffer(UInt32 frames);
  // As the last Prepare left it, or as the source rewrote it.
  AudioBufferList& GetBufferList() { return *mList; }

 private:
  std::unique_ptr<std::max_align_t[]> mListStorage;
  AudioBufferList* mList = nullptr;
  std::unique_ptr<Float32[]> mSamples;
  UInt32 mChannels = 0;
  UInt32 mMaxFrames = 0;
};

// True when list has exactly channels mono buffers, each with memory for
// frames samples: the only lists a render reads or writes.
bool HoldsFrames(const AudioBufferList& list, UInt32 channels, UInt32 frames);

}  // namespace ausdk
