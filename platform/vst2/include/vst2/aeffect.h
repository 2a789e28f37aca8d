/* The VST 2.4 binary interface between a host and a plug-in: the effect
 * record, the two callback directions, their opcodes and flags. Written for
 * this project from the interface's published behaviour; plain C, so that
 * any host or plug-in can include it. */
#ifndef KALTRO_VST2_AEFFECT_H
#define KALTRO_VST2_AEFFECT_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define KALTRO_VST_CALL __cdecl
#else
#define KALTRO_VST_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AEffect AEffect;

/* [any host thread] The host's callback, which the plug-in calls. */
typedef intptr_t(KALTRO_VST_CALL* audioMasterCallback)(AEffect* effect, int32_t opcode, int32_t index,
                                                       intptr_t value, void* ptr, float opt);
/* [host threads; see each opcode] Host requests to the plug-in. */
typedef intptr_t(KALTRO_VST_CALL* AEffectDispatcherProc)(AEffect* effect, int32_t opcode, int32_t index,
                                                         intptr_t value, void* ptr, float opt);
/* [audio thread] */
typedef void(KALTRO_VST_CALL* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                                  int32_t sampleFrames);
/* [audio thread] */
typedef void(KALTRO_VST_CALL* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                        int32_t sampleFrames);
/* [any thread] */
typedef void(KALTRO_VST_CALL* AEffectSetParameterProc)(AEffect* effect, int32_t index, float parameter);
/* [any thread] */
typedef float(KALTRO_VST_CALL* AEffectGetParameterProc)(AEffect* effect, int32_t index);

/* [host main thread, effect closed] The plug-in's entry point. */
typedef AEffect*(KALTRO_VST_CALL* VstPluginMainProc)(audioMasterCallback host);

enum { kEffectMagic = 0x56737450 /* 'VstP' */ };

/* The record a plug-in hands to its host. The field order is the
 * interface's; the natural alignment of each target gives the offsets
 * checked below. */
struct AEffect {
  int32_t magic;
  AEffectDispatcherProc dispatcher;
  AEffectProcessProc processAccumulating; /* deprecated: adds into the outputs */
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  int32_t numPrograms;
  int32_t numParams;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t flags;
  intptr_t reserved1;
  intptr_t reserved2;
  int32_t initialDelay;
  int32_t deprecatedRealQualities;
  int32_t deprecatedOffQualities;
  float ioRatio;
  void* object; /* the plug-in's own object */
  void* user;   /* the host's own use */
  int32_t uniqueID;
  int32_t version;
  AEffectProcessProc processReplacing;
  AEffectProcessDoubleProc processDoubleReplacing;
  char future[56];
};

#ifdef __cplusplus
#define KALTRO_VST_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define KALTRO_VST_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#define KALTRO_VST_CHECK_FIELD(field, offset32, offset64)                                       \
  KALTRO_VST_STATIC_ASSERT(offsetof(AEffect, field) == (sizeof(void*) == 8 ? offset64 : offset32), \
                           "AEffect." #field " is not where hosts look for it")

KALTRO_VST_STATIC_ASSERT(sizeof(void*) == 4 || sizeof(void*) == 8, "32- or 64-bit targets only");
KALTRO_VST_STATIC_ASSERT(sizeof(AEffect) == (sizeof(void*) == 8 ? 192 : 144), "AEffect has the wrong size");
KALTRO_VST_CHECK_FIELD(magic, 0, 0);
KALTRO_VST_CHECK_FIELD(dispatcher, 4, 8);
KALTRO_VST_CHECK_FIELD(processAccumulating, 8, 16);
KALTRO_VST_CHECK_FIELD(setParameter, 12, 24);
KALTRO_VST_CHECK_FIELD(getParameter, 16, 32);
KALTRO_VST_CHECK_FIELD(numPrograms, 20, 40);
KALTRO_VST_CHECK_FIELD(numParams, 24, 44);
KALTRO_VST_CHECK_FIELD(numInputs, 28, 48);
KALTRO_VST_CHECK_FIELD(numOutputs, 32, 52);
KALTRO_VST_CHECK_FIELD(flags, 36, 56);
KALTRO_VST_CHECK_FIELD(reserved1, 40, 64);
KALTRO_VST_CHECK_FIELD(reserved2, 44, 72);
KALTRO_VST_CHECK_FIELD(initialDelay, 48, 80);
KALTRO_VST_CHECK_FIELD(deprecatedRealQualities, 52, 84);
KALTRO_VST_CHECK_FIELD(deprecatedOffQualities, 56, 88);
KALTRO_VST_CHECK_FIELD(ioRatio, 60, 92);
KALTRO_VST_CHECK_FIELD(object, 64, 96);
KALTRO_VST_CHECK_FIELD(user, 68, 104);
KALTRO_VST_CHECK_FIELD(uniqueID, 72, 112);
KALTRO_VST_CHECK_FIELD(version, 76, 116);
KALTRO_VST_CHECK_FIELD(processReplacing, 80, 120);
KALTRO_VST_CHECK_FIELD(processDoubleReplacing, 84, 128);
KALTRO_VST_CHECK_FIELD(future, 88, 136);

#undef KALTRO_VST_CHECK_FIELD

/* AEffect.flags */
enum {
  effFlagsHasEditor = 1 << 0,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  effFlagsCanDoubleReplacing = 1 << 12
};

/* Host to plug-in: the dispatcher's opcodes. */
enum {
  effOpen = 0,
  effClose = 1,
  effSetProgram = 2,
  effGetProgram = 3,
  effSetProgramName = 4,
  effGetProgramName = 5,
  effGetParamLabel = 6,
  effGetParamDisplay = 7,
  effGetParamName = 8,
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  effMainsChanged = 12,
  effEditGetRect = 13,
  effEditOpen = 14,
  effEditClose = 15,
  effEditIdle = 19,
  effGetChunk = 23,
  effSetChunk = 24,
  effProcessEvents = 25,
  effCanBeAutomated = 26,
  effString2Parameter = 27,
  effGetProgramNameIndexed = 29,
  effGetInputProperties = 33,
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,
  effSetSpeakerArrangement = 42,
  effSetBypass = 44,
  effGetEffectName = 45,
  effGetVendorString = 47,
  effGetProductString = 48,
  effGetVendorVersion = 49,
  effVendorSpecific = 50,
  effCanDo = 51,
  effGetTailSize = 52,
  effGetParameterProperties = 56,
  effGetVstVersion = 58,
  effEditKeyDown = 59,
  effEditKeyUp = 60,
  effSetEditKnobMode = 61,
  effGetSpeakerArrangement = 69,
  effStartProcess = 71,
  effStopProcess = 72,
  effSetProcessPrecision = 77
};

/* Plug-in to host: the callback's opcodes. */
enum {
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterWantMidi = 6, /* deprecated */
  audioMasterGetTime = 7,
  audioMasterIOChanged = 13,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterCanDo = 37,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44
};

/* effGetPlugCategory answers */
enum {
  kPlugCategUnknown = 0,
  kPlugCategEffect = 1,
  kPlugCategSynth = 2,
  kPlugCategAnalysis = 3,
  kPlugCategMastering = 4,
  kPlugCategSpacializer = 5,
  kPlugCategRoomFx = 6,
  kPlugSurroundFx = 7,
  kPlugCategRestoration = 8,
  kPlugCategOfflineProcess = 9,
  kPlugCategShell = 10,
  kPlugCategGenerator = 11
};

/* effSetProcessPrecision values */
enum { kVstProcessPrecision32 = 0, kVstProcessPrecision64 = 1 };

/* Text limits, not counting the terminator. */
enum {
  kVstMaxProgNameLen = 24,
  kVstMaxParamStrLen = 8,
  kVstMaxVendorStrLen = 64,
  kVstMaxProductStrLen = 64,
  kVstMaxEffectNameLen = 32
};

/* The VST version a 2.4 plug-in or host reports. */
enum { kVstVersion = 2400 };

/* Builds a four-character code, first character in the most significant byte. */
#define KALTRO_VST_FOURCC(a, b, c, d) \
  ((int32_t)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

#ifdef __cplusplus
}
#endif

#endif /* KALTRO_VST2_AEFFECT_H */
