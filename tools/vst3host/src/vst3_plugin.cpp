/*
 * Builds a plug-in's component, audio processor and controller from a loaded module and asks them
 * about buses, parameters and state. create goes step by step, since the later objects are found
 * through the component once it is initialized; a failed step returns null, and the destructor
 * releases whatever exists by then. The destructor goes the other way and ends with the component.
 * The same host context is handed to each object that is initialized, and it lives as long as the
 * plug-in object.
 */
#include "vst3host/vst3_plugin.h"

#include "plugin_guard/crash_report.h"
#include "vst3host/foreign_interface.h"
#include "vst3host/memory_stream.h"

namespace vst3host {
namespace {

constexpr char kAudioModuleClass[] = "Audio Module Class";

// A plug-in's UTF-16 text of at most 128 units as UTF-8; a text that lacks
// its terminator ends at the field's end.
std::string utf8(const int16_t* text) {
  std::string out;
  for (int i = 0; i < 128 && text[i]; ++i) {
    const auto unit = static_cast<uint16_t>(text[i]);
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      // 0x00E9 becomes C3 A9: the upper bits go into the first byte, the lower six into the
      // second.
      out += static_cast<char>(0xC0 | unit >> 6);
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {  // surrogates come out one by one; names rarely hold them
      out += static_cast<char>(0xE0 | unit >> 12);
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

bool isNullId(const v3_tuid id) {
  for (int i = 0; i < 16; ++i) {
    if (id[i]) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Vst3Plugin> Vst3Plugin::create(const Vst3Module& module, std::string& error) {
  const std::vector<ClassInfo> classes = module.classes();
  const ClassInfo* audio = nullptr;
  for (const ClassInfo& c : classes) {
    if (c.category == kAudioModuleClass) {
      audio = &c;
      break;
    }
  }
  if (!audio) {
    error = module.binary() + " offers no audio module class";
    return nullptr;
  }
  std::unique_ptr<Vst3Plugin> p(new Vst3Plugin(module, *audio));
  const std::string named = module.binary() + ": class " + audio->name;
  p->component_ = reinterpret_cast<v3_component_cpp**>(
      module.createInstance(audio->id, v3_component_iid, entriesOf<v3_component_cpp>()));
  if (!p->component_) {
    error = named + " gives no usable component";
    return nullptr;
  }
  {
    const plugin_guard::PluginCall call(p->plugin(), "component.initialize");
    if ((*p->component_)->base.initialize(p->component_, p->host_.pointer()) != V3_OK) {
      error = named + ": the component does not initialize";
      return nullptr;
    }
  }
  void* processor = nullptr;
  {
    const plugin_guard::PluginCall call(p->plugin(), "component.query_interface");
    if ((*p->component_)->query_interface(p->component_, v3_audio_processor_iid, &processor) != V3_OK) {
      processor = nullptr;
    }
  }
  if (!isUsableInterface(processor, entriesOf<v3_audio_processor_cpp>())) {
    error = named + ": the component gives no usable audio processor";
    return nullptr;
  }
  // The reference the query added now belongs to the plug-in object, which gives it back in its
  // destructor.
  p->processor_ = static_cast<v3_audio_processor_cpp**>(processor);

  v3_tuid controllerId{};
  v3_result found;
  {
    const plugin_guard::PluginCall call(p->plugin(), "component.get_controller_class_id");
    found = (*p->component_)->comp.get_controller_class_id(p->component_, controllerId);
  }
  void* controller = nullptr;
  // A component without a controller class of its own either refuses this call or leaves the id
  // all zero; in both cases the component itself is asked for the controller interface.
  if (found == V3_OK && !isNullId(controllerId)) {
    p->separateController_ = true;
    controller = module.createInstance(controllerId, v3_edit_controller_iid, entriesOf<v3_edit_controller_cpp>());
  } else {
    const plugin_guard::PluginCall call(p->plugin(), "component.query_interface");
    if ((*p->component_)->query_interface(p->component_, v3_edit_controller_iid, &controller) != V3_OK) {
      controller = nullptr;
    }
  }
  if (!isUsableInterface(controller, entriesOf<v3_edit_controller_cpp>())) {
    error = named + " gives no usable edit controller";
    return nullptr;
  }
  p->controller_ = static_cast<v3_edit_controller_cpp**>(controller);
  // A component that is its own controller was initialized above. Its controllerInitialized_ stays
  // false, so that the destructor does not terminate the same object twice.
  if (p->separateController_) {
    const plugin_guard::PluginCall call(p->plugin(), "controller.initialize");
    if ((*p->controller_)->base.initialize(p->controller_, p->host_.pointer()) != V3_OK) {
      error = named + ": the edit controller does not initialize";
      return nullptr;
    }
    p->controllerInitialized_ = true;
  }
  // A host hands the controller the component's state, so that both agree.
  if (auto bytes = p->state()) {
    // The stream starts at position 0 and has to live until the call returns. A plug-in whose
    // get_state fails skips this step and is still made, and so is one that refuses the state.
    MemoryStream stream(std::move(*bytes));
    const plugin_guard::PluginCall call(p->plugin(), "controller.set_component_state");
    (*p->controller_)->ctrl.set_component_state(p->controller_, stream.pointer());
  }
  for (int32_t direction : {V3_INPUT, V3_OUTPUT}) {
    for (const BusInfo& bus : p->audioBuses(direction)) {
      (direction == V3_INPUT ? p->inputChannels_ : p->outputChannels_).push_back(bus.channels);
    }
  }
  // One entry per bus, inputs first: with two input buses and one output bus, the output is
  // buses_[2].
  p->buses_.assign(p->inputChannels_.size() + p->outputChannels_.size(), v3_audio_bus_buffers{});
  return p;
}

Vst3Plugin::~Vst3Plugin() {
  stop();
  if (controller_) {
    if (controllerInitialized_) {
      const plugin_guard::PluginCall call(plugin(), "controller.terminate");
      (*controller_)->base.terminate(controller_);
    }
    const plugin_guard::PluginCall call(plugin(), "controller.unref");
    (*controller_)->unref(controller_);
  }
  // The processor and the component may be one object, but each pointer holds its own reference,
  // so each is released separately.
  if (processor_) {
    const plugin_guard::PluginCall call(plugin(), "audio_processor.unref");
    (*processor_)->unref(processor_);
  }
  if (component_) {
    {
      // terminate needs a live component, so it comes before the last unref; host_ is a member and
      // still exists here.
      const plugin_guard::PluginCall call(plugin(), "component.terminate");
      (*component_)->base.terminate(component_);
    }
    const plugin_guard::PluginCall call(plugin(), "component.unref");
    (*component_)->unref(component_);
  }
}

std::vector<BusInfo> Vst3Plugin::audioBuses(int32_t direction) {
  int32_t count;
  {
    const plugin_guard::PluginCall call(plugin(), "component.get_bus_count");
    count = (*component_)->comp.get_bus_count(component_, V3_AUDIO, direction);
  }
  std::vector<BusInfo> buses;
  for (int32_t i = 0; i < count; ++i) {
    v3_bus_info raw{};
    const plugin_guard::PluginCall call(plugin(), "component.get_bus_info");
    // A bus that cannot be described stays in the list with no name and 0 channels, so that
    // position i remains the plug-in's bus i.
    if ((*component_)->comp.get_bus_info(component_, V3_AUDIO, direction, i, &raw) != V3_OK) raw = {};
    buses.push_back({utf8(raw.bus_name), raw.channel_count, raw.bus_type, raw.flags});
  }
  return buses;
}

std::vector<ParameterInfo> Vst3Plugin::parameters() {
  int32_t count;
  {
    const plugin_guard::PluginCall call(plugin(), "controller.get_parameter_count");
    count = (*controller_)->ctrl.get_parameter_count(controller_);
  }
  std::vector<ParameterInfo> found;
  for (int32_t i = 0; i < count; ++i) {
    v3_param_info raw{};
    {
      const plugin_guard::PluginCall call(plugin(), "controller.get_parameter_info");
      // Unlike a bus, a parameter that cannot be described is dropped; valueText goes by id, so
      // positions need not match the plug-in's indices.
      if ((*controller_)->ctrl.get_parameter_info(controller_, i, &raw) != V3_OK) continue;
    }
    found.push_back({raw.param_id, utf8(raw.title), utf8(raw.short_title), utf8(raw.units), raw.step_count,
                     raw.default_normalised_value, raw.flags});
  }
  return found;
}

std::string Vst3Plugin::valueText(v3_param_id id, double normalized) {
  // Zeroed first, so an answer that leaves the text unwritten reads as empty.
  v3_str_128 text{};
  const plugin_guard::PluginCall call(plugin(), "controller.get_parameter_string_for_value");
  if ((*controller_)->ctrl.get_parameter_string_for_value(controller_, id, normalized, text) != V3_OK) return "";
  return utf8(text);
}

bool Vst3Plugin::canProcess(int32_t symbolicSampleSize) {
  const plugin_guard::PluginCall call(plugin(), "audio_processor.can_process_sample_size");
  return (*processor_)->proc.can_process_sample_size(processor_, symbolicSampleSize) == V3_OK;
}

std::optional<std::vector<unsigned char>> Vst3Plugin::state() {
  MemoryStream stream;
  const plugin_guard::PluginCall call(plugin(), "component.get_state");
  // Success with nothing written gives an empty vector, which is not the same as the nullopt of a
  // failure.
  if ((*component_)->comp.get_state(component_, stream.pointer()) != V3_OK) return std::nullopt;
  // A member of a local is not moved by itself; without std::move the bytes would be copied.
  return std::move(stream.bytes);
}

}  // namespace vst3host
