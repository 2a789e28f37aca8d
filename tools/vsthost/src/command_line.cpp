/*
 * Holds the help text and turns argv into a Command for main to act on. The first argument picks
 * help, version or info; after info, one loop sorts the rest into options and plug-in paths, and
 * the number of paths is checked once all are read. Parsing stops at the first error, which
 * travels back as text in the Command; nothing is printed or loaded here.
 */
#include "command_line.h"

namespace cli {

// The parts about wine are left out of the Windows build, in step with the options takesValue
// accepts there.
const char kHelp[] =
    "Usage: kaltro-vsthost info [OPTION]... PLUGIN\n"
    "Print what the audio plug-in PLUGIN tells a host, loading it as a host does.\n"
    "\n"
    "PLUGIN's format is told from its path:\n"
    "  NAME.clap         a CLAP module: its entry's CLAP version and descriptors\n"
    "                    (id, name, vendor, version, url, description,\n"
    "                    features), and its first plug-in's audio ports,\n"
    "                    latency, parameters (with the text of each default)\n"
    "                    and state size\n"
    "  NAME.lv2, or a folder holding a manifest.ttl\n"
    "                    an LV2 bundle (the Linux build only): its plug-in's\n"
    "                    URI, name, author, project, class, features,\n"
    "                    extension data, ports and latency port; an instance\n"
    "                    of it is made\n"
    "  NAME.vst3, any other folder, or a file inside a .vst3 bundle\n"
    "                    a VST 3 bundle (or its binary): its factory, classes,\n"
    "                    audio buses, parameters and state size\n"
    "  any other file    a VST 2 binary: one effect is made through its entry\n"
    "                    point, and its record, identity, capabilities, program\n"
    "                    name and parameters are printed\n"
#if !defined(_WIN32)
    "\n"
    "A Windows plug-in (an x86-64 or i386 DLL, a Windows CLAP file, or a VST 3\n"
    "bundle holding Windows binaries only) is shown by the kaltro-vsthost.exe of\n"
    "its word size that the Windows builds make, run with wine from PATH. It is\n"
    "looked for in build/win64/bin or build/win32/bin of the source tree this\n"
    "kaltro-vsthost was built from, unless --wine-host names it.\n"
#endif
    "\n"
    "Exit status:\n"
    "  0  all was printed\n"
    "  1  PLUGIN cannot be loaded or is no usable plug-in\n"
    "  2  the command line is wrong\n"
    "  3  the plug-in crashed; the message names the call it crashed in\n"
    "\n"
    "Options:\n"
    "  --can-do TEXT    also ask a VST 2 plug-in whether it can do TEXT\n"
    "                   (may be given more than once)\n"
    "  --uri URI        the plug-in to show of an LV2 bundle holding several\n"
#if !defined(_WIN32)
    "  --wine-host EXE  the kaltro-vsthost.exe to show a Windows plug-in in\n"
#endif
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
#if !defined(_WIN32)
    "\n"
    "Environment:\n"
    "  WINEPREFIX  the wine prefix a Windows plug-in is shown in (wine's own,\n"
    "              ~/.wine, when it is unset)\n"
    "  WINEDEBUG   wine's debug messages (none, -all, when it is unset)\n"
#endif
    "\n"
    "Examples:\n"
    "  $ kaltro-vsthost info ~/.vst3/Kaltro.vst3\n"
    "  $ kaltro-vsthost info --can-do offline ~/.vst/Kaltro.so\n"
#if !defined(_WIN32)
    "  $ kaltro-vsthost info out/plugins/Kaltro64.dll\n"
#endif
    ;

namespace {

// A new Command already has the action kUsageError, so only the message needs setting.
Command usageError(const std::string& message) {
  Command command;
  command.error = message;
  return command;
}

// Doubles as the list of known options: parseCommandLine rejects each name this refuses, so a new
// option with a value needs an entry here and a branch there.
bool takesValue(const std::string& name) {
#if !defined(_WIN32)
  if (name == "--wine-host") return true;
#endif
  return name == "--can-do" || name == "--uri";
}

}  // namespace

Command parseCommandLine(int argc, char** argv) {
  if (argc < 2) return usageError("no command given");
  const std::string first = argv[1];
  Command command;
  if (first == "--help" || first == "-h") {
    command.action = Command::Action::kHelp;
    return command;
  }
  if (first == "--version") {
    command.action = Command::Action::kVersion;
    return command;
  }
  if (first != "info") {
    // first may be empty; first[0] is then the terminating null, and the message speaks of a
    // command.
    return usageError(first[0] == '-' ? "unknown option " + first : "unknown command " + first);
  }

  bool optionsEnded = false;
  std::vector<std::string> plugins;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // An empty argument counts as a path. After -- a name such as -x.so does too.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      plugins.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // Help wins over whatever follows it, but a wrong option before it has already returned an
      // error.
      command.action = Command::Action::kHelp;
      return command;
    }
    // --name VALUE or --name=VALUE
    const size_t eq = arg.find('=');
    // Without an equals sign eq is npos and the whole argument is the name. Only the first sign
    // splits: --uri=a=b gives the name --uri and the value a=b.
    const std::string name = arg.substr(0, eq);
    if (!takesValue(name)) return usageError("unknown option " + name);
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < argc) {
      // Takes the next argument whatever it begins with, so --can-do --x asks about --x; the
      // increment keeps the loop from reading it again.
      value = argv[++i];
    }
    // Catches --uri= as well as an option left without a value at the end of the line.
    if (value.empty()) return usageError(name + " needs a value");
    if (name == "--can-do") {
      // Repeats add up here, while a second --uri or --wine-host replaces the first.
      command.canDos.push_back(value);
    } else if (name == "--uri") {
      command.uri = value;
    } else {
      command.wineHost = value;
    }
  }
  if (plugins.empty()) return usageError("info needs a PLUGIN");
  if (plugins.size() > 1) return usageError("info takes one PLUGIN, not also " + plugins[1]);
  command.plugin = plugins[0];
  command.action = Command::Action::kInfo;
  return command;
}

}  // namespace cli
