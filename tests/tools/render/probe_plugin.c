/* A VST 2 plug-in whose output shows what the host gave it: output k carries
 * input k+1 (wrapping round) plus parameter k, so a render reveals the
 * channel routing and the parameter values block by block. It has only the
 * 32-bit process call. PROBE_CHANNELS (default 2) sets its inputs, outputs
 * and parameters alike; PROBE_BLOCK_DELAY_US, if set, makes each process call
 * take that long, so that a render of a short file lasts long enough to be
 * interrupted, and PROBE_CRASH_AT_CALL makes that process call crash, as a
 * faulty plug-in does. */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "vst2/aeffect.h"

#ifndef PROBE_CHANNELS
#define PROBE_CHANNELS 2
#endif

typedef struct {
  AEffect effect;
  float params[PROBE_CHANNELS];
} Probe;

static const char* const kNames[] = {"Left Offset", "Right Offset"};

static intptr_t KALTRO_VST_CALL dispatch(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                         float opt) {
  (void)value;
  (void)opt;
  switch (opcode) {
    case effClose:
      free(effect->object);
      return 1;
    case effGetParamName:
      if (ptr && index >= 0 && index < PROBE_CHANNELS) strcpy((char*)ptr, kNames[index]);
      return 0;
    default:
      return 0;
  }
}

static void KALTRO_VST_CALL setParameter(AEffect* effect, int32_t index, float value) {
  if (index >= 0 && index < PROBE_CHANNELS) ((Probe*)effect->object)->params[index] = value;
}

static float KALTRO_VST_CALL getParameter(AEffect* effect, int32_t index) {
  return index >= 0 && index < PROBE_CHANNELS ? ((Probe*)effect->object)->params[index] : 0.0f;
}

static void KALTRO_VST_CALL processReplacing(AEffect* effect, float** inputs, float** outputs, int32_t frames) {
  const Probe* probe = (const Probe*)effect->object;
#ifdef PROBE_BLOCK_DELAY_US
  usleep(PROBE_BLOCK_DELAY_US);
#endif
#ifdef PROBE_CRASH_AT_CALL
  static int calls = 0;
  if (++calls == PROBE_CRASH_AT_CALL) *(volatile int*)NULL = 0;
#endif
  for (int k = 0; k < PROBE_CHANNELS; ++k) {
    const float* in = inputs[(k + 1) % PROBE_CHANNELS];
    for (int32_t i = 0; i < frames; ++i) outputs[k][i] = in[i] + probe->params[k];
  }
}

__attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  (void)host;
  Probe* probe = (Probe*)calloc(1, sizeof(Probe));
  if (!probe) return NULL;
  probe->effect.magic = kEffectMagic;
  probe->effect.dispatcher = dispatch;
  probe->effect.setParameter = setParameter;
  probe->effect.getParameter = getParameter;
  probe->effect.numParams = PROBE_CHANNELS;
  probe->effect.numInputs = PROBE_CHANNELS;
  probe->effect.numOutputs = PROBE_CHANNELS;
  probe->effect.flags = effFlagsCanReplacing;
  probe->effect.object = probe;
  probe->effect.processReplacing = processReplacing;
  return &probe->effect;
}
