// The audio module of a loaded VST 3 module, as a host drives it: its
// component and audio processor, its edit controller (a class of its own or
// the component itself), buses, parameters, processing and state.
#pragma once

#include <travesty/audio_processor.h>
#include <travesty/component.h>
#include <travesty/edit_controller.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vst3host/host_application.h"
#include "vst3host/parameter_changes.h"
#include "vst3host/vst3_module.h"

namespace vst3host {

struct BusInfo {
  std::string name;
  int32_t channels = 0;
  int32_t type = 0;  // V3_MAIN, V3_AUX
  uint32_t flags = 0;
};

struct ParameterInfo {
  v3_param_id id = 0;
  std::string title, shortTitle, units;
  int32_t stepCount = 0;
  double defaultValue = 0.0;
  int32_t flags = 0;
};

class Vst3Plugin {
 public:
  // Makes and initializes the module's first audio module class and its
  // controller. The module must outlive the plug-in. Null, with a reason in
  // error, when there is no such class or it gives no usable component,
  // audio processor or controller.
  static std::unique_ptr<Vst3Plugin> create(const Vst3Module& module, std::string& error);
  ~Vst3Plugin();

  Vst3Plugin(const Vst3Plugin&) = delete;
  Vst3Plugin& operator=(const Vst3Plugin&) = delete;

  const ClassInfo& audioClass() const { return class_; }
  bool hasSeparateController() const { return separateController_; }

  std::vector<BusInfo> audioBuses(int32_t direction);
  std::vector<ParameterInfo> parameters();
  std::string valueText(v3_param_id id, double normalized);
  bool canProcess(int32_t symbolicSampleSize);

  // Setup, activation and switching processing on. False, with a reason,
  // if the plug-in refuses one of them. A plug-in already started is
  // stopped first.
  bool start(double sampleRate, int32_t maxBlock, int32_t symbolicSampleSize, std::string& error);
  void stop();

  // One block on the main buses (the other buses get silence and scratch),
  // with changes as the block's input parameter changes. False when the
  // plug-in reports a failure.
  bool process(float** inputs, float** outputs, int32_t frames, const std::vector<QueueSpec>& changes);
  bool process(double** inputs, double** outputs, int32_t frames, const std::vector<QueueSpec>& changes);
  // The same with changes the caller made once and hands in every block, so
  // that a block allocates nothing (as a timed one must not).
  bool process(float** inputs, float** outputs, int32_t frames, ParameterChanges& changes);
  bool process(double** inputs, double** outputs, int32_t frames, ParameterChanges& changes);

  // For callers that drive the plug-in's objects themselves (with streams
  // or blocks of their own); the plug-in keeps its references.
  v3_component_cpp** component() const { return component_; }
  v3_audio_processor_cpp** audioProcessor() const { return processor_; }
  v3_edit_controller_cpp** controller() const { return controller_; }

  // The component's state, or nothing if get_state fails.
  std::optional<std::vector<unsigned char>> state();

 private:
  Vst3Plugin(const Vst3Module& module, ClassInfo audioClass) : module_(module), class_(std::move(audioClass)) {}
  const char* plugin() const { return module_.binary().c_str(); }
  template <typename Sample>
  bool processBlock(Sample** inputs, Sample** outputs, int32_t frames, ParameterChanges& changes);

  const Vst3Module& module_;
  ClassInfo class_;
  HostApplication host_;
  v3_component_cpp** component_ = nullptr;
  v3_audio_processor_cpp** processor_ = nullptr;
  v3_edit_controller_cpp** controller_ = nullptr;
  bool separateController_ = false;
  bool controllerInitialized_ = false;
  bool running_ = false;
  int32_t sampleSize_ = V3_SAMPLE_32;
  double sampleRate_ = 0.0;
  std::vector<int32_t> inputChannels_, outputChannels_;  // per audio bus
  std::vector<std::vector<double>> scratch_;              // the other buses' channels, for either sample size
  std::vector<float*> scratch32_;                         // scratch_ as the block's channels
  std::vector<double*> scratch64_;
  std::vector<v3_audio_bus_buffers> buses_;               // inputs, then outputs
  ParameterChanges outputChanges_;                        // what the plug-in reports, unread
};

}  // namespace vst3host
