// The input and output elements: a stream format each, render buffers, and
// for the input, where its audio comes from.
#pragma once

#include "ausdk/AUBufferList.h"
#include "ausdk/AUComponent.h"
#include "ausdk/AUElement.h"

namespace ausdk {

// 32-bit native float, one buffer per channel: the only format accepted.
AudioStreamBasicDescription CanonicalStreamFormat(Float64 sampleRate, UInt32 channels);

class AUIOElement : public AUElement {
 public:
  explicit AUIOElement(const AudioStreamBasicDescription& format) : mStreamFormat(format) {}

  const AudioStreamBasicDescription& GetStreamFormat() const { return mStreamFormat; }
  // [host main thread, unit uninitialised]
  void SetStreamFormat(const AudioStreamBasicDescription& format) { mStreamFormat = format; }
  UInt32 NumberChannels() const { return mStreamFormat.mChannelsPerFrame; }

  // [host main thread] at initialisation and uninitialisation
  void AllocateBuffers(UInt32 maxFrames) { mBuffers.Allocate(NumberChannels(), maxFrames); }
  void DeallocateBuffers() { mBuffers.Deallocate(); }

 protected:
  AUBufferList mBuffers;

 private:
  AudioStreamBasicDescription mStreamFormat;
};

class AUInputElement : public AUIOElement {
 public:
  using AUIOElement::AUIOElement;

  // [host main thread] each replaces the other; a NULL proc or unit disconnects.
  void SetInputCallback(const AURenderCallbackStruct& callback);
  void SetConnection(const AudioUnitConnection& connection);

  // [render thread] Fills the buffer list from the callback or the
  // connected unit. Refuses a list the source left without every
  // channel's frames.
  OSStatus PullInput(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                     AudioUnitElement inElement, UInt32 inNumberFrames);
  AudioBufferList& GetBufferList() { return mBuffers.GetBufferList(); }

 private:
  AURenderCallbackStruct mCallback{};
  AudioUnitConnection mConnection{};
};

class AUOutputElement : public AUIOElement {
 public:
  using AUIOElement::AUIOElement;

  // [render thread] Where this render call's output goes: the host's
  // buffers, the element's own, or (processing in place) the input's.
  void UseHostBuffers(AudioBufferList& list) { Use(list, false); }
  void UseOwnBuffers(UInt32 frames) { Use(mBuffers.PrepareBuffer(frames), true); }
  void UseBuffersOf(AudioBufferList& list) { Use(list, false); }
  bool WillAllocateBuffer() const { return mUsesOwnBuffers; }
  AudioBufferList& GetBufferList() { return *mRenderList; }

 private:
  void Use(AudioBufferList& list, bool own) {
    mRenderList = &list;
    mUsesOwnBuffers = own;
  }

  AudioBufferList* mRenderList = nullptr;
  bool mUsesOwnBuffers = false;
};

}  // namespace ausdk
