/* The Core Audio types that cross the Audio Unit interface: plain C records
 * with fixed-width fields, laid out as on macOS x86-64, and the basic
 * Mac integer and float names the interface is written in. */
#ifndef AUSDK_CORE_AUDIO_TYPES_H
#define AUSDK_CORE_AUDIO_TYPES_H

#include <stddef.h>
#include <stdint.h>

#include "ausdk/LayoutCheck.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t OSStatus;
typedef uint8_t Boolean;
typedef int16_t SInt16;
typedef uint16_t UInt16;
typedef int32_t SInt32;
typedef uint32_t UInt32;
typedef uint64_t UInt64;
typedef float Float32;
typedef double Float64;
typedef UInt32 OSType; /* a four-character code, first character in the high byte */

/* Stands in for CoreFoundation's string: a constant, NUL-terminated UTF-8
 * string that outlives every use the interface makes of it. */
typedef const char* CFStringRef;
/* Never created here: no unit of ours has named parameter values. */
typedef const struct __CFArray* CFArrayRef;

enum {
  noErr = 0,
  kAudio_UnimplementedError = -4,
  kAudio_ParamError = -50,
  kAudio_MemFullError = -108
};

typedef struct AudioStreamBasicDescription {
  Float64 mSampleRate;
  UInt32 mFormatID;
  UInt32 mFormatFlags;
  UInt32 mBytesPerPacket;
  UInt32 mFramesPerPacket;
  UInt32 mBytesPerFrame;
  UInt32 mChannelsPerFrame;
  UInt32 mBitsPerChannel;
  UInt32 mReserved;
} AudioStreamBasicDescription;

enum { kAudioFormatLinearPCM = 0x6C70636D /* 'lpcm' */ };

enum {
  kAudioFormatFlagIsFloat = 1u << 0,
  kAudioFormatFlagIsBigEndian = 1u << 1,
  kAudioFormatFlagIsSignedInteger = 1u << 2,
  kAudioFormatFlagIsPacked = 1u << 3,
  kAudioFormatFlagIsAlignedHigh = 1u << 4,
  kAudioFormatFlagIsNonInterleaved = 1u << 5,
  kAudioFormatFlagIsNonMixable = 1u << 6,
  kAudioFormatFlagsNativeEndian = 0, /* x86-64 is little-endian */
  kAudioFormatFlagsNativeFloatPacked = kAudioFormatFlagIsFloat | kAudioFormatFlagsNativeEndian | kAudioFormatFlagIsPacked
};

typedef struct AudioBuffer {
  UInt32 mNumberChannels;
  UInt32 mDataByteSize;
  void* mData;
} AudioBuffer;

/* Variable length: mNumberBuffers buffers follow the count. */
typedef struct AudioBufferList {
  UInt32 mNumberBuffers;
  AudioBuffer mBuffers[1];
} AudioBufferList;

typedef struct SMPTETime {
  SInt16 mSubframes;
  SInt16 mSubframeDivisor;
  UInt32 mCounter;
  UInt32 mType;
  UInt32 mFlags;
  SInt16 mHours;
  SInt16 mMinutes;
  SInt16 mSeconds;
  SInt16 mFrames;
} SMPTETime;

typedef struct AudioTimeStamp {
  Float64 mSampleTime;
  UInt64 mHostTime;
  Float64 mRateScalar;
  UInt64 mWordClockTime;
  SMPTETime mSMPTETime;
  UInt32 mFlags;
  UInt32 mReserved;
} AudioTimeStamp;

enum { kAudioTimeStampSampleTimeValid = 1u << 0 };

AUSDK_LAYOUT(sizeof(AudioStreamBasicDescription) == 40);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mSampleRate) == 0);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mFormatID) == 8);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mFormatFlags) == 12);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mBytesPerPacket) == 16);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mFramesPerPacket) == 20);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mBytesPerFrame) == 24);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mChannelsPerFrame) == 28);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mBitsPerChannel) == 32);
AUSDK_LAYOUT(offsetof(AudioStreamBasicDescription, mReserved) == 36);

AUSDK_LAYOUT(sizeof(AudioBuffer) == 16);
AUSDK_LAYOUT(offsetof(AudioBuffer, mNumberChannels) == 0);
AUSDK_LAYOUT(offsetof(AudioBuffer, mDataByteSize) == 4);
AUSDK_LAYOUT(offsetof(AudioBuffer, mData) == 8);
AUSDK_LAYOUT(sizeof(AudioBufferList) == 24);
AUSDK_LAYOUT(offsetof(AudioBufferList, mNumberBuffers) == 0);
AUSDK_LAYOUT(offsetof(AudioBufferList, mBuffers) == 8);

AUSDK_LAYOUT(sizeof(SMPTETime) == 24);
AUSDK_LAYOUT(offsetof(SMPTETime, mSubframes) == 0);
AUSDK_LAYOUT(offsetof(SMPTETime, mSubframeDivisor) == 2);
AUSDK_LAYOUT(offsetof(SMPTETime, mCounter) == 4);
AUSDK_LAYOUT(offsetof(SMPTETime, mType) == 8);
AUSDK_LAYOUT(offsetof(SMPTETime, mFlags) == 12);
AUSDK_LAYOUT(offsetof(SMPTETime, mHours) == 16);
AUSDK_LAYOUT(offsetof(SMPTETime, mMinutes) == 18);
AUSDK_LAYOUT(offsetof(SMPTETime, mSeconds) == 20);
AUSDK_LAYOUT(offsetof(SMPTETime, mFrames) == 22);

AUSDK_LAYOUT(sizeof(AudioTimeStamp) == 64);
AUSDK_LAYOUT(offsetof(AudioTimeStamp, mSampleTime) == 0);
AUSDK_LAYOUT(offsetof(AudioTimeStamp, mHostTime) == 8);
AUSDK_LAYOUT(offsetof(AudioTimeStamp, mRateScalar) == 16);
AUSDK_LAYOUT(offsetof(AudioTimeStamp, mWordClockTime) == 24);
AUSDK_LAYOUT(offsetof(AudioTimeStamp, mSMPTETime) == 32);
AUSDK_LAYOUT(offsetof(AudioTimeStamp, mFlags) == 56);
AUSDK_LAYOUT(offsetof(AudioTimeStamp, mReserved) == 60);

#ifdef __cplusplus
}
#endif

#endif
