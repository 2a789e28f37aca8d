/*
 * Answers the options the tools share and picks out their single operand. Arguments are handled
 * from left to right and the first option that settles the matter ends the scan, so "--help --bad"
 * prints the help while "--bad --help" is a usage error.
 */
#include "tool_cli/command_line.h"

#include <cstdio>
#include <vector>

#include "kaltro/version.h"

namespace tool_cli {

void printVersion(const char* tool) { std::printf("%s (Kaltro) %s\n", tool, kaltro::kVersionText); }

int usageError(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", tool, message.c_str(), tool);
  return 2;
}

std::optional<std::string> singleOperand(int argc, char** argv, const char* tool, const char* operandName,
                                         const char* help, int& exitStatus) {
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An empty argument counts as an operand. After "--" everything does, so "-- -x" yields "-x";
    // a lone "-" before it is an unknown option.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h" || arg == "--version") {
      arg == "--version" ? printVersion(tool) : static_cast<void>(std::fputs(help, stdout));
      exitStatus = 0;
      return std::nullopt;
    } else {
      exitStatus = usageError(tool, "unknown option " + arg);
      return std::nullopt;
    }
  }
  // Counted only after the scan, so --help is answered even beside too many operands. On success
  // exitStatus is left untouched.
  if (operands.size() != 1) {
    exitStatus = usageError(tool, operands.empty() ? std::string("no ") + operandName + " given"
                                                   : "one " + std::string(operandName) + " only, not also " + operands[1]);
    return std::nullopt;
  }
  return operands[0];
}

}  // namespace tool_cli
