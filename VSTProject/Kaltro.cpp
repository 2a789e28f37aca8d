// Construction and the answers the effect gives about itself.
#include "Kaltro.h"

#include <string_view>

#include "kaltro/identity.h"
#include "kaltro/params.h"
#include "vst2/vst_strings.h"

Kaltro::Kaltro(audioMasterCallback host) : AudioEffectX(host, 0, kaltro::kNumParams) {
  kaltro::seed(stereo);
  canDoSet.insert("plugAsChannelInsert");
  canDoSet.insert("plugAsSend");
  canDoSet.insert("x2in2out");
  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(static_cast<int32_t>(kaltro::kVst2UniqueId));
  canProcessReplacing();
  canDoubleReplacing();
  programsAreChunks();
  vst_strncpy(programName, "Default", kVstMaxProgNameLen);
}

Kaltro::~Kaltro() = default;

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
  return text && canDoSet.find(std::string_view(text)) != canDoSet.end() ? 1 : -1;
}

void Kaltro::setProgramName(char* name) { vst_strncpy(programName, name, kVstMaxProgNameLen); }

void Kaltro::getProgramName(char* name) { vst_strncpy(name, programName, kVstMaxProgNameLen); }
