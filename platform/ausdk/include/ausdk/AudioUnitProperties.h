/* Scopes, properties, parameter descriptions and the records that carry
 * property values across the Audio Unit interface. */
#ifndef AUSDK_AUDIO_UNIT_PROPERTIES_H
#define AUSDK_AUDIO_UNIT_PROPERTIES_H

#include "ausdk/CoreAudioTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef UInt32 AudioUnitPropertyID;
typedef UInt32 AudioUnitScope;
typedef UInt32 AudioUnitElement;
typedef UInt32 AudioUnitParameterID;
typedef Float32 AudioUnitParameterValue;
typedef UInt32 AudioUnitParameterUnit;
typedef UInt32 AudioUnitParameterOptions;
typedef UInt32 AudioUnitRenderActionFlags;

typedef struct ComponentInstanceRecord ComponentInstanceRecord;
typedef ComponentInstanceRecord* AudioComponentInstance;
typedef AudioComponentInstance AudioUnit;

enum {
  kAudioUnitScope_Global = 0,
  kAudioUnitScope_Input = 1,
  kAudioUnitScope_Output = 2
};

/* Sizes are those of the value's type; "write" marks the settable ones. */
enum {
  kAudioUnitProperty_ClassInfo = 0,              /* global; an XML property list; read, write */
  kAudioUnitProperty_MakeConnection = 1,         /* input; AudioUnitConnection; write */
  kAudioUnitProperty_SampleRate = 2,             /* input, output; Float64; read, write */
  kAudioUnitProperty_ParameterList = 3,          /* any; AudioUnitParameterID[]; read */
  kAudioUnitProperty_ParameterInfo = 4,          /* any, element = parameter id; AudioUnitParameterInfo; read */
  kAudioUnitProperty_StreamFormat = 8,           /* input, output; AudioStreamBasicDescription; read, write */
  kAudioUnitProperty_ElementCount = 11,          /* any; UInt32; read */
  kAudioUnitProperty_Latency = 12,               /* global; Float64 seconds; read */
  kAudioUnitProperty_SupportedNumChannels = 13,  /* global; answered only by units with a channel table */
  kAudioUnitProperty_MaximumFramesPerSlice = 14, /* global; UInt32; read, write */
  kAudioUnitProperty_ParameterValueStrings = 16, /* any, element = parameter id; CFArrayRef; read */
  kAudioUnitProperty_TailTime = 20,              /* global; Float64 seconds; read */
  kAudioUnitProperty_BypassEffect = 21,          /* global; UInt32; read, write */
  kAudioUnitProperty_SetRenderCallback = 23,     /* input; AURenderCallbackStruct; write */
  kAudioUnitProperty_InPlaceProcessing = 29      /* global; UInt32; read, write */
};

enum { kAudioUnitParameterUnit_Generic = 0 };

/* Flags above bit 30 do not fit a C enumerator. */
#define kAudioUnitParameterFlag_HasCFNameString ((AudioUnitParameterOptions)1u << 27)
#define kAudioUnitParameterFlag_IsReadable ((AudioUnitParameterOptions)1u << 30)
#define kAudioUnitParameterFlag_IsWritable ((AudioUnitParameterOptions)1u << 31)

typedef struct AudioUnitParameterInfo {
  char name[52];              /* UTF-8, NUL-terminated */
  CFStringRef unitName;
  UInt32 clumpID;
  CFStringRef cfNameString;
  AudioUnitParameterUnit unit;
  AudioUnitParameterValue minValue;
  AudioUnitParameterValue maxValue;
  AudioUnitParameterValue defaultValue;
  AudioUnitParameterOptions flags;
} AudioUnitParameterInfo;

typedef OSStatus (*AURenderCallback)(void* inRefCon, AudioUnitRenderActionFlags* ioActionFlags,
                                     const AudioTimeStamp* inTimeStamp, UInt32 inBusNumber,
                                     UInt32 inNumberFrames, AudioBufferList* ioData);

typedef struct AURenderCallbackStruct {
  AURenderCallback inputProc; /* NULL disconnects */
  void* inputProcRefCon;
} AURenderCallbackStruct;

typedef struct AudioUnitConnection {
  AudioUnit sourceAudioUnit; /* NULL disconnects */
  UInt32 sourceOutputNumber;
  UInt32 destInputNumber;
} AudioUnitConnection;

AUSDK_LAYOUT(sizeof(AudioUnitParameterInfo) == 104);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, name) == 0);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, unitName) == 56);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, clumpID) == 64);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, cfNameString) == 72);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, unit) == 80);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, minValue) == 84);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, maxValue) == 88);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, defaultValue) == 92);
AUSDK_LAYOUT(offsetof(AudioUnitParameterInfo, flags) == 96);

AUSDK_LAYOUT(sizeof(AURenderCallbackStruct) == 16);
AUSDK_LAYOUT(offsetof(AURenderCallbackStruct, inputProc) == 0);
AUSDK_LAYOUT(offsetof(AURenderCallbackStruct, inputProcRefCon) == 8);

AUSDK_LAYOUT(sizeof(AudioUnitConnection) == 16);
AUSDK_LAYOUT(offsetof(AudioUnitConnection, sourceAudioUnit) == 0);
AUSDK_LAYOUT(offsetof(AudioUnitConnection, sourceOutputNumber) == 8);
AUSDK_LAYOUT(offsetof(AudioUnitConnection, destInputNumber) == 12);

#ifdef __cplusplus
}
#endif

#endif
