// A plug-in of a loaded CLAP module, as a host drives it: made and
// initialised, its audio ports, parameters, latency and state, and its
// processing from activation to the last block.
#pragma once

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "claphost/clap_module.h"
#include "claphost/event_list.h"

namespace claphost {

struct AudioPort {
  clap_id id = 0;
  std::string name;
  uint32_t flags = 0;
  uint32_t channels = 0;
  std::string type;  // "stereo", "mono", other or empty
  clap_id inPlacePair = CLAP_INVALID_ID;
};

struct ParamInfo {
  clap_id id = 0;
  uint32_t flags = 0;
  void* cookie = nullptr;  // handed back with each event for the parameter
  std::string name, module;
  double min = 0.0, max = 0.0, defaultValue = 0.0;
};

class ClapPlugin {
 public:
  // Makes the plug-in of the module's with id (the first one when id is
  // empty), initialises it and reads its ports and parameters. The module
  // must outlive the plug-in. Null, with a reason in error, when the module
  // has no such plug-in, or the plug-in refuses, or answers what makes no
  // sense (functions that are not code, counts no plug-in has).
  static std::unique_ptr<ClapPlugin> create(const ClapModule& module, std::string& error,
                                            const std::string& id = "");
  // Stops and deactivates it if need be, then destroys it.
  ~ClapPlugin();

  ClapPlugin(const ClapPlugin&) = delete;
  ClapPlugin& operator=(const ClapPlugin&) = delete;

  const Descriptor& descriptor() const { return descriptor_; }
  const std::vector<AudioPort>& ports(bool input) const { return input ? inputs_ : outputs_; }
  // The channels of the first port, the main one if there is one; 0 for none.
  uint32_t mainChannels(bool input) const;
  // Whether the first input and output ports (those there are) take 64-bit samples.
  bool mainPortsTake64() const;
  const std::vector<ParamInfo>& parameters() const { return params_; }
  bool hasState() const { return stateExt_.has_value(); }

  // Nothing where the plug-in has no such extension or refuses.
  std::optional<uint32_t> latency() const;
  std::optional<double> value(clap_id id) const;
  std::optional<std::string> valueText(clap_id id, double value) const;
  std::optional<double> textValue(clap_id id, const std::string& text) const;
  std::optional<std::vector<unsigned char>> saveState() const;
  bool loadState(const std::vector<unsigned char>& bytes) const;

  // Activation for blocks of 1 to maxBlock frames and processing switched
  // on, with every port in 64-bit samples where it takes them when
  // doublePrecision. False, with a reason, if the plug-in refuses, or the
  // main ports take no 64-bit samples when asked for them. A plug-in
  // already started is stopped first.
  bool start(double sampleRate, uint32_t maxBlock, bool doublePrecision, std::string& error);
  void stop();

  // One block on the first ports (the caller's channels, as many as those
  // ports have; the other ports get silence and scratch), with events as its
  // input events. False when the plug-in reports an error or is not
  // started in this precision, or frames is over the block size.
  bool process(float** inputs, float** outputs, uint32_t frames, const EventList& events);
  bool process(double** inputs, double** outputs, uint32_t frames, const EventList& events);

 private:
  explicit ClapPlugin(const ClapModule& module) : module_(module) {}
  const char* path() const { return module_.path().c_str(); }
  bool readExtensions(std::string& error);
  bool readPorts(std::string& error);
  bool readParams(std::string& error);
  template <typename Sample>
  bool processBlock(Sample** inputs, Sample** outputs, uint32_t frames, const EventList& events);

  const ClapModule& module_;
  Descriptor descriptor_;
  const clap_plugin* plugin_ = nullptr;
  clap_plugin calls_{};  // the plug-in's functions, checked to be code
  std::optional<clap_plugin_audio_ports> portsExt_;
  std::optional<clap_plugin_params> paramsExt_;
  std::optional<clap_plugin_state> stateExt_;
  std::optional<clap_plugin_latency> latencyExt_;
  std::vector<AudioPort> inputs_, outputs_;
  std::vector<ParamInfo> params_;

  bool active_ = false, processing_ = false, doublePrecision_ = false;
  uint32_t maxBlock_ = 0;
  int64_t steadyTime_ = 0;
  std::vector<std::vector<double>> scratch_;  // the other ports' channels, for either sample size
  std::vector<float*> scratch32_;
  std::vector<double*> scratch64_;
  std::vector<clap_audio_buffer> buffers_;  // inputs, then outputs
};

}  // namespace claphost
