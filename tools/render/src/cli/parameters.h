// The --param and --ramp options matched against the parameters a hosted
// plug-in reports.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "formats/render_plugin.h"

namespace render {

// number: the plug-in's own, as in ParamName.
struct FixedParam {
  int number;
  float value;
};

struct RampedParam {
  int number;
  float from;
  float to;
};

struct ResolvedParams {
  std::vector<FixedParam> fixed;
  std::vector<RampedParam> ramps;
};

// Finds each parameter among the plug-in's by number, else by exact name or
// symbol, else by name or symbol ignoring case. False, with a reason that lists the plug-in's
// parameters, for an unknown or ambiguous name, a number it has not, or a
// parameter given twice.
bool resolveParams(const std::vector<ParamName>& parameters, const Options& options, ResolvedParams& resolved,
                   std::string& error);

}  // namespace render
