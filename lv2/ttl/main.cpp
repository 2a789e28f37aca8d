// kaltro-lv2-ttl OUT: writes Kaltro's LV2 description to OUT, which it
// replaces only once the whole text is written. The build runs it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "kaltro_ttl.h"
#include "tool_cli/command_line.h"

namespace {

// Takes one operand, streams the description into a neighbouring temporary file, then renames that
// over OUT; a failure at either step returns 1.
const char kHelp[] =
    "Usage: kaltro-lv2-ttl OUT\n"
    "Write Kaltro's LV2 description (kaltro.ttl: its identity, version, ports\n"
    "and parameters, from the plug-in's own tables) to the file OUT, which is\n"
    "replaced only once the whole text is written. Kaltro's build runs it for\n"
    "Kaltro.lv2.\n"
    "\n"
    "Exit status:\n"
    "  0  OUT is written\n"
    "  1  OUT cannot be written (it is left as it was)\n"
    "  2  the command line is wrong\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  int exitStatus = 0;
  const std::optional<std::string> operand = tool_cli::singleOperand(argc, argv, "kaltro-lv2-ttl", "OUT", kHelp, exitStatus);
  if (!operand) return exitStatus;
  // Appending to the path keeps both names in one directory, so the rename needn't cross file
  // systems: kaltro.ttl is first kaltro.ttl.partial.
  const std::string path = *operand, partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary);
    kaltro::lv2ttl::writeKaltroTtl(out);
    // Closing flushes the buffered text, so a late write error still shows in the stream state
    // tested next; the destructor would drop it. A failed open is caught there too.
    out.close();
    if (!out) {
      std::cerr << "kaltro-lv2-ttl: cannot write " << partial << "\n";
      return 1;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::perror(("kaltro-lv2-ttl: cannot replace " + path).c_str());
    return 1;
  }
  return 0;
}
