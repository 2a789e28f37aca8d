// The plug-in a file is rendered through, whatever its format: what the
// render loop and the parameter options need of it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "formats/precision.h"

namespace render {

// A parameter as the user may name it: by its number (a VST 2 index, a
// VST 3 or CLAP id, or an LV2 port index) or its name, or by its symbol
// where it has one (an LV2 port's).
struct ParamName {
  int number;
  std::string name;
  std::string symbol{};
};

// The values --list shows each parameter's text at.
inline constexpr std::array<float, 3> kListedValues = {0.0f, 0.5f, 1.0f};

// A parameter as --list shows it.
struct ParamListing {
  ParamName name;
  float defaultValue;  // from 0 to 1; NaN where the plug-in tells none
  // What the plug-in shows at each of kListedValues, with its units.
  std::array<std::string, kListedValues.size()> texts;
};

class RenderPlugin {
 public:
  virtual ~RenderPlugin() = default;

  virtual int inputs() const = 0;
  virtual int outputs() const = 0;
  // Why the plug-in cannot process samples of this precision; empty if it can.
  virtual std::string cannotProcess(Precision precision) = 0;
  virtual std::vector<ParamName> parameters() = 0;
  // The parameters with their defaults and texts, in the order of
  // parameters(). A plug-in that tells its texts only for its own values
  // (VST 2) is set to each value in turn: list a plug-in that renders
  // nothing after.
  virtual std::vector<ParamListing> listParameters() = 0;

  // Gets the plug-in ready for blocks of at most blockSize frames. False,
  // with a reason, if it refuses.
  virtual bool start(double sampleRate, int blockSize, Precision precision, std::string& error) = 0;
  // A value from 0 to 1, in effect from the next block on.
  virtual void setParameter(int number, float value) = 0;
  // False if the plug-in has no process call for the precision or fails.
  virtual bool process(float** inputs, float** outputs, int frames) = 0;
  virtual bool process(double** inputs, double** outputs, int frames) = 0;
  // Why the last call failed, for a plug-in that can tell more than that it did.
  virtual std::string failure() const { return ""; }
};

// The plug-in at path, a VST 3 bundle (or its binary), a CLAP module, an
// LV2 bundle or a VST 2 binary; the C library's random numbers are seeded
// with seed just before it is made (for an LV2 bundle, before start
// instantiates it). Null, with a reason in error, if it cannot be loaded or
// made.
std::unique_ptr<RenderPlugin> loadRenderPlugin(const std::string& path, unsigned seed, std::string& error);

}  // namespace render
