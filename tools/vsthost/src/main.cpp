// kaltro-vsthost: loads a VST 2 plug-in binary, a VST 3 bundle, a CLAP
// module or an LV2 bundle and prints what it reports.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "clap_info.h"
#include "flag_names.h"
#include "plugin_guard/crash_report.h"
#include "vst3_info.h"
#if KALTRO_VSTHOST_LV2
#include "lv2_info.h"
#endif
#include "vsthost/hosted_effect.h"
#include "vsthost/plugin_format.h"

namespace {

// Goes to standard error with exit status 2. The statuses listed at its end are a promise to
// scripts, so they must change together with the returns below.
const char kUsage[] =
    "usage: kaltro-vsthost info PLUGIN [--can-do TEXT]... [--uri URI]\n"
    "  Loads the VST 2 plug-in binary PLUGIN, creates one effect through its\n"
    "  entry point and prints its record, identity, capabilities, program name\n"
    "  and parameters. --can-do adds capability texts to the ones asked.\n"
    "  A PLUGIN that is a folder or ends in .vst3 is a VST 3 bundle (or its\n"
    "  binary): its factory, classes, buses, parameters and state size are\n"
    "  printed.\n"
    "  A PLUGIN ending in .clap is a CLAP module: its entry version and\n"
    "  descriptors (id, name, vendor, version, url, description, features),\n"
    "  and for its first plug-in the audio ports, latency, parameters (with the\n"
    "  text of each default) and state size are printed.\n"
    "  A PLUGIN that is a folder ending in .lv2 or holding a manifest.ttl is an\n"
    "  LV2 bundle (Linux build only): its plug-in's URI, name, author, project,\n"
    "  class, features, extension data, ports and latency port are printed, and\n"
    "  an instance of it is made. --uri picks the plug-in of a bundle holding\n"
    "  several.\n"
    "Exit status: 0 when all is printed, 1 when PLUGIN cannot be loaded or is\n"
    "no usable plug-in, 2 for a usage error, 3 when the plug-in crashed\n"
    "(the message names the call it crashed in).\n";

std::string fourCC(int32_t code) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

// flagNames adds any set bit that is not listed here in hex, so an unusual record still shows its
// whole flag word.
const Flag kEffectFlags[] = {
    {effFlagsHasEditor, "hasEditor"},         {effFlagsCanReplacing, "canReplacing"},
    {effFlagsProgramChunks, "programChunks"}, {effFlagsIsSynth, "isSynth"},
    {effFlagsNoSoundInStop, "noSoundInStop"}, {effFlagsCanDoubleReplacing, "canDoubleReplacing"},
};

// The category is the index into the table, so the order of the names matters: 2 gives "synth".
// The number comes from the plug-in, so it is checked against the 12 entries first; 12 or -1 gives
// "?".
const char* categoryName(intptr_t category) {
  static const char* const names[] = {"unknown",  "effect",      "synth",        "analysis",
                                      "mastering", "spatializer", "room effect",  "surround effect",
                                      "restoration", "offline process", "shell",  "generator"};
  return category >= 0 && category < 12 ? names[category] : "?";
}

// Prints the record first, then opens the effect and asks for its texts, capabilities and
// parameters. It sends effOpen itself instead of calling start(), so the effect is never switched
// on and the destructor sends only the close request.
int info(const std::string& path, const std::vector<std::string>& extraCanDos) {
  std::string error;
  auto module = vsthost::PluginModule::load(path, error);
  if (!module) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  // Declared after module and so destroyed first: closing the effect runs code in the loaded
  // binary.
  auto effect = vsthost::HostedEffect::create(*module, error);
  if (!effect) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", error.c_str());
    return 1;
  }
  // A reference to the plug-in's live record, not a snapshot. The fields printed next are those
  // from before effOpen, while the parameter loop at the end reads numParams as it is by then.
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
  // Texts given by the user follow the built-in ones. The answer is printed as the raw number: by
  // VST 2 convention 1 is yes, -1 is no and 0 is don't know.
  canDos.insert(canDos.end(), extraCanDos.begin(), extraCanDos.end());
  for (const std::string& text : canDos) std::printf("can do           %-20s %d\n", text.c_str(), effect->canDo(text));

  std::printf("program name     %s\n", effect->text(effGetProgramName).c_str());
  // Each text() result is a temporary that lives until printf returns, so its pointer stays valid.
  // C++ does not fix the order in which the arguments are evaluated, so the plug-in may get these
  // four requests in any order.
  for (int32_t i = 0; i < r.numParams; ++i) {
    std::printf("parameter %-6d %-10s %-10s %-8s (%g)\n", i, effect->text(effGetParamName, i).c_str(),
                effect->text(effGetParamDisplay, i).c_str(), effect->text(effGetParamLabel, i).c_str(),
                effect->getParameter(i));
  }
  return 0;
}

}  // namespace

// Stops the build if the crash status is changed without the usage text.
static_assert(plugin_guard::kPluginCrashStatus == 3, "the usage text names the status");

int main(int argc, char** argv) {
  // Installed before any plug-in code can run, so a crash while loading can be reported too.
  plugin_guard::installCrashReport("kaltro-vsthost");
  if (argc < 3 || std::strcmp(argv[1], "info") != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<std::string> extra;
  std::string uri;
  for (int i = 3; i < argc; ++i) {
    // An option at the very end has no value, fails the i + 1 test and ends as unknown: "info
    // a.lv2 --uri" exits with 2. A repeated --can-do adds to the list, while the last --uri wins.
    if (std::strcmp(argv[i], "--can-do") == 0 && i + 1 < argc) {
      extra.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--uri") == 0 && i + 1 < argc) {
      uri = argv[++i];
    } else {
      std::fprintf(stderr, "kaltro-vsthost: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  // The format is told from the path, so options that do not fit it are turned down as usage
  // errors before anything is loaded.
  const vsthost::PluginFormat format = vsthost::formatOfPath(argv[2]);
  if (format != vsthost::PluginFormat::Vst2 && !extra.empty()) {
    std::fprintf(stderr, "kaltro-vsthost: --can-do is for VST 2 plug-ins\n%s", kUsage);
    return 2;
  }
  if (format != vsthost::PluginFormat::Lv2 && !uri.empty()) {
    std::fprintf(stderr, "kaltro-vsthost: --uri is for LV2 bundles\n%s", kUsage);
    return 2;
  }
  switch (format) {
    case vsthost::PluginFormat::Vst2:
      return info(argv[2], extra);
    case vsthost::PluginFormat::Vst3:
      return printVst3Info(argv[2]);
    case vsthost::PluginFormat::Clap:
      return printClapInfo(argv[2]);
    case vsthost::PluginFormat::Lv2:
#if KALTRO_VSTHOST_LV2
      return printLv2Info(argv[2], uri);
#else
      // The path is well formed but this build cannot load it, hence 1 and not the usage status 2.
      std::fprintf(stderr, "kaltro-vsthost: %s: LV2 bundles are loaded by the Linux build only\n", argv[2]);
      return 1;
#endif
  }
  // Reached only if format holds none of the four enumerators; each case above returns.
  return 1;
}
