/*
 * Carries a host's calls into a unit and runs its life from element creation through initialising
 * and rendering to clean-up. ComponentEntryDispatch picks the handler by selector, after refusing
 * null pointers that it would have to dereference itself. Parameter calls go to an element found
 * by scope and number, so CreateElements has to run before them. mInitialized ties the rest
 * together: DoInitialize sets it once the buffers exist, DoRender refuses to work without it, and
 * DoCleanup clears it.
 */
#include "ausdk/AUBase.h"

#include "ausdk/ScopedFlushToZero.h"

namespace ausdk {

// Only the counts are stored here; CreateElements makes the elements from them later.
AUBase::AUBase(AudioComponentInstance inInstance, UInt32 numInputElements, UInt32 numOutputElements)
    : ComponentBase(inInstance), mNumInputElements(numInputElements), mNumOutputElements(numOutputElements) {}

// A repeated call returns at once, so existing elements keep their formats and parameter values.
void AUBase::CreateElements() {
  if (mElementsCreated) return;
  // The global scope gets a single element, number 0, the one RequireGlobal insists on.
  mGlobals.AddElement(std::make_unique<AUElement>());
  const AudioStreamBasicDescription format = CanonicalStreamFormat(kDefaultSampleRate, kDefaultChannels);
  for (UInt32 i = 0; i < mNumInputElements; ++i) mInputs.AddElement(std::make_unique<AUInputElement>(format));
  for (UInt32 i = 0; i < mNumOutputElements; ++i) mOutputs.AddElement(std::make_unique<AUOutputElement>(format));
  mElementsCreated = true;
}

// Null stands for a scope the unit does not have; callers with an unchecked scope must test for
// it.
AUScope* AUBase::GetScope(AudioUnitScope inScope) {
  switch (inScope) {
    case kAudioUnitScope_Global: return &mGlobals;
    case kAudioUnitScope_Input: return &mInputs;
    case kAudioUnitScope_Output: return &mOutputs;
    default: return nullptr;
  }
}

// The scope is tested first, so a call wrong in both gets kAudioUnitErr_InvalidScope. In that case
// outElement is left untouched, while a missing element sets it to null.
OSStatus AUBase::FindElement(AudioUnitScope inScope, AudioUnitElement inElement, AUElement*& outElement) {
  const AUScope* scope = GetScope(inScope);
  if (scope == nullptr) return kAudioUnitErr_InvalidScope;
  outElement = scope->GetElement(inElement);
  if (outElement == nullptr) return kAudioUnitErr_InvalidElement;
  return noErr;
}

// The scope test is what makes the downcast below valid: CreateElements puts input and output
// elements in these two scopes, but a plain AUElement in the global one. A missing element stays
// null through the cast.
OSStatus AUBase::FindIOElement(AudioUnitScope inScope, AudioUnitElement inElement, AUIOElement*& outElement) {
  if (inScope != kAudioUnitScope_Input && inScope != kAudioUnitScope_Output) return kAudioUnitErr_InvalidScope;
  AUElement* element = nullptr;
  const OSStatus result = FindElement(inScope, inElement, element);
  outElement = static_cast<AUIOElement*>(element);
  return result;
}

OSStatus AUBase::ComponentEntryDispatch(const ComponentCall& call) {
  const auto& a = call.args;
  switch (call.selector) {
    case kAudioUnitInitializeSelect:
      return DoInitialize();
    case kAudioUnitUninitializeSelect:
      DoCleanup();
      return noErr;
    case kAudioUnitGetPropertyInfoSelect: {
      // The answers go into locals first, so the host's variables change only on success, and
      // either pointer may be null.
      UInt32 size = 0;
      bool writable = false;
      const OSStatus result = DispatchGetPropertyInfo(a.getPropertyInfo.propertyID, a.getPropertyInfo.scope,
                                                      a.getPropertyInfo.element, size, writable);
      if (result != noErr) return result;
      if (a.getPropertyInfo.outDataSize != nullptr) *a.getPropertyInfo.outDataSize = size;
      if (a.getPropertyInfo.outWritable != nullptr) *a.getPropertyInfo.outWritable = writable;
      return noErr;
    }
    case kAudioUnitGetPropertySelect:
      if (a.getProperty.outData == nullptr || a.getProperty.ioDataSize == nullptr) return kAudio_ParamError;
      return DispatchGetProperty(a.getProperty.propertyID, a.getProperty.scope, a.getProperty.element,
                                 a.getProperty.outData, *a.getProperty.ioDataSize);
    case kAudioUnitSetPropertySelect:
      if (a.setProperty.inData == nullptr) return kAudio_ParamError;
      return DispatchSetProperty(a.setProperty.propertyID, a.setProperty.scope, a.setProperty.element,
                                 a.setProperty.inData, a.setProperty.dataSize);
    case kAudioUnitGetParameterSelect: {
      if (a.getParameter.outValue == nullptr) return kAudio_ParamError;
      AUElement* element = nullptr;
      const OSStatus result = FindElement(a.getParameter.scope, a.getParameter.element, element);
      if (result != noErr) return result;
      // Checked before the value is touched, so an unknown ID gives an error and not a made-up
      // value.
      if (!element->HasParameter(a.getParameter.parameterID)) return kAudioUnitErr_InvalidParameter;
      *a.getParameter.outValue = element->GetParameter(a.getParameter.parameterID);
      return noErr;
    }
    case kAudioUnitSetParameterSelect: {
      AUElement* element = nullptr;
      const OSStatus result = FindElement(a.setParameter.scope, a.setParameter.element, element);
      if (result != noErr) return result;
      if (!element->HasParameter(a.setParameter.parameterID)) return kAudioUnitErr_InvalidParameter;
      element->SetParameter(a.setParameter.parameterID, a.setParameter.value);
      return noErr;
    }
    case kAudioUnitScheduleParametersSelect:
      // The event pointer is checked by ScheduleParameters, which accepts null when the count is
      // zero.
      return ScheduleParameters(a.scheduleParameters.events, a.scheduleParameters.numEvents);
    case kAudioUnitResetSelect:
      return Reset(a.reset.scope, a.reset.element);
    case kAudioUnitRenderSelect:
      if (a.render.ioActionFlags == nullptr || a.render.inTimeStamp == nullptr || a.render.ioData == nullptr) {
        return kAudio_ParamError;
      }
      return DoRender(*a.render.ioActionFlags, *a.render.inTimeStamp, a.render.inOutputBusNumber,
                      a.render.inNumberFrames, *a.render.ioData);
    default:
      return ComponentBase::ComponentEntryDispatch(call);
  }
}

OSStatus AUBase::Reset(AudioUnitScope, AudioUnitElement) { return noErr; }

// Initialising twice is harmless: the second call returns noErr without running Initialize again.
// If Initialize fails, no buffers are made and the unit stays uninitialised.
OSStatus AUBase::DoInitialize() {
  if (mInitialized) return noErr;
  const OSStatus result = Initialize();
  if (result != noErr) return result;
  try {
    for (UInt32 i = 0; i < mNumInputElements; ++i) Input(i)->AllocateBuffers(mMaxFramesPerSlice);
    for (UInt32 i = 0; i < mNumOutputElements; ++i) Output(i)->AllocateBuffers(mMaxFramesPerSlice);
  } catch (...) {  // out of memory: nothing of the attempt stays behind
    // Initialize had succeeded, so Cleanup must undo it. The rethrow leaves the status to the
    // exception handling in ComponentEntryPoint.
    Cleanup();
    DeallocateIOBuffers();
    throw;
  }
  mInitialized = true;
  return noErr;
}

// Without a successful DoInitialize before it, this does nothing, so Cleanup is not run twice for
// one initialisation.
void AUBase::DoCleanup() {
  if (!mInitialized) return;
  Cleanup();
  DeallocateIOBuffers();
  mInitialized = false;
}

void AUBase::DeallocateIOBuffers() {
  for (UInt32 i = 0; i < mNumInputElements; ++i) Input(i)->DeallocateBuffers();
  for (UInt32 i = 0; i < mNumOutputElements; ++i) Output(i)->DeallocateBuffers();
}

OSStatus AUBase::DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                          UInt32 inBusNumber, UInt32 inNumberFrames, AudioBufferList& ioData) {
  // Declared first so that the modes cover Render and whatever it calls on this thread, and are
  // restored on each return path.
  const ScopedFlushToZero flushToZero;
  if (!mInitialized) return kAudioUnitErr_Uninitialized;
  AUOutputElement* const output = Output(inBusNumber);
  if (output == nullptr) return kAudioUnitErr_InvalidElement;
  // The buffers were made for mMaxFramesPerSlice frames: with a limit of 512, a call for 512
  // passes and one for 513 is refused.
  if (inNumberFrames > mMaxFramesPerSlice) return kAudioUnitErr_TooManyFramesToProcess;

  // The host either lends a buffer per channel, each big enough, or lends
  // none and is given the unit's.
  const UInt32 channels = output->NumberChannels();
  if (ioData.mNumberBuffers != channels) return kAudio_ParamError;
  // The first buffer decides which case applies; the loop in the other branch refuses a list that
  // mixes null and non-null pointers.
  const bool hostBuffers = ioData.mBuffers[0].mData != nullptr;
  if (hostBuffers) {
    if (!HoldsFrames(ioData, channels, inNumberFrames)) return kAudio_ParamError;
    output->UseHostBuffers(ioData);
  } else {
    for (UInt32 i = 0; i < channels; ++i) {
      if (ioData.mBuffers[i].mData != nullptr) return kAudio_ParamError;
    }
    output->UseOwnBuffers(inNumberFrames);
  }

  const OSStatus result = Render(ioActionFlags, inTimeStamp, inNumberFrames);
  // With host buffers there is nothing to hand back, and after a failure the host's null pointers
  // stay as they were.
  if (result != noErr || hostBuffers) return result;
  // Valid until the next render call.
  const AudioBufferList& rendered = output->GetBufferList();
  for (UInt32 i = 0; i < channels; ++i) {
    ioData.mBuffers[i].mNumberChannels = 1;
    // Each buffer holds one channel of 4-byte floats, so 512 frames give 2048 bytes.
    ioData.mBuffers[i].mDataByteSize = inNumberFrames * static_cast<UInt32>(sizeof(Float32));
    ioData.mBuffers[i].mData = rendered.mBuffers[i].mData;
  }
  return noErr;
}

}  // namespace ausdk
