/*
 * Loads a VST 2 binary, makes one effect and prints what it answers. The record from the entry
 * point is printed first, then effOpen is sent, and the questions put to the running code follow.
 * The effect is never switched on and no audio is processed. A failure to load or create ends with
 * status 1; the answers themselves do not change the status.
 */
#include "vst2_info.h"

#include <cstdint>
#include <cstdio>

#include "flag_names.h"
#include "vsthost/hosted_effect.h"

namespace {

// Reads the number from its highest byte down: 0x56737450 gives VstP. Bytes outside printable
// ASCII show as ?, so an odd id puts no control characters into the output.
std::string fourCC(int32_t code) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

// flagNames prints the names in this order; a set bit missing from the table still shows, in hex
// after them.
const Flag kEffectFlags[] = {
    {effFlagsHasEditor, "hasEditor"},         {effFlagsCanReplacing, "canReplacing"},
    {effFlagsProgramChunks, "programChunks"}, {effFlagsIsSynth, "isSynth"},
    {effFlagsNoSoundInStop, "noSoundInStop"}, {effFlagsCanDoubleReplacing, "canDoubleReplacing"},
};

const char* categoryName(intptr_t category) {
  static const char* const names[] = {"unknown",  "effect",      "synth",        "analysis",
                                      "mastering", "spatializer", "room effect",  "surround effect",
                                      "restoration", "offline process", "shell",  "generator"};
  // The number comes from the plug-in and may be anything, so it is checked before it serves as an
  // index: 1 gives effect, while 12 and -1 give ?. The 12 must match the length of names.
  return category >= 0 && category < 12 ? names[category] : "?";
}

}  // namespace

int printVst2Info(const std::string& path, const std::vector<std::string>& extraCanDos) {
  std::string error;
  auto module = vsthost::PluginModule::load(path, error);
  if (!module) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  // Declared after module and so destroyed before it: the close request runs the plug-in's code,
  // which must still be loaded.
  auto effect = vsthost::HostedEffect::create(*module, error);
  if (!effect) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  // A reference, not a copy, so numParams in the loop at the end is read as the record holds it
  // then.
  const AEffect& r = effect->record();
  std::printf("plug-in          %s (entry %s)\n", path.c_str(), module->entryName().c_str());
  std::printf("magic            '%s'\n", fourCC(r.magic).c_str());
  std::printf("unique id        '%s' (0x%08X)\n", fourCC(r.uniqueID).c_str(), static_cast<unsigned>(r.uniqueID));
  std::printf("version          %d\n", r.version);
  std::printf("programs         %d\n", r.numPrograms);
  std::printf("parameters       %d\n", r.numParams);
  std::printf("inputs           %d\n", r.numInputs);
  std::printf("outputs          %d\n", r.numOutputs);
  std::printf("flags            0x%X (%s)\n", static_cast<unsigned>(r.flags), flagNames(static_cast<uint32_t>(r.flags), kEffectFlags).c_str());
  std::printf("initial delay    %d\n", r.initialDelay);
  std::printf("io ratio         %g\n", r.ioRatio);

  effect->dispatch(effOpen);
  std::printf("effect name      %s\n", effect->text(effGetEffectName).c_str());
  std::printf("vendor           %s\n", effect->text(effGetVendorString).c_str());
  std::printf("product          %s\n", effect->text(effGetProductString).c_str());
  std::printf("vendor version   %ld\n", static_cast<long>(effect->dispatch(effGetVendorVersion)));
  const intptr_t category = effect->dispatch(effGetPlugCategory);
  std::printf("category         %ld (%s)\n", static_cast<long>(category), categoryName(category));
  std::printf("vst version      %ld\n", static_cast<long>(effect->dispatch(effGetVstVersion)));
  std::printf("tail size        %ld\n", static_cast<long>(effect->dispatch(effGetTailSize)));

  std::vector<std::string> canDos = {"plugAsChannelInsert", "plugAsSend",       "x2in2out",
                                     "x1in1out",            "receiveVstEvents", "receiveVstMidiEvent",
                                     "sendVstMidiEvent",    "bypass"};
  // Extra texts are added as given, so one that repeats a usual one is asked twice.
  canDos.insert(canDos.end(), extraCanDos.begin(), extraCanDos.end());
  for (const std::string& text : canDos) std::printf("can do           %-20s %d\n", text.c_str(), effect->canDo(text));

  std::printf("program name     %s\n", effect->text(effGetProgramName).c_str());
  for (int32_t i = 0; i < r.numParams; ++i) {
    // The temporary strings last until printf returns, so their c_str pointers hold. C++ does not
    // fix the order in which these four requests reach the plug-in.
    std::printf("parameter %-6d %-10s %-10s %-8s (%g)\n", i, effect->text(effGetParamName, i).c_str(),
                effect->text(effGetParamDisplay, i).c_str(), effect->text(effGetParamLabel, i).c_str(),
                effect->getParameter(i));
  }
  return 0;
}

