// The --param and --ramp options matched against the parameters a hosted
// plug-in reports.
#pragma once

#include <string>
#include <vector>

#include "options.h"
#include "vsthost/hosted_effect.h"

namespace render {

struct FixedParam {
  int index;
  float value;
};

struct RampedParam {
  int index;
  float from;
  float to;
};

struct ResolvedParams {
  std::vector<FixedParam> fixed;
  std::vector<RampedParam> ramps;
};

// Finds each parameter by index, else by exact name, else by name ignoring
// case. False, with a reason that lists the plug-in's parameters, for an
// unknown or ambiguous name, an index out of range, or a parameter given
// twice.
bool resolveParams(vsthost::HostedEffect& effect, const Options& options, ResolvedParams& resolved,
                   std::string& error);

}  // namespace render
