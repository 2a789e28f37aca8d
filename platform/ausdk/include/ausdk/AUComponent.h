/* The component interface: the instance record a host opens, the call
 * record its entry receives, the selectors, render flags, parameter events
 * and error codes. */
#ifndef AUSDK_AU_COMPONENT_H
#define AUSDK_AU_COMPONENT_H

#include "ausdk/AudioUnitProperties.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Defines the binary contract between a host and a unit: an operation travels as one fixed-size
   call record through the single entry pointer kept in the instance record. A caller zeroes the
   call record, sets the selector, fills the matching arguments and passes it to the entry along
   with the instance. The unit answers with an OSStatus and writes results through the pointers it
   was given. The unit's object sits in the instance's storage between Open and Close, so those two
   calls bracket the others. The layout conditions at the end pin sizes and offsets, because host
   and unit must agree on them byte for byte. */
typedef struct AudioComponentDescription {
  OSType componentType;
  OSType componentSubType;
  OSType componentManufacturer;
  UInt32 componentFlags;
  UInt32 componentFlagsMask;
} AudioComponentDescription;

/* Spelled in hex because C leaves the value of a multi-character constant to the implementation;
   here the first letter is the highest byte. */
enum { kAudioUnitType_Effect = 0x61756678 /* 'aufx' */ };

/* Named ahead of its definition so that the entry's signature can take a pointer to it. */
typedef struct ComponentCall ComponentCall;

/* A unit's entry: receives every call for every instance of the unit. */
typedef OSStatus (*AudioComponentEntryProc)(const ComponentCall* call, AudioComponentInstance instance);

/* Made by the host for each instance it opens; the unit reaches its own
 * registration through it, and other units reach its entry. */
struct ComponentInstanceRecord {
  AudioComponentDescription description; /* as registered by the unit's bundle */
  /* Fills bytes 20 to 23: five 4-byte fields end at 20, and the 8-byte entry pointer has to start
     at 24. */
  UInt32 reserved;
  /* AUSDKSendCall checks this for NULL and returns kAudio_ParamError instead of calling through
     it. */
  AudioComponentEntryProc entry;
  void* storage; /* the unit's object: set by Open, cleared by Close, the host never touches it */
};

/* Calls common to all components are negative and audio unit calls positive, so the two ranges
   cannot collide. These numbers are part of the binary interface: renumbering one breaks hosts and
   units already built. */
enum {
  kComponentOpenSelect = -1,
  kComponentCloseSelect = -2,
  kComponentVersionSelect = -4, /* the call's result is the version */
  kAudioUnitInitializeSelect = 0x0001,
  kAudioUnitUninitializeSelect = 0x0002,
  kAudioUnitGetPropertyInfoSelect = 0x0003,
  kAudioUnitGetPropertySelect = 0x0004,
  kAudioUnitSetPropertySelect = 0x0005,
  kAudioUnitGetParameterSelect = 0x0006,
  kAudioUnitSetParameterSelect = 0x0007,
  kAudioUnitResetSelect = 0x0009,
  kAudioUnitRenderSelect = 0x000E,
  kAudioUnitScheduleParametersSelect = 0x0011
};

enum {
  kParameterEvent_Immediate = 1,
  kParameterEvent_Ramped = 2
};

/* One fixed 32-byte record serves both kinds of event, so a batch can be passed as a plain array. */
typedef struct AudioUnitParameterEvent {
  AudioUnitScope scope;
  AudioUnitElement element;
  AudioUnitParameterID parameter;
  UInt32 eventType; /* kParameterEvent_Immediate or kParameterEvent_Ramped */
  /* Only eventType tells which member is valid. Both offsets lie at byte 16, but byte 20 holds a
     ramp's duration or an immediate event's value, so reading the wrong member turns a frame count
     into a float's bits. */
  union {
    struct {
      /* Signed, unlike the immediate offset, so it can express a start before frame 0: a 256-frame
         ramp starting at -64 has 192 frames left from frame 0. */
      SInt32 startBufferOffset;
      UInt32 durationInFrames;
      AudioUnitParameterValue startValue;
      AudioUnitParameterValue endValue;
    } ramp;
    struct {
      UInt32 bufferOffset;
      AudioUnitParameterValue value;
    } immediate;
  } eventValues;
} AudioUnitParameterEvent;

enum {
  /* A single bit (value 16) in a flags word, so test and set it with a mask to keep the other
     bits. */
  kAudioUnitRenderAction_OutputIsSilence = 1u << 4
};

enum {
  /* The cast is needed because the constant does not fit a signed 32-bit value as written; it
     becomes -2147450878, negative like the other errors. */
  badComponentSelector = (OSStatus)0x80008002,
  kAudioUnitErr_InvalidProperty = -10879,
  kAudioUnitErr_InvalidParameter = -10878,
  kAudioUnitErr_InvalidElement = -10877,
  kAudioUnitErr_NoConnection = -10876,
  kAudioUnitErr_TooManyFramesToProcess = -10874,
  kAudioUnitErr_FormatNotSupported = -10868,
  kAudioUnitErr_Uninitialized = -10867,
  kAudioUnitErr_InvalidScope = -10866,
  kAudioUnitErr_PropertyNotWritable = -10865,
  kAudioUnitErr_CannotDoInCurrentContext = -10863,
  kAudioUnitErr_InvalidPropertyValue = -10851,
  kAudioUnitErr_Initialized = -10849
};

/* One call: the selector and, in the member named after it, its arguments.
 * Open, Close, Version, Initialize and Uninitialize take none. */
struct ComponentCall {
  /* Decides which member of args may be read. Signed, because the component selectors are
     negative. */
  SInt32 selector;
  UInt32 reserved;
  /* The largest members take 32 bytes. The entry gets the record as const, so results can leave
     only through the pointers held here, which const does not protect. */
  union {
    struct {
      AudioUnitPropertyID propertyID;
      AudioUnitScope scope;
      AudioUnitElement element;
      UInt32 reserved;
      UInt32* outDataSize; /* may be NULL */
      Boolean* outWritable; /* may be NULL */
    } getPropertyInfo;
    struct {
      AudioUnitPropertyID propertyID;
      AudioUnitScope scope;
      AudioUnitElement element;
      UInt32 reserved;
      void* outData;
      UInt32* ioDataSize; /* in: room at outData; out: bytes written */
    } getProperty;
    struct {
      AudioUnitPropertyID propertyID;
      AudioUnitScope scope;
      AudioUnitElement element;
      /* Takes bytes 20 to 23, where getProperty has padding, so the data pointer is still aligned
         at 24. */
      UInt32 dataSize;
      const void* inData;
    } setProperty;
    struct {
      AudioUnitParameterID parameterID;
      AudioUnitScope scope;
      AudioUnitElement element;
      UInt32 reserved;
      AudioUnitParameterValue* outValue;
    } getParameter;
    struct {
      AudioUnitParameterID parameterID;
      AudioUnitScope scope;
      AudioUnitElement element;
      AudioUnitParameterValue value;
      UInt32 bufferOffsetInFrames;
    } setParameter;
    struct {
      /* The record carries only the array's address; numEvents is its length in events, not bytes. */
      const AudioUnitParameterEvent* events;
      UInt32 numEvents;
      UInt32 reserved;
    } scheduleParameters;
    struct {
      AudioUnitScope scope;
      AudioUnitElement element;
    } reset;
    struct {
      AudioUnitRenderActionFlags* ioActionFlags;
      const AudioTimeStamp* inTimeStamp;
      UInt32 inOutputBusNumber;
      UInt32 inNumberFrames;
      AudioBufferList* ioData; /* NULL mData pointers: the unit lends its own buffers */
    } render;
  } args;
};

/* Five 4-byte fields without padding: 5 x 4 = 20. */
AUSDK_LAYOUT(sizeof(AudioComponentDescription) == 20);
AUSDK_LAYOUT(offsetof(AudioComponentDescription, componentType) == 0);
AUSDK_LAYOUT(offsetof(AudioComponentDescription, componentSubType) == 4);
AUSDK_LAYOUT(offsetof(AudioComponentDescription, componentManufacturer) == 8);
AUSDK_LAYOUT(offsetof(AudioComponentDescription, componentFlags) == 12);
AUSDK_LAYOUT(offsetof(AudioComponentDescription, componentFlagsMask) == 16);

AUSDK_LAYOUT(sizeof(ComponentInstanceRecord) == 40);
AUSDK_LAYOUT(offsetof(ComponentInstanceRecord, description) == 0);
AUSDK_LAYOUT(offsetof(ComponentInstanceRecord, reserved) == 20);
AUSDK_LAYOUT(offsetof(ComponentInstanceRecord, entry) == 24);
AUSDK_LAYOUT(offsetof(ComponentInstanceRecord, storage) == 32);

/* 16 bytes of common fields plus the 16-byte ramp, the larger union member; an immediate event
   leaves the last 8 bytes unused. */
AUSDK_LAYOUT(sizeof(AudioUnitParameterEvent) == 32);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, scope) == 0);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, element) == 4);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, parameter) == 8);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, eventType) == 12);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, eventValues.ramp.startBufferOffset) == 16);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, eventValues.ramp.durationInFrames) == 20);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, eventValues.ramp.startValue) == 24);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, eventValues.ramp.endValue) == 28);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, eventValues.immediate.bufferOffset) == 16);
AUSDK_LAYOUT(offsetof(AudioUnitParameterEvent, eventValues.immediate.value) == 20);

/* 8 bytes of selector and padding plus the 32-byte union. A new member larger than 32 bytes would
   change this size and break the agreed layout. */
AUSDK_LAYOUT(sizeof(ComponentCall) == 40);
AUSDK_LAYOUT(offsetof(ComponentCall, selector) == 0);
AUSDK_LAYOUT(offsetof(ComponentCall, reserved) == 4);
AUSDK_LAYOUT(offsetof(ComponentCall, args) == 8);
AUSDK_LAYOUT(offsetof(ComponentCall, args.getPropertyInfo.propertyID) == 8);
AUSDK_LAYOUT(offsetof(ComponentCall, args.getPropertyInfo.scope) == 12);
AUSDK_LAYOUT(offsetof(ComponentCall, args.getPropertyInfo.element) == 16);
AUSDK_LAYOUT(offsetof(ComponentCall, args.getPropertyInfo.outDataSize) == 24);
AUSDK_LAYOUT(offsetof(ComponentCall, args.getPropertyInfo.outWritable) == 32);
AUSDK_LAYOUT(offsetof(ComponentCall, args.getProperty.outData) == 24);
AUSDK_LAYOUT(offsetof(ComponentCall, args.getProperty.ioDataSize) == 32);
AUSDK_LAYOUT(offsetof(ComponentCall, args.setProperty.dataSize) == 20);
AUSDK_LAYOUT(offsetof(ComponentCall, args.setProperty.inData) == 24);
AUSDK_LAYOUT(offsetof(ComponentCall, args.getParameter.outValue) == 24);
AUSDK_LAYOUT(offsetof(ComponentCall, args.setParameter.value) == 20);
AUSDK_LAYOUT(offsetof(ComponentCall, args.setParameter.bufferOffsetInFrames) == 24);
AUSDK_LAYOUT(offsetof(ComponentCall, args.scheduleParameters.events) == 8);
AUSDK_LAYOUT(offsetof(ComponentCall, args.scheduleParameters.numEvents) == 16);
AUSDK_LAYOUT(offsetof(ComponentCall, args.reset.scope) == 8);
AUSDK_LAYOUT(offsetof(ComponentCall, args.reset.element) == 12);
AUSDK_LAYOUT(offsetof(ComponentCall, args.render.ioActionFlags) == 8);
AUSDK_LAYOUT(offsetof(ComponentCall, args.render.inTimeStamp) == 16);
AUSDK_LAYOUT(offsetof(ComponentCall, args.render.inOutputBusNumber) == 24);
AUSDK_LAYOUT(offsetof(ComponentCall, args.render.inNumberFrames) == 28);
/* The last pointer fills bytes 32 to 39, so render uses the whole union and has no room for
   another argument. */
AUSDK_LAYOUT(offsetof(ComponentCall, args.render.ioData) == 32);

#ifdef __cplusplus
}
#endif

#endif
