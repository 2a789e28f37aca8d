// What the command lines of Kaltro's tools share.
#pragma once

#include <string>

namespace tool_cli {

// Prints "NAME (Kaltro) 1.0.0", the answer to --version: the line from which
// help2man takes a man page's title, package and version.
void printVersion(const char* tool);

// Prints "NAME: MESSAGE" and where the help is to standard error; returns 2,
// the exit status of a usage error.
int usageError(const char* tool, const std::string& message);

// The command line of a tool that takes one operand: `OPERAND`, `--help`
// (or -h) or `--version`, with `--` before an operand that begins with a dash.
struct SingleOperand {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kUsageError;
  std::string operand;  // for kRun
  std::string error;    // for kUsageError
};
SingleOperand parseSingleOperand(int argc, char** argv, const char* operandName);

}  // namespace tool_cli
