/*
 * Opens the unit once and then renders the benchmark input through it, slice by slice, as often as
 * run is called. The input is pulled: run stores the slice's start in Input::position, and
 * AudioUnitRender calls back into Input::Render, which copies from there. The output goes to the
 * same offset in Host::out. A failure to open, set up or render ends the process with status 1.
 */
#include "au_path.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "auhost/ComponentBundle.h"
#include "auhost/OpenUnit.h"
#include "ausdk/AudioUnitCalls.h"

namespace kaltro_bench {
namespace {

void check(OSStatus result, const char* what) {
  if (result == noErr) return;
  std::fprintf(stderr, "the Audio Unit: %s failed with %d\n", what, static_cast<int>(result));
  std::exit(1);
}

// What a host keeps for the unit's input: the signal, and where the next
// slice starts.
struct Input {
  std::vector<float> channels[2];
  UInt32 position = 0;

  // Copies the slice into the unit's buffers, as a host's callback does.
  static OSStatus Render(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
                         AudioBufferList* ioData) {
    auto& self = *static_cast<Input*>(refCon);
    for (UInt32 ch = 0; ch < ioData->mNumberBuffers; ++ch) {
      std::memcpy(ioData->mBuffers[ch].mData, self.channels[ch].data() + self.position, frames * sizeof(float));
    }
    return noErr;
  }
};

// A list of two buffers, where AudioBufferList declares room for one.
struct StereoBufferList {
  UInt32 mNumberBuffers = 2;
  AudioBuffer mBuffers[2];
};
// run casts this list to AudioBufferList, so the buffers must start at the same offset in both.
static_assert(offsetof(StereoBufferList, mBuffers) == offsetof(AudioBufferList, mBuffers));

}  // namespace

struct AuPath::Host {
  explicit Host(const char* bundlePath) : bundle(bundlePath), unit(bundle.Components().at(0)) {}

  // Declared before unit, which is opened from it and so is destroyed first.
  auhost::ComponentBundle bundle;
  auhost::OpenUnit unit;
  Input input;
  std::vector<float> out[2];
};

AuPath::AuPath(const char* bundlePath) {
  try {
    host_ = std::make_unique<Host>(bundlePath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::exit(1);
  }
  auhost::OpenUnit& unit = host_->unit;
  check(unit.SetChannels(kSampleRate, 2, 2), "setting the formats");
  // The unit keeps this raw pointer to input, so the Host must stay at one address while the unit
  // can render.
  const AURenderCallbackStruct callback{&Input::Render, &host_->input};
  check(unit.Set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, callback), "connecting the input");
  check(AudioUnitInitialize(unit), "initialising");
  for (int ch = 0; ch < 2; ++ch) {
    // Seeds 1 and 2: the generator's shifts and xors would leave a seed of 0 at 0, without noise.
    host_->input.channels[ch] = benchInput(ch + 1);
    host_->out[ch].assign(kFrames, 0.0f);
  }
}

// Defaulted here because unique_ptr needs the complete Host to delete it.
AuPath::~AuPath() = default;

void AuPath::run(const Setting& s, int sliceSize) {
  const AudioUnit unit = host_->unit;
  AudioUnitSetParameter(unit, 0, kAudioUnitScope_Global, 0, s.A, 0);
  AudioUnitSetParameter(unit, 1, kAudioUnitScope_Global, 0, s.B, 0);
  AudioUnitSetParameter(unit, 2, kAudioUnitScope_Global, 0, s.C, 0);
  for (int start = 0; start < kFrames; start += sliceSize) {
    // The last slice may be shorter: 132300 frames in slices of 512 end with one of 204.
    const auto n = static_cast<UInt32>(std::min(sliceSize, kFrames - start));
    host_->input.position = static_cast<UInt32>(start);
    StereoBufferList buffers;
    for (int ch = 0; ch < 2; ++ch) {
      buffers.mBuffers[ch] = AudioBuffer{1, static_cast<UInt32>(n * sizeof(float)), host_->out[ch].data() + start};
    }
    AudioTimeStamp time{};
    time.mSampleTime = start;
    time.mFlags = kAudioTimeStampSampleTimeValid;
    AudioUnitRenderActionFlags flags = 0;
    // A refused slice would leave nothing timed but the call.
    check(AudioUnitRender(unit, &flags, &time, 0, n, reinterpret_cast<AudioBufferList*>(&buffers)), "rendering");
  }
}

}  // namespace kaltro_bench
