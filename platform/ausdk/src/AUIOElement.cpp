/*
 * Fetches an element's input audio from whichever source it has, a connected unit or a host
 * callback. Setting either source clears the other, so at most one is in force when PullInput
 * runs.
 */
#include "ausdk/AUIOElement.h"

#include "ausdk/AudioUnitCalls.h"

namespace ausdk {

AudioStreamBasicDescription CanonicalStreamFormat(Float64 sampleRate, UInt32 channels) {
  AudioStreamBasicDescription f{};
  f.mSampleRate = sampleRate;
  f.mFormatID = kAudioFormatLinearPCM;
  f.mFormatFlags = kAudioFormatFlagsNativeFloatPacked | kAudioFormatFlagIsNonInterleaved;
  // Each channel has a buffer of its own, so a frame or packet is one 4-byte sample however many
  // channels there are.
  f.mBytesPerPacket = sizeof(Float32);
  f.mFramesPerPacket = 1;
  f.mBytesPerFrame = sizeof(Float32);
  f.mChannelsPerFrame = channels;
  f.mBitsPerChannel = 32;
  return f;
}

void AUInputElement::SetInputCallback(const AURenderCallbackStruct& callback) {
  mCallback = callback;
  mConnection = AudioUnitConnection{};
}

void AUInputElement::SetConnection(const AudioUnitConnection& connection) {
  mConnection = connection;
  mCallback = AURenderCallbackStruct{};
}

OSStatus AUInputElement::PullInput(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                                   AudioUnitElement inElement, UInt32 inNumberFrames) {
  OSStatus result;
  if (mConnection.sourceAudioUnit != nullptr) {
    // The source unit lends the memory of its own output.
    AudioBufferList& list = mBuffers.PrepareNullBuffer(inNumberFrames);
    result = AudioUnitRender(mConnection.sourceAudioUnit, &ioActionFlags, &inTimeStamp,
                             mConnection.sourceOutputNumber, inNumberFrames, &list);
  } else if (mCallback.inputProc != nullptr) {
    // Unlike a connected unit, a callback is given memory to fill, so the list points at this
    // element's own samples.
    AudioBufferList& list = mBuffers.PrepareBuffer(inNumberFrames);
    result = mCallback.inputProc(mCallback.inputProcRefCon, &ioActionFlags, &inTimeStamp, inElement,
                                 inNumberFrames, &list);
  } else {
    return kAudioUnitErr_NoConnection;
  }
  if (result != noErr) return result;
  // A source may change the list it is handed. The layout is checked again so that later code can
  // read inNumberFrames from every channel without meeting a null or short buffer.
  return HoldsFrames(mBuffers.GetBufferList(), NumberChannels(), inNumberFrames) ? noErr : kAudio_ParamError;
}

}  // namespace ausdk
