// The command line of kaltro-render, parsed into plain values. Only the
// syntax and ranges are checked here; parameter names are matched against
// the plug-in later.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/file_formats.h"
#include "formats/precision.h"

namespace render {

// A parameter as the user named it: a bare number is an index, anything
// else a name the plug-in reports.
struct ParamKey {
  std::string text;
  std::optional<int> index;
};

struct ParamSetting {
  ParamKey key;
  float value;
};

// A linear ramp over the whole file.
struct ParamRamp {
  ParamKey key;
  float from;
  float to;
};

inline constexpr int kDefaultBlockSize = 512;
inline constexpr int kMaxBlockSize = 65536;
inline constexpr double kMaxSampleRate = 1e6;

struct Options {
  std::string plugin;
  std::string input;   // empty for --list
  std::string output;  // empty for --list
  std::vector<ParamSetting> params;
  std::vector<ParamRamp> ramps;
  std::optional<double> sampleRate;  // unset: the file's
  int blockSize = kDefaultBlockSize;
  Precision precision = Precision::Single;
  SampleRequest samples;  // --bits, --float
  bool settle = true;     // off with --no-settle
  unsigned seed = 1;  // the C library's own starting seed
  bool quiet = false;
  std::optional<int> wineBits;  // --wine: 64 or 32
  std::string wineHost;         // --wine-host; empty: the Windows build's
};

// Run renders; List prints the plug-in's parameters (--list PLUGIN).
enum class ParseOutcome { Run, List, Help, Version, Error };

ParseOutcome parseOptions(int argc, char** argv, Options& options, std::string& error);

// --help's text, which lists the extensions libsndfile writes here.
std::string usage();

}  // namespace render
