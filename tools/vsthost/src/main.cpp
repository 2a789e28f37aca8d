// kaltro-vsthost: loads a VST 2 plug-in binary, a VST 3 bundle, a CLAP
// module or an LV2 bundle and prints what it reports.
#include <cstdio>
#include <optional>
#include <string>

#include "clap_info.h"
#include "command_line.h"
#include "plugin_guard/crash_report.h"
#include "tool_cli/command_line.h"
#include "vst2_info.h"
#include "vst3_info.h"
#include "vsthost/plugin_format.h"
#if KALTRO_VSTHOST_LV2
#include "lv2_info.h"
#endif
#if !defined(_WIN32)
#include "windows_plugin.h"
#endif

// kHelp spells the crash status out as 3, so a changed constant stops the build here instead of
// leaving the help wrong.
static_assert(plugin_guard::kPluginCrashStatus == 3, "the help text names the status");

namespace {

int usageError(const std::string& message) { return tool_cli::usageError("kaltro-vsthost", message); }

}  // namespace

// Wrong usage is told first, then an unusable path; a Windows plug-in is then handed on to wine,
// and only what is left reaches a loader, whose result becomes the exit status.
int main(int argc, char** argv) {
  plugin_guard::installCrashReport("kaltro-vsthost");
  const cli::Command command = cli::parseCommandLine(argc, argv);
  switch (command.action) {
    case cli::Command::Action::kHelp:
      std::fputs(cli::kHelp, stdout);
      return 0;
    case cli::Command::Action::kVersion:
      tool_cli::printVersion("kaltro-vsthost");
      return 0;
    case cli::Command::Action::kUsageError:
      return usageError(command.error);
    case cli::Command::Action::kInfo:
      break;
  }
  const std::string& plugin = command.plugin;

  // Judged from the path before it is checked, so --can-do with a missing x.clap is a usage error,
  // not a missing file.
  const vsthost::PluginFormat named = vsthost::formatOfPath(plugin);
  if (named != vsthost::PluginFormat::Vst2 && !command.canDos.empty()) {
    return usageError("--can-do is for VST 2 plug-ins");
  }
  if (named != vsthost::PluginFormat::Lv2 && !command.uri.empty()) return usageError("--uri is for LV2 bundles");
  // Before anything loads: no such file, a folder of no format, a sound file.
  std::string problem;
  const std::optional<vsthost::PluginFormat> checked = vsthost::checkedFormatOfPath(plugin, problem);
  if (!checked) {
    std::fprintf(stderr, "kaltro-vsthost: %s\n", problem.c_str());
    return 1;
  }
  const vsthost::PluginFormat format = *checked;
#if !defined(_WIN32)
  const int windowsBits = windowsPluginBits(plugin);
  // 0 stands for a plug-in that is not a Windows one, which has no use for --wine-host.
  if (windowsBits == 0 && !command.wineHost.empty()) return usageError("--wine-host is for Windows plug-ins");
  // Must come before the switch, whose loaders are for this platform's own binaries.
  if (windowsBits != 0) return printInfoUnderWine(plugin, windowsBits, command.wineHost, command.canDos);
#endif

  switch (format) {
    case vsthost::PluginFormat::Vst2:
      return printVst2Info(plugin, command.canDos);
    case vsthost::PluginFormat::Vst3:
      return printVst3Info(plugin);
    case vsthost::PluginFormat::Clap:
      return printClapInfo(plugin);
    case vsthost::PluginFormat::Lv2:
#if KALTRO_VSTHOST_LV2
      return printLv2Info(plugin, command.uri);
#else
      // The path tells the format in every build, so this refusal can name the real reason.
      std::fprintf(stderr, "kaltro-vsthost: %s: LV2 bundles are loaded by the Linux build only\n", plugin.c_str());
      return 1;
#endif
  }
  // Each format returns above; without this line a value outside the enumerators would run off the
  // end of main, which means status 0.
  return 1;
}
