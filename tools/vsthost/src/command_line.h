// kaltro-vsthost's command line: what it is asked to do, and its help.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct Command {
  enum class Action { kInfo, kHelp, kVersion, kUsageError };
  Action action = Action::kUsageError;
  std::string error;  // for kUsageError
  std::string plugin;
  std::vector<std::string> canDos;
  std::string uri;
  std::string wineHost;  // the Linux build's only
};

// `info [OPTION]... PLUGIN`, `--help` or `--version`; options as
// `--name VALUE` or `--name=VALUE`, anywhere after `info`, and `--` before a
// PLUGIN that begins with a dash.
Command parseCommandLine(int argc, char** argv);

// The text of --help, which its man page is made from.
extern const char kHelp[];

}  // namespace cli
