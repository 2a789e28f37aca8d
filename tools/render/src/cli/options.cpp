#include "cli/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace render {

const char kUsage[] =
    "usage: kaltro-render [options] PLUGIN INPUT OUTPUT\n"
    "  Loads the VST 2 plug-in binary PLUGIN and processes the audio file INPUT\n"
    "  (WAV, AIFF, FLAC; mono or stereo) through it into OUTPUT, in INPUT's format\n"
    "  and length. A mono file feeds both plug-in inputs and gets the left output.\n"
    "  A PLUGIN that is a folder or ends in .vst3 is a VST 3 bundle (or its\n"
    "  binary); its parameters are named by title or id, and their values reach\n"
    "  it as parameter changes at the start of every block.\n"
    "  A PLUGIN ending in .clap is a CLAP module, whose first plug-in is used:\n"
    "  its parameters are named by name or id, and their values (0 to 1 over\n"
    "  each parameter's range) reach it as parameter value events at the first\n"
    "  frame of every block.\n"
    "  A PLUGIN that is a folder ending in .lv2 or holding a manifest.ttl is an\n"
    "  LV2 bundle holding one plug-in; its parameters are its control inputs,\n"
    "  named by symbol or name or numbered by port index, each VALUE mapped from\n"
    "  0..1 onto the port's range (times the rate for a port marked sampleRate)\n"
    "  and written to the port before the next block. LV2 plug-ins process\n"
    "  32-bit samples only.\n"
    "\n"
    "options:\n"
    "  --param NAME=VALUE     sets a parameter, by the name the plug-in reports\n"
    "                         (matched exactly, else ignoring case) or by number\n"
    "                         (the VST 2 index, the VST 3 or CLAP id, the LV2\n"
    "                         port index);\n"
    "                         VALUE is normalised, 0 to 1 (repeatable)\n"
    "  --ramp NAME=FROM:TO    moves a parameter in a straight line from FROM at the\n"
    "                         start to TO at the end, set before each block to its\n"
    "                         value at the block's last frame (repeatable)\n"
    "  --rate HZ              the sample rate told to the plug-in (default: the\n"
    "                         file's; the output keeps the file's)\n"
    "  --block N              frames per process call, 1 to 65536 (default 512)\n"
    "  --precision 32|64      32-bit or 64-bit processing (default 32)\n"
    "  --float-wav            writes a 32-bit float WAV instead of INPUT's format\n"
    "  --seed N               seeds the C library's rand() before the effect is made,\n"
    "                         for plug-ins that seed noise from it (default 1)\n"
    "  --wine 64|32           runs the plug-in in the 64- or 32-bit render host under\n"
    "                         wine (kaltro-renderhost.exe of the Windows builds), as\n"
    "                         a PLUGIN file that is a Windows DLL always is,\n"
    "                         at its own word size; a VST 3 bundle then gives its\n"
    "                         Windows binary\n"
    "  --wine-host EXE        the render host to run under wine (default: the win64\n"
    "                         or win32 build's bin/kaltro-renderhost.exe)\n"
    "  --quiet                no progress line\n"
    "  --help                 this text\n"
    "\n"
    "output:\n"
    "  OUTPUT is written as a new hidden file beside it, renamed over OUTPUT only\n"
    "  once the whole render has worked. A render that fails (INPUT unreadable,\n"
    "  damaged, or holding fewer frames than its header says; a plug-in or write\n"
    "  error; a full disk) or is stopped by a signal removes that file and leaves\n"
    "  an existing OUTPUT as it was. A replaced OUTPUT keeps its permissions (and\n"
    "  owner, where allowed); other hard links to it keep the old content.\n"
    "  OUTPUT must be a regular file or a new name: a directory, device, named\n"
    "  pipe or socket is refused, as is INPUT or PLUGIN under any name. A symbolic\n"
    "  link is followed to the regular file it names, which is replaced; the link\n"
    "  stays. A WAV past 4 GiB is written as RF64; an AIFF or other format that\n"
    "  cannot hold so much is refused before anything is written.\n"
    "\n"
    "wine: the render host runs with WINEPREFIX and WINEDEBUG as set (WINEDEBUG\n"
    "  -all when unset), and its plug-in's paths as seen from wine's drive Z:.\n"
    "\n"
    "exit status: 0 done, 1 failed, 2 bad command line, 3 the plug-in crashed (the\n"
    "  message names the call); a signal ends the render as it would any program,\n"
    "  once its file is removed.\n";

namespace {

bool parseNumber(const std::string& text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return *end == '\0' && errno != ERANGE && std::isfinite(value);
}

bool parseWhole(const std::string& text, long long low, long long high, long long& value) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0' && errno != ERANGE && value >= low && value <= high;
}

bool parseParamValue(const std::string& text, float& value) {
  double v = 0.0;
  if (!parseNumber(text, v) || v < 0.0 || v > 1.0) return false;
  value = static_cast<float>(v);
  return true;
}

// "NAME=REST": splits at the last '=', so that names may hold one.
bool splitAssignment(const std::string& text, ParamKey& key, std::string& rest) {
  const size_t at = text.rfind('=');
  if (at == std::string::npos || at == 0) return false;
  key.text = text.substr(0, at);
  rest = text.substr(at + 1);
  long long index = 0;
  if (parseWhole(key.text, 0, std::numeric_limits<int>::max(), index)) key.index = static_cast<int>(index);
  return true;
}

}  // namespace

ParseOutcome parseOptions(int argc, char** argv, Options& options, std::string& error) {
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      if (arg == "-h" && !optionsEnded) return ParseOutcome::Help;
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }

    // --name VALUE or --name=VALUE
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const bool isFlag = name == "--help" || name == "--float-wav" || name == "--quiet";
    const bool takesValue = name == "--param" || name == "--ramp" || name == "--rate" || name == "--block" ||
                            name == "--precision" || name == "--seed" || name == "--wine" ||
                            name == "--wine-host";
    if (!isFlag && !takesValue) {
      error = "unknown option " + name;
      return ParseOutcome::Error;
    }
    if (isFlag && inlineValue) {
      error = name + " takes no value";
      return ParseOutcome::Error;
    }
    std::string value;
    if (takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        error = name + " needs a value";
        return ParseOutcome::Error;
      }
    }

    if (name == "--help") return ParseOutcome::Help;
    if (name == "--float-wav") {
      options.floatWav = true;
    } else if (name == "--quiet") {
      options.quiet = true;
    } else if (name == "--param") {
      ParamSetting setting;
      std::string text;
      if (!splitAssignment(value, setting.key, text)) {
        error = "--param wants NAME=VALUE, not '" + value + "'";
        return ParseOutcome::Error;
      }
      if (!parseParamValue(text, setting.value)) {
        error = "--param " + setting.key.text + ": '" + text + "' is not a number from 0 to 1";
        return ParseOutcome::Error;
      }
      options.params.push_back(setting);
    } else if (name == "--ramp") {
      ParamRamp ramp;
      std::string text;
      if (!splitAssignment(value, ramp.key, text) || text.find(':') == std::string::npos) {
        error = "--ramp wants NAME=FROM:TO, not '" + value + "'";
        return ParseOutcome::Error;
      }
      const size_t split = text.find(':');
      if (!parseParamValue(text.substr(0, split), ramp.from) || !parseParamValue(text.substr(split + 1), ramp.to)) {
        error = "--ramp " + ramp.key.text + ": '" + text + "' is not two numbers from 0 to 1 (FROM:TO)";
        return ParseOutcome::Error;
      }
      options.ramps.push_back(ramp);
    } else if (name == "--rate") {
      double rate = 0.0;
      if (!parseNumber(value, rate) || rate <= 0.0 || rate > kMaxSampleRate) {
        error = "--rate: '" + value + "' is not a sample rate in Hz (above 0, at most 1000000)";
        return ParseOutcome::Error;
      }
      options.sampleRate = rate;
    } else if (name == "--block") {
      long long frames = 0;
      if (!parseWhole(value, 1, kMaxBlockSize, frames)) {
        error = "--block: '" + value + "' is not a whole number of frames from 1 to " + std::to_string(kMaxBlockSize);
        return ParseOutcome::Error;
      }
      options.blockSize = static_cast<int>(frames);
    } else if (name == "--precision") {
      if (value == "32") {
        options.precision = Precision::Single;
      } else if (value == "64") {
        options.precision = Precision::Double;
      } else {
        error = "--precision: '" + value + "' is neither 32 nor 64";
        return ParseOutcome::Error;
      }
    } else if (name == "--wine") {
      if (value != "64" && value != "32") {
        error = "--wine: '" + value + "' is neither 64 nor 32";
        return ParseOutcome::Error;
      }
      options.wineBits = value == "64" ? 64 : 32;
    } else if (name == "--wine-host") {
      if (value.empty()) {
        error = "--wine-host needs a file";
        return ParseOutcome::Error;
      }
      options.wineHost = value;
    } else if (name == "--seed") {
      long long seed = 0;
      if (!parseWhole(value, 0, std::numeric_limits<unsigned>::max(), seed)) {
        error = "--seed: '" + value + "' is not a whole number from 0 to " +
                std::to_string(std::numeric_limits<unsigned>::max());
        return ParseOutcome::Error;
      }
      options.seed = static_cast<unsigned>(seed);
    }
  }

  if (positional.size() != 3) {
    error = positional.size() < 3 ? "needs PLUGIN, INPUT and OUTPUT" : "too many arguments: " + positional[3];
    return ParseOutcome::Error;
  }
  options.plugin = positional[0];
  options.input = positional[1];
  options.output = positional[2];
  return ParseOutcome::Run;
}

}  // namespace render
