/* The calls a host, or a unit pulling from another unit, makes on an
 * instance: each fills a call record and hands it to the instance's entry. */
#ifndef AUSDK_AUDIO_UNIT_CALLS_H
#define AUSDK_AUDIO_UNIT_CALLS_H

#include <string.h>

#include "ausdk/AUComponent.h"

#ifdef __cplusplus
extern "C" {
#endif

static inline ComponentCall AUSDKMakeCall(SInt32 selector) {
  ComponentCall call;
  memset(&call, 0, sizeof call);
  call.selector = selector;
  return call;
}

static inline OSStatus AUSDKSendCall(AudioComponentInstance instance, const ComponentCall* call) {
  if (instance == NULL || instance->entry == NULL) return kAudio_ParamError;
  return instance->entry(call, instance);
}

/* A call that carries nothing but its selector. */
static inline OSStatus AUSDKSendSelector(AudioComponentInstance instance, SInt32 selector) {
  ComponentCall call = AUSDKMakeCall(selector);
  return AUSDKSendCall(instance, &call);
}

/* [host main thread] on a record whose storage is NULL */
static inline OSStatus CallComponentOpen(AudioComponentInstance instance) {
  return AUSDKSendSelector(instance, kComponentOpenSelect);
}

/* [host main thread] uninitialises and destroys the unit */
static inline OSStatus CallComponentClose(AudioComponentInstance instance) {
  return AUSDKSendSelector(instance, kComponentCloseSelect);
}

/* [any thread] the result is the unit's version, or a negative error */
static inline OSStatus GetComponentVersion(AudioComponentInstance instance) {
  return AUSDKSendSelector(instance, kComponentVersionSelect);
}

/* [host main thread] */
static inline OSStatus AudioUnitInitialize(AudioUnit unit) {
  return AUSDKSendSelector(unit, kAudioUnitInitializeSelect);
}

/* [host main thread] */
static inline OSStatus AudioUnitUninitialize(AudioUnit unit) {
  return AUSDKSendSelector(unit, kAudioUnitUninitializeSelect);
}

/* [host main thread] */
static inline OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                                AudioUnitElement element, UInt32* outDataSize,
                                                Boolean* outWritable) {
  ComponentCall call = AUSDKMakeCall(kAudioUnitGetPropertyInfoSelect);
  call.args.getPropertyInfo.propertyID = id;
  call.args.getPropertyInfo.scope = scope;
  call.args.getPropertyInfo.element = element;
  call.args.getPropertyInfo.outDataSize = outDataSize;
  call.args.getPropertyInfo.outWritable = outWritable;
  return AUSDKSendCall(unit, &call);
}

/* [host main thread] */
static inline OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                            AudioUnitElement element, void* outData, UInt32* ioDataSize) {
  ComponentCall call = AUSDKMakeCall(kAudioUnitGetPropertySelect);
  call.args.getProperty.propertyID = id;
  call.args.getProperty.scope = scope;
  call.args.getProperty.element = element;
  call.args.getProperty.outData = outData;
  call.args.getProperty.ioDataSize = ioDataSize;
  return AUSDKSendCall(unit, &call);
}

/* [host main thread] */
static inline OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                            AudioUnitElement element, const void* inData, UInt32 inDataSize) {
  ComponentCall call = AUSDKMakeCall(kAudioUnitSetPropertySelect);
  call.args.setProperty.propertyID = id;
  call.args.setProperty.scope = scope;
  call.args.setProperty.element = element;
  call.args.setProperty.dataSize = inDataSize;
  call.args.setProperty.inData = inData;
  return AUSDKSendCall(unit, &call);
}

/* [any thread] */
static inline OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                                             AudioUnitElement element, AudioUnitParameterValue* outValue) {
  ComponentCall call = AUSDKMakeCall(kAudioUnitGetParameterSelect);
  call.args.getParameter.parameterID = id;
  call.args.getParameter.scope = scope;
  call.args.getParameter.element = element;
  call.args.getParameter.outValue = outValue;
  return AUSDKSendCall(unit, &call);
}

/* [any thread] the value is in force from the next render slice */
static inline OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                                             AudioUnitElement element, AudioUnitParameterValue value,
                                             UInt32 inBufferOffsetInFrames) {
  ComponentCall call = AUSDKMakeCall(kAudioUnitSetParameterSelect);
  call.args.setParameter.parameterID = id;
  call.args.setParameter.scope = scope;
  call.args.setParameter.element = element;
  call.args.setParameter.value = value;
  call.args.setParameter.bufferOffsetInFrames = inBufferOffsetInFrames;
  return AUSDKSendCall(unit, &call);
}

/* [any thread] events for the next render call, offsets in its frames */
static inline OSStatus AudioUnitScheduleParameters(AudioUnit unit, const AudioUnitParameterEvent* events,
                                                   UInt32 numEvents) {
  ComponentCall call = AUSDKMakeCall(kAudioUnitScheduleParametersSelect);
  call.args.scheduleParameters.events = events;
  call.args.scheduleParameters.numEvents = numEvents;
  return AUSDKSendCall(unit, &call);
}

/* [host main thread, or render thread between render calls] */
static inline OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element) {
  ComponentCall call = AUSDKMakeCall(kAudioUnitResetSelect);
  call.args.reset.scope = scope;
  call.args.reset.element = element;
  return AUSDKSendCall(unit, &call);
}

/* [render thread] */
static inline OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags,
                                       const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                                       UInt32 inNumberFrames, AudioBufferList* ioData) {
  ComponentCall call = AUSDKMakeCall(kAudioUnitRenderSelect);
  call.args.render.ioActionFlags = ioActionFlags;
  call.args.render.inTimeStamp = inTimeStamp;
  call.args.render.inOutputBusNumber = inOutputBusNumber;
  call.args.render.inNumberFrames = inNumberFrames;
  call.args.render.ioData = ioData;
  return AUSDKSendCall(unit, &call);
}

#ifdef __cplusplus
}
#endif

#endif
