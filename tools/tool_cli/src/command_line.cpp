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

SingleOperand parseSingleOperand(int argc, char** argv, const char* operandName) {
  SingleOperand result;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h" || arg == "--version") {
      result.action = arg == "--version" ? SingleOperand::Action::kVersion : SingleOperand::Action::kHelp;
      return result;
    } else {
      result.error = "unknown option " + arg;
      return result;
    }
  }
  if (operands.size() != 1) {
    result.error = operands.empty() ? std::string("no ") + operandName + " given"
                                    : "one " + std::string(operandName) + " only, not also " + operands[1];
    return result;
  }
  result.operand = operands[0];
  result.action = SingleOperand::Action::kRun;
  return result;
}

}  // namespace tool_cli
