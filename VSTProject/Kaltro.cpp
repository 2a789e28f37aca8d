// Construction and the answers the effect gives about itself.
#include "Kaltro.h"

#include <cstring>

#include "kaltro/identity.h"
#include "kaltro/params.h"
#include "vst2/vst_strings.h"

namespace {

const char* const kCanDo[] = {"plugAsChannelInsert", "plugAsSend", "x2in2out"};

}  // namespace

Kaltro::Kaltro(audioMasterCallback host) noexcept : AudioEffectX(host, 0, kaltro::kNumParams) {
  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(static_cast<int32_t>(kaltro::kVst2UniqueId));
  canProcessReplacing();
  canDoubleReplacing();
  programsAreChunks();
  vst_strncpy(programName, "Default", kVstMaxProgNameLen);
}

bool Kaltro::getEffectName(char* name) {
  vst_strncpy(name, kaltro::kEffectName, kVstMaxEffectNameLen);
  return true;
}

bool Kaltro::getVendorString(char* text) {
  vst_strncpy(text, kaltro::kVendorName, kVstMaxVendorStrLen);
  return true;
}

bool Kaltro::getProductString(char* text) {
  vst_strncpy(text, kaltro::kProductName, kVstMaxProductStrLen);
  return true;
}

int32_t Kaltro::getVendorVersion() { return kaltro::kVendorVersion; }

int32_t Kaltro::getPlugCategory() { return kPlugCategEffect; }

// Exact, case-sensitive match; never "don't know".
int32_t Kaltro::canDo(char* text) {
  if (text)
    for (const char* can : kCanDo)
      if (std::strcmp(text, can) == 0) return 1;
  return -1;
}

// The chunk holds parameter values only, so a name set here is not saved with it.
void Kaltro::setProgramName(char* name) { vst_strncpy(programName, name, kVstMaxProgNameLen); }

void Kaltro::getProgramName(char* name) { vst_strncpy(name, programName, kVstMaxProgNameLen); }

// The host's rate is a float here; one the effect refuses is ignored, as
// this call has no answer.
void Kaltro::setSampleRate(float rate) { effect.setSampleRate(rate); }
