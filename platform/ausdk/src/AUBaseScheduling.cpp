// Parameter events scheduled for the next render call, and the slicing of
// that call at their offsets.
#include "ausdk/AUBase.h"

#include <thread>

namespace ausdk {
namespace {

// Where in the render call an event takes effect; a ramp may have begun
// before it.
UInt32 EventOffset(const AudioUnitParameterEvent& event) {
  if (event.eventType == kParameterEvent_Ramped) {
    const SInt32 offset = event.eventValues.ramp.startBufferOffset;
    return offset < 0 ? 0 : static_cast<UInt32>(offset);
  }
  return event.eventValues.immediate.bufferOffset;
}

// Holds the pending list's flag for a scheduling call; the render thread
// holds it only to copy the list out, so the wait is short.
class PendingEventsLock {
 public:
  explicit PendingEventsLock(std::atomic_flag& busy) : mBusy(busy) {
    while (mBusy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  ~PendingEventsLock() { mBusy.clear(std::memory_order_release); }
  PendingEventsLock(const PendingEventsLock&) = delete;
  PendingEventsLock& operator=(const PendingEventsLock&) = delete;

 private:
  std::atomic_flag& mBusy;
};

}  // namespace

OSStatus AUBase::ScheduleParameters(const AudioUnitParameterEvent* inEvents, UInt32 inNumEvents) {
  if (inNumEvents > 0 && inEvents == nullptr) return kAudio_ParamError;
  if (inNumEvents > kMaxScheduledParameterEvents) return kAudioUnitErr_CannotDoInCurrentContext;
  // All are checked first, so that applying them later cannot fail.
  for (UInt32 i = 0; i < inNumEvents; ++i) {
    const AudioUnitParameterEvent& event = inEvents[i];
    if (event.eventType != kParameterEvent_Immediate && event.eventType != kParameterEvent_Ramped) {
      return kAudio_ParamError;
    }
    AUElement* element = nullptr;
    const OSStatus result = FindElement(event.scope, event.element, element);
    if (result != noErr) return result;
    if (!element->HasParameter(event.parameter)) return kAudioUnitErr_InvalidParameter;
  }
  const PendingEventsLock lock(mPendingEventsBusy);
  if (inNumEvents > kMaxScheduledParameterEvents - mNumPendingEvents) return kAudioUnitErr_CannotDoInCurrentContext;
  for (UInt32 i = 0; i < inNumEvents; ++i) mPendingEvents[mNumPendingEvents++] = inEvents[i];
  return noErr;
}

void AUBase::TakeScheduledParameters() {
  if (mPendingEventsBusy.test_and_set(std::memory_order_acquire)) return;  // never waits
  for (UInt32 i = 0; i < mNumPendingEvents && mNumParameterEvents < kMaxScheduledParameterEvents; ++i) {
    mParameterEvents[mNumParameterEvents++] = mPendingEvents[i];
  }
  mNumPendingEvents = 0;
  mPendingEventsBusy.clear(std::memory_order_release);
}

void AUBase::SortScheduledParameters() {
  // Insertion sort: stable, so events at one offset keep the host's order.
  for (UInt32 i = 1; i < mNumParameterEvents; ++i) {
    const AudioUnitParameterEvent event = mParameterEvents[i];
    UInt32 j = i;
    for (; j > 0 && EventOffset(mParameterEvents[j - 1]) > EventOffset(event); --j) {
      mParameterEvents[j] = mParameterEvents[j - 1];
    }
    mParameterEvents[j] = event;
  }
}

void AUBase::ApplyEvent(const AudioUnitParameterEvent& event) {
  // A ramp holds its start value: the glide within each slice is the unit's own.
  const AudioUnitParameterValue value = event.eventType == kParameterEvent_Ramped
                                            ? event.eventValues.ramp.startValue
                                            : event.eventValues.immediate.value;
  GetScope(event.scope)->GetElement(event.element)->SetParameter(event.parameter, value);
}

void AUBase::ApplyScheduledParameters() {
  TakeScheduledParameters();
  SortScheduledParameters();
  for (UInt32 i = 0; i < mNumParameterEvents; ++i) ApplyEvent(mParameterEvents[i]);
  mNumParameterEvents = 0;
}

OSStatus AUBase::ProcessForScheduledParams(UInt32 inFramesToProcess, void* inUserData) {
  TakeScheduledParameters();
  SortScheduledParameters();
  UInt32 next = 0;
  UInt32 start = 0;
  OSStatus result = noErr;
  for (;;) {
    while (next < mNumParameterEvents && EventOffset(mParameterEvents[next]) <= start) {
      ApplyEvent(mParameterEvents[next++]);
    }
    const UInt32 end = next < mNumParameterEvents && EventOffset(mParameterEvents[next]) < inFramesToProcess
                           ? EventOffset(mParameterEvents[next])
                           : inFramesToProcess;
    result = ProcessScheduledSlice(inUserData, start, end - start, inFramesToProcess);
    start = end;
    if (result != noErr || start >= inFramesToProcess) break;
  }
  // Offsets at or past the end take effect from the next render call.
  while (next < mNumParameterEvents) ApplyEvent(mParameterEvents[next++]);
  mNumParameterEvents = 0;
  return result;
}

}  // namespace ausdk
