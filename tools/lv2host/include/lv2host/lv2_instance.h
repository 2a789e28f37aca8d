// A running instance of an LV2 plug-in: instantiated with our host's
// features, every port connected to a buffer of its kind, activated, and
// run block by block.
#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lv2host/host_features.h"
#include "lv2host/plugin_description.h"

namespace lv2host {

class Lv2Instance {
 public:
  // The world's plug-in (of which description is the description), made at
  // sampleRate for blocks of 1 to maxBlockLength frames and activated. Null,
  // with a reason in error, for a plug-in requiring a feature we do not give
  // (named in the reason), a port of a kind we cannot connect, a binary that
  // is missing or will not load, or an instantiate that fails. The world must
  // outlive the instance.
  static std::unique_ptr<Lv2Instance> create(const Lv2World& world, const PluginDescription& description,
                                             double sampleRate, int32_t maxBlockLength, std::string& error);
  // Deactivates and cleans up the plug-in.
  ~Lv2Instance();
  Lv2Instance(const Lv2Instance&) = delete;
  Lv2Instance& operator=(const Lv2Instance&) = delete;

  // A control input's value, read by the plug-in from the next run on;
  // ignored for any other port and for a value that is not finite.
  void setControl(uint32_t port, float value);
  // [audio thread] One block: inputs[i] feeds the i-th audio input port and
  // outputs[i] takes the i-th audio output port, in port order; a null
  // pointer reads silence or writes to a scratch buffer. False for more than
  // maxBlockLength frames; 0 frames do nothing. Allocates nothing. Inputs
  // and outputs must not share memory (some plug-ins require that).
  bool run(const float* const* inputs, float* const* outputs, uint32_t frames);

 private:
  struct AtomBuffer {
    uint32_t port;
    bool input;
    std::vector<uint64_t> memory;  // atoms are 64-bit aligned
  };

  Lv2Instance(const PluginDescription& description, double sampleRate, int32_t maxBlockLength);
  void connectAll(const PluginDescription& description);
  void resetAtoms();

  std::string binary_;  // names the plug-in in crash reports
  HostFeatures features_;
  uint32_t maxBlockLength_;
  void* library_ = nullptr;  // held open over lilv's own handle, which reports no reason
  LilvInstance* instance_ = nullptr;
  bool active_ = false;
  std::vector<float> controls_;  // by port index
  std::vector<bool> isControlInput_;
  std::vector<uint32_t> audioInputs_, audioOutputs_;
  std::vector<float> silence_, scratch_;
  std::vector<std::vector<float>> cv_;
  std::vector<AtomBuffer> atoms_;
  LV2_URID sequenceType_, chunkType_;
};

}  // namespace lv2host
