/*
 * Turns the argument vector into an Options value and builds the help text. parseOptions walks the
 * arguments once, sorting them into options and positional paths; each option's text goes through
 * small parsers that accept a string only when all of it is a number in range. Parameter settings
 * are first split into a key and a value text, and only their syntax is checked. Rules that
 * involve several arguments, such as the number of paths, wait until the walk is over. Failures
 * come back as ParseOutcome::Error with a message in error; nothing is printed here.
 */
#include "cli/options.h"

#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace render {

namespace {

// Ends on the line that introduces the writable extensions, because usage() puts the wrapped list
// directly after it; text added at the end would come between the two.
const char kUsageHead[] =
    "usage: kaltro-render [options] PLUGIN INPUT OUTPUT\n"
    "       kaltro-render --list [options] PLUGIN\n"
    "  Processes the audio file INPUT (mono or stereo, in any format libsndfile\n"
    "  reads: WAV, AIFF, FLAC, Ogg, MP3 and more) through the plug-in PLUGIN into\n"
    "  OUTPUT, of INPUT's length and rate. A mono file feeds both plug-in inputs\n"
    "  and gets the left output. --list prints PLUGIN's parameters instead.\n"
    "\n"
    "plug-ins, told from PLUGIN's path:\n"
    "  VST 2    a plug-in binary (any file not named below): its parameters named by\n"
    "           name or index, set before each block\n"
    "  VST 3    a bundle folder NAME.vst3 (or a folder holding Contents/), or its\n"
    "           binary: parameters by title or id, sent as parameter changes at\n"
    "           the first frame of every block\n"
    "  CLAP     a file ending in .clap, of which the first plug-in is used:\n"
    "           parameters by name or id, each value mapped onto the parameter's\n"
    "           range and sent as a value event at the first frame of every block;\n"
    "           64-bit processing only where its main ports take it\n"
    "  LV2      a bundle folder ending in .lv2 or holding a manifest.ttl, with one\n"
    "           plug-in: parameters are its control inputs, by symbol, name or port\n"
    "           index, each value mapped onto the port's range (times the rate for\n"
    "           a port marked sampleRate) and written before each block; 32-bit\n"
    "           processing only\n"
    "  Windows  a Windows DLL for x86-64 or i386 (a VST 2 DLL, a .clap file, a\n"
    "           VST 3 bundle's Windows binary) runs under wine, in the render host\n"
    "           of its word size (kaltro-renderhost.exe of the Windows builds);\n"
    "           --wine sends any plug-in there, a VST 3 bundle then giving its\n"
    "           Windows binary\n"
    "  Values run from 0 to 1 in every format. A path that does not exist, a\n"
    "  folder that is no bundle, or a sound file in PLUGIN's place is refused\n"
    "  before anything is loaded.\n"
    "\n"
    "parameters:\n"
    "  --param NAME=VALUE     sets a parameter, by the name the plug-in reports\n"
    "                         (matched exactly, else ignoring case) or by number\n"
    "                         (the VST 2 index, the VST 3 or CLAP id, the LV2 port\n"
    "                         index); VALUE from 0 to 1 (repeatable)\n"
    "  --ramp NAME=FROM:TO    moves a parameter in a straight line from FROM at the\n"
    "                         start to TO at the end, set before each block to its\n"
    "                         value at the block's last frame (repeatable)\n"
    "  --no-settle            renders from the plug-in's very first process call\n"
    "  --list                 prints each parameter's number, name, default and the\n"
    "                         plug-in's text at 0, 0.5 and 1, and renders nothing\n"
    "                         (LV2 plug-ins have no texts: the port's value is shown)\n"
    "\n"
    "  Before the file's first frame the plug-in processes one block of silence at\n"
    "  the values set (for a ramp, its start), as a host that is already playing\n"
    "  has run it. A plug-in that glides to new values over a block, as Kaltro\n"
    "  glides from its initial values over its first, so starts the file with\n"
    "  the glide done: at the values set from the first sample. --no-settle\n"
    "  leaves that block out, so that the file starts as a newly made instance\n"
    "  sounds, glide and all: for comparisons with other hosts' first blocks.\n"
    "\n"
    "output:\n"
    "  OUTPUT's extension picks the file format, as in other audio tools; these\n"
    "  are the ones libsndfile writes here:\n";

// Continues straight after the extension list, whose last line already ends in a newline.
const char kUsageTail[] =
    "  An OUTPUT without an extension is written as INPUT is. The samples are as\n"
    "  --bits or --float ask, else INPUT's where the format holds them (24-bit WAV\n"
    "  to .wav: 24-bit), else of the nearest depth it holds (float to .flac:\n"
    "  24-bit), else its own (.ogg: Vorbis; .opus: Opus; .mp3: MPEG layer III).\n"
    "  A WAV of float samples has the extensible format chunk\n"
    "  (WAVE_FORMAT_EXTENSIBLE). Samples past full scale are clipped there in a\n"
    "  format of integer samples, never wrapped round, and counted in the summary.\n"
    "  --bits 16|24|32        integer samples of that many bits\n"
    "  --float                32-bit float samples\n"
    "  --float-wav            the same, and a WAV for an OUTPUT without an extension\n"
    "  A format that cannot hold the samples asked for (FLAC: no float and no\n"
    "  32-bit; Ogg and MP3: no bit depth at all) is refused, saying what it holds.\n"
    "\n"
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
    "processing:\n"
    "  --rate HZ              the sample rate told to the plug-in (default: the\n"
    "                         file's; the output keeps the file's)\n"
    "  --block N              frames per process call, 1 to 65536 (default 512)\n"
    "  --precision 32|64      32-bit or 64-bit processing (default 32)\n"
    "  --seed N               seeds the C library's rand() before the plug-in is\n"
    "                         made, for plug-ins that seed noise from it (default 1)\n"
    "  --wine 64|32           runs the plug-in in the 64- or 32-bit render host under\n"
    "                         wine, as a Windows DLL always is at its own word size\n"
    "  --wine-host EXE        the render host to run under wine (default: the win64\n"
    "                         or win32 build's bin/kaltro-renderhost.exe)\n"
    "\n"
    "messages:\n"
    "  On a terminal a line shows the share done, the speed (times real time) and\n"
    "  the time left, and the render ends with one line: the frames, the time it\n"
    "  took, the speed, the peak level in dBFS and the samples clipped, if any.\n"
    "  Where standard error is no terminal, only a render that clipped says so,\n"
    "  in that line.\n"
    "  --quiet                none of that, and no note of a new wine prefix\n"
    "  --help                 this text, on standard output\n"
    "  --version              kaltro-render's version, which is Kaltro's\n"
    "\n"
    "wine: the render host runs with WINEPREFIX and WINEDEBUG as set (WINEDEBUG\n"
    "  -all when unset), and its plug-in's paths as seen from wine's drive Z:.\n"
    "  The first run in a new prefix (WINEPREFIX, else ~/.wine), which makes it,\n"
    "  says so, and where.\n"
    "\n"
    "exit status: 0 done, 1 failed, 2 bad command line, 3 the plug-in crashed (the\n"
    "  message names the call); a signal ends the render as it would any program,\n"
    "  once its file is removed.\n";

// The extensions, wrapped to the text's width.
std::string indentedExtensions() {
  // The line starts with three spaces and each word brings one of its own, so words begin four
  // columns in.
  std::string text, line = "   ";
  // The added space ends the last word too, so the loop needs no separate step for what follows
  // the final separator.
  std::string list = writableExtensions() + " ";
  for (size_t at = 0, next; (next = list.find(' ', at)) != std::string::npos; at = next + 1) {
    const std::string word = list.substr(at, next - at);
    // The 1 is the space before the word: a line of 74 characters and ".flac" would make 80, past
    // 78, so the word opens a new line.
    if (line.size() + 1 + word.size() > 78) {
      text += line + "\n";
      line = "   ";
    }
    line += " " + word;
  }
  return text + line + "\n";
}


// Accepts text only if strtod consumes all of it: "0.5x" stops at the x and fails, and "abc"
// leaves end at the start, which fails as well. A false result may still have changed value, so
// callers use it only on success.
bool parseNumber(const std::string& text, double& value) {
  // strtod would skip leading white space, so it is refused here; an empty string would otherwise
  // pass, as its end is already the terminator.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  // strtod sets errno only on a range error and never clears it, so a stale ERANGE would refuse a
  // good number.
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan", which isfinite turns away; ERANGE catches numbers too large
  // for a double, such as 1e999.
  return *end == '\0' && errno != ERANGE && std::isfinite(value);
}

// Whole decimal numbers from low to high, both included. The range is tested in long long, so
// callers can narrow the result to int or unsigned without loss. As in parseNumber, value may be
// changed on failure.
bool parseWhole(const std::string& text, long long low, long long high, long long& value) {
  // Only a digit or a minus may come first, which refuses "+5" and leading white space that
  // strtoll would take. A lone "-" gets past this line but converts nothing, so the end test
  // refuses it.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
  char* end = nullptr;
  errno = 0;
  // Base 10 is fixed, so "010" is ten and "0x10" stops at the x and is refused.
  value = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0' && errno != ERANGE && value >= low && value <= high;
}

bool parseParamValue(const std::string& text, float& value) {
  double v = 0.0;
  // The range is tested before narrowing to float: 1.00000000001 would round to 1.0f and slip
  // through if tested afterwards. On failure the caller's value stays untouched.
  if (!parseNumber(text, v) || v < 0.0 || v > 1.0) return false;
  value = static_cast<float>(v);
  return true;
}

// "NAME=REST": splits at the last '=', so that names may hold one.
bool splitAssignment(const std::string& text, ParamKey& key, std::string& rest) {
  // "Dry=Wet=0.3" gives the name "Dry=Wet" and the rest "0.3"; this works because a number or a
  // FROM:TO pair never holds an equals sign.
  const size_t at = text.rfind('=');
  // An empty name is refused here, while an empty rest ("Gain=") passes and is left for
  // parseParamValue to refuse.
  if (at == std::string::npos || at == 0) return false;
  key.text = text.substr(0, at);
  rest = text.substr(at + 1);
  long long index = 0;
  // A key that is entirely a number also gets an index: "12" becomes 12 and "007" becomes 7. "3
  // Band", "-1" and "2147483648" fail the parse or the range and stay names. The text is kept
  // either way, for messages.
  if (parseWhole(key.text, 0, std::numeric_limits<int>::max(), index)) key.index = static_cast<int>(index);
  return true;
}

}  // namespace

// Built on each call, since the extensions come from writableExtensions() and not from a constant.
std::string usage() { return kUsageHead + indentedExtensions() + kUsageTail; }

// Settings are written into options as they are met, so after Error, Help or Version it may be
// partly filled. When a single-valued option is repeated the last one wins, while --param and
// --ramp add up. The first problem ends the walk, so a --help after a bad option is not reached.
ParseOutcome parseOptions(int argc, char** argv, Options& options, std::string& error) {
  std::vector<std::string> positional;
  bool optionsEnded = false;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Anything not starting with two dashes is a path, so "-" and "-x" are positional and only
    // "-h" is singled out. After a bare "--" even "--list" is taken as a path.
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
    // Optional rather than an empty string, so that "--wine-host=" (an empty value given) differs
    // from "--wine-host" (value in the next argument).
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign, unlike splitAssignment: "--param=Gain=0.3" gives the option
    // "--param" and the value "Gain=0.3", which is split again later.
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    // These two lists decide whether an option exists and whether it uses up an argument; the
    // chain below gives it its effect. A new option needs both, as a name listed here without a
    // branch below would be accepted and do nothing.
    const bool isFlag = name == "--help" || name == "--version" || name == "--float" || name == "--float-wav" ||
                        name == "--quiet" || name == "--no-settle" || name == "--list";
    const bool takesValue = name == "--param" || name == "--ramp" || name == "--rate" || name == "--block" ||
                            name == "--precision" || name == "--bits" || name == "--seed" || name == "--wine" ||
                            name == "--wine-host";
    if (!isFlag && !takesValue) {
      error = "unknown option " + name;
      return ParseOutcome::Error;
    }
    // Tests for presence, not content, so "--quiet=" is refused as well.
    if (isFlag && inlineValue) {
      error = name + " takes no value";
      return ParseOutcome::Error;
    }
    std::string value;
    if (takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < argc) {
        // The next argument is taken whatever it looks like: "--seed --quiet" reads "--quiet" as
        // the seed and fails there. The increment keeps the loop from treating the value as an
        // argument of its own.
        value = argv[++i];
      } else {
        error = name + " needs a value";
        return ParseOutcome::Error;
      }
    }

    // Returning inside the loop lets --help and --version work without any paths, as the count is
    // checked only after it.
    if (name == "--help") return ParseOutcome::Help;
    if (name == "--version") return ParseOutcome::Version;
    if (name == "--float") {
      options.samples.floatSamples = true;
    } else if (name == "--float-wav") {
      options.samples.floatSamples = true;
      options.samples.unnamedMajor = SF_FORMAT_WAV;
    } else if (name == "--quiet") {
      options.quiet = true;
    } else if (name == "--no-settle") {
      options.settle = false;
    } else if (name == "--list") {
      list = true;
    } else if (name == "--bits") {
      // Compared as text, so "016" and "24.0" are refused and std::stoi below sees only strings it
      // can convert.
      if (value != "16" && value != "24" && value != "32") {
        error = "--bits: '" + value + "' is not 16, 24 or 32 (--float gives 32-bit float samples)";
        return ParseOutcome::Error;
      }
      options.samples.bits = std::stoi(value);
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
      // Repeated settings of one parameter are all kept here; resolveParams refuses them, since
      // only it can tell that a name and a number mean the same parameter.
      options.params.push_back(setting);
    } else if (name == "--ramp") {
      ParamRamp ramp;
      std::string text;
      // The name is split off before the colon is looked for, so a name may hold one:
      // "Osc:Mix=0.2:0.8" gives "Osc:Mix" and "0.2:0.8".
      if (!splitAssignment(value, ramp.key, text) || text.find(':') == std::string::npos) {
        error = "--ramp wants NAME=FROM:TO, not '" + value + "'";
        return ParseOutcome::Error;
      }
      // Splitting at the first colon still refuses a third number: "0:0.5:1" leaves "0.5:1" for
      // TO, where the parse stops at the colon. FROM may be larger than TO, for a falling ramp.
      const size_t split = text.find(':');
      if (!parseParamValue(text.substr(0, split), ramp.from) || !parseParamValue(text.substr(split + 1), ramp.to)) {
        error = "--ramp " + ramp.key.text + ": '" + text + "' is not two numbers from 0 to 1 (FROM:TO)";
        return ParseOutcome::Error;
      }
      options.ramps.push_back(ramp);
    } else if (name == "--rate") {
      double rate = 0.0;
      // Fractional rates such as 44100.5 pass. The message below spells out the limit, so it must
      // change together with kMaxSampleRate.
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
      // The cast loses nothing, as parseWhole has limited frames to kMaxBlockSize.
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
      // An empty wineHost in Options stands for the default host, so an empty value given by the
      // user is refused instead of quietly selecting that default.
      if (value.empty()) {
        error = "--wine-host needs a file";
        return ParseOutcome::Error;
      }
      options.wineHost = value;
    } else if (name == "--seed") {
      long long seed = 0;
      // Parsed as long long so that the whole range of unsigned fits and "-1" is refused, not
      // wrapped round to the largest seed.
      if (!parseWhole(value, 0, std::numeric_limits<unsigned>::max(), seed)) {
        error = "--seed: '" + value + "' is not a whole number from 0 to " +
                std::to_string(std::numeric_limits<unsigned>::max());
        return ParseOutcome::Error;
      }
      options.seed = static_cast<unsigned>(seed);
    }
  }

  // Checked after the loop so that the order of the options does not matter. --float-wav conflicts
  // as well, since it sets floatSamples, and so does --bits 32.
  if (options.samples.bits && options.samples.floatSamples) {
    error = "--bits and --float each pick the samples: give one";
    return ParseOutcome::Error;
  }
  // Other options given with --list have been parsed and checked like any others and stay in
  // options; input and output are not set.
  if (list) {
    if (positional.size() != 1) {
      // positional[1] is the first argument too many, and exists here because the list is neither
      // empty nor of size one.
      error = positional.empty() ? "--list needs PLUGIN" : "--list takes PLUGIN alone, not " + positional[1];
      return ParseOutcome::Error;
    }
    options.plugin = positional[0];
    return ParseOutcome::List;
  }
  if (positional.size() != 3) {
    // With the count neither three nor below it there are at least four, so positional[3] exists
    // and is the first one too many.
    error = positional.size() < 3 ? "needs PLUGIN, INPUT and OUTPUT" : "too many arguments: " + positional[3];
    return ParseOutcome::Error;
  }
  options.plugin = positional[0];
  options.input = positional[1];
  options.output = positional[2];
  return ParseOutcome::Run;
}

}  // namespace render
