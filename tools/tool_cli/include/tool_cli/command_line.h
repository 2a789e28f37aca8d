// What the command lines of Kaltro's tools share.
#pragma once

#include <optional>
#include <string>

namespace tool_cli {

// Prints "NAME (Kaltro) 1.0.0", the answer to --version: the line from which
// help2man takes a man page's title, package and version.
void printVersion(const char* tool);

// Prints "NAME: MESSAGE" and where the help is to standard error; returns 2,
// the exit status of a usage error.
int usageError(const char* tool, const std::string& message);

// The operand of a tool that takes one: `OPERAND`, `--help` (or -h) or
// `--version`, with `--` before an operand that begins with a dash. None
// once the command line is answered instead: HELP or the version printed
// (exitStatus 0), or a usage error (exitStatus 2).
std::optional<std::string> singleOperand(int argc, char** argv, const char* tool, const char* operandName,
                                         const char* help, int& exitStatus);

}  // namespace tool_cli
