// The base of every Audio Unit: scopes and elements, properties,
// parameters and their scheduling, saved state, initialisation and the
// frame of every render call.
#pragma once

#include <array>
#include <atomic>
#include <string>

#include "ausdk/AUIOElement.h"
#include "ausdk/AUScope.h"
#include "ausdk/ComponentBase.h"
#include "ausdk/PropertyList.h"

namespace ausdk {

class AUBase : public ComponentBase {
 public:
  static constexpr UInt32 kDefaultMaxFramesPerSlice = 4096;
  static constexpr Float64 kDefaultSampleRate = 44100.0;
  static constexpr UInt32 kDefaultChannels = 2;
  // Bounds on what a host can ask for, since Initialize allocates and clears
  // render buffers of channels x frames for each element: a value beyond
  // them can only be a mistake (real hosts render at most a few thousand
  // frames a slice, and the widest layouts in use have 64 channels), and
  // honouring it would exhaust the host's memory.
  static constexpr UInt32 kMaxFramesPerSliceLimit = 65536;
  static constexpr UInt32 kMaxChannels = 64;
  // Events one render call can carry, kept in place so that scheduling
  // and rendering allocate nothing.
  static constexpr UInt32 kMaxScheduledParameterEvents = 64;

  AUBase(AudioComponentInstance inInstance, UInt32 numInputElements, UInt32 numOutputElements);

  // The global element and the input and output elements, once; later
  // calls do nothing.
  void CreateElements();
  void PostConstructor() override { CreateElements(); }
  void PreDestructor() override { DoCleanup(); }

  OSStatus ComponentEntryDispatch(const ComponentCall& call) override;

  // What a unit overrides.
  virtual OSStatus Initialize() { return noErr; }
  virtual void Cleanup() {}
  virtual OSStatus Reset(AudioUnitScope inScope, AudioUnitElement inElement);
  // The unit's own properties; the standard ones are answered here.
  virtual OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                                   UInt32& outDataSize, bool& outWritable);
  virtual OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                               void* outData);
  virtual OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                               const void* inData, UInt32 inDataSize);
  virtual OSStatus GetParameterInfo(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                    AudioUnitParameterInfo& outParameterInfo);
  // outStrings is NULL when the host only asks whether there are any.
  virtual OSStatus GetParameterValueStrings(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                            CFArrayRef* outStrings);
  virtual Float64 GetLatency() { return 0.0; }
  virtual Float64 GetTailTime() { return 0.0; }
  virtual bool SupportsTail() { return false; }
  virtual bool ValidFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                           const AudioStreamBasicDescription& inFormat);

  // Sets the name and the flag that says the name is there, and copies it
  // into the fixed name field.
  static void FillInParameterName(AudioUnitParameterInfo& ioInfo, CFStringRef inName);

  bool IsInitialized() const { return mInitialized; }
  // The output element's rate; it changes only while uninitialised.
  Float64 GetSampleRate() const { return Output(0)->GetStreamFormat().mSampleRate; }
  UInt32 GetMaxFramesPerSlice() const { return mMaxFramesPerSlice; }

  AUScope* GetScope(AudioUnitScope inScope);
  AUElement* Globals() const { return mGlobals.GetElement(0); }
  AUInputElement* Input(AudioUnitElement inElement) const {
    return static_cast<AUInputElement*>(mInputs.GetElement(inElement));
  }
  AUOutputElement* Output(AudioUnitElement inElement) const {
    return static_cast<AUOutputElement*>(mOutputs.GetElement(inElement));
  }

  // The class-info dictionary of the unit's saved state, and its restore.
  PropertyList SaveState();
  OSStatus RestoreState(const PropertyList& state);

 protected:
  // [render thread] Produces nFrames into the output element's buffer list.
  virtual OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                          UInt32 nFrames) = 0;

  // [render thread] Splits a render call at the offsets of the events
  // scheduled for it: each event takes effect at its offset, and each
  // stretch between offsets is one ProcessScheduledSlice.
  OSStatus ProcessForScheduledParams(UInt32 inFramesToProcess, void* inUserData);
  virtual OSStatus ProcessScheduledSlice(void* inUserData, UInt32 inStartFrameInBuffer,
                                         UInt32 inSliceFramesToProcess, UInt32 inTotalBufferFrames) = 0;
  // [render thread] Every scheduled event in offset order, with no slicing.
  void ApplyScheduledParameters();

 private:
  OSStatus DoInitialize();
  void DeallocateIOBuffers();
  void DoCleanup();
  OSStatus DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                    UInt32 inBusNumber, UInt32 inNumberFrames, AudioBufferList& ioData);
  OSStatus DispatchGetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                                   UInt32& outDataSize, bool& outWritable);
  OSStatus DispatchGetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                               void* outData, UInt32& ioDataSize);
  OSStatus DispatchSetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope, AudioUnitElement inElement,
                               const void* inData, UInt32 inDataSize);
  OSStatus SetStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                           const AudioStreamBasicDescription& inFormat);
  OSStatus FindElement(AudioUnitScope inScope, AudioUnitElement inElement, AUElement*& outElement);
  OSStatus FindIOElement(AudioUnitScope inScope, AudioUnitElement inElement, AUIOElement*& outElement);
  OSStatus ScheduleParameters(const AudioUnitParameterEvent* inEvents, UInt32 inNumEvents);
  void SortScheduledParameters();
  void ApplyEvent(const AudioUnitParameterEvent& event);

  AUScope mGlobals{kAudioUnitScope_Global};
  AUScope mInputs{kAudioUnitScope_Input};
  AUScope mOutputs{kAudioUnitScope_Output};
  UInt32 mNumInputElements;
  UInt32 mNumOutputElements;
  bool mElementsCreated = false;
  bool mInitialized = false;
  UInt32 mMaxFramesPerSlice = kDefaultMaxFramesPerSlice;
  std::string mPresetName = "Untitled";
  // Events may be scheduled from any thread: they wait in the pending list,
  // which the next render call empties into its own in one go. The flag
  // guards only that hand-over; a render that finds it held by a thread
  // adding events leaves them for the call after.
  std::array<AudioUnitParameterEvent, kMaxScheduledParameterEvents> mPendingEvents{};
  UInt32 mNumPendingEvents = 0;
  std::atomic_flag mPendingEventsBusy = ATOMIC_FLAG_INIT;
  // [render thread] The events of the render call in progress.
  std::array<AudioUnitParameterEvent, kMaxScheduledParameterEvents> mParameterEvents{};
  UInt32 mNumParameterEvents = 0;
  void TakeScheduledParameters();
};

}  // namespace ausdk
