/*
 * Creates a plug-in from a loaded module, reads what it offers and puts a host's questions to it.
 * create takes the object through init, extensions, ports and parameters; the first failure
 * returns null, and the destructor cleans up what was reached. The optional extension tables then
 * decide what later calls can do: an empty one gives nullopt, false or an empty list without a
 * call to the plug-in. Functions are called from checked copies, but with plugin_, the address the
 * factory gave, since a plug-in expects its own struct there.
 */
#include "claphost/clap_plugin.h"

#include "claphost/foreign_struct.h"
#include "claphost/host_context.h"
#include "claphost/memory_stream.h"
#include "plugin_guard/crash_report.h"

namespace claphost {
namespace {

// More than any plug-in has: counts above these are garbage, not lists to
// walk or buffers to make.
constexpr uint32_t kMostPorts = 256;
constexpr uint32_t kMostPortChannels = 64;
// The limit is inclusive: eight ports of 64 channels reach 512, and one more channel is refused.
constexpr uint32_t kMostChannels = 512;  // of all ports of one direction
constexpr uint32_t kMostParams = 1 << 16;

// The extension's functions, copied and checked to be code; nothing when
// the plug-in has no such extension. False when it gives one that is not usable.
template <class Extension, class... Functions>
bool checkedExtension(const void* address, std::optional<Extension>& extension, Functions Extension::*... functions) {
  if (!address) return true;
  Extension copy{};
  // The member pointers name the functions to check, so an extension's list in readExtensions has
  // to include each one that gets called.
  if (!copyForeign(address, copy) || !allCode({codeAddress(copy.*functions)...})) return false;
  extension = copy;
  return true;
}

}  // namespace

std::unique_ptr<ClapPlugin> ClapPlugin::create(const ClapModule& module, std::string& error, const std::string& id) {
  const Descriptor* chosen = nullptr;
  for (const Descriptor& d : module.descriptors()) {
    // An empty id matches at once, so the first descriptor wins; so does the first of two with the
    // same id.
    if (id.empty() || d.id == id) {
      chosen = &d;
      break;
    }
  }
  if (!chosen) {
    error = module.path() + (id.empty() ? " offers no plug-in" : " offers no plug-in " + id);
    return nullptr;
  }
  std::unique_ptr<ClapPlugin> p(new ClapPlugin(module));
  p->descriptor_ = *chosen;
  const std::string named = module.path() + ": plug-in " + chosen->id;
  const clap_plugin* made = module.createPlugin(host(), p->descriptor_.id.c_str());
  if (!made) {
    error = named + ": the factory does not create it";
    return nullptr;
  }
  clap_plugin& c = p->calls_;
  // destroy is checked ahead of the rest because later failures need it: once plugin_ is set, the
  // destructor calls it. A plug-in refused here is left undestroyed, as its destroy cannot be
  // called.
  if (!copyForeign(made, c) || !allCode({codeAddress(c.destroy)})) {
    error = named + ": the factory gives no usable plug-in";
    return nullptr;
  }
  p->plugin_ = made;  // from here on destroyed with the object
  if (!allCode({codeAddress(c.init), codeAddress(c.activate), codeAddress(c.deactivate),
                codeAddress(c.start_processing), codeAddress(c.stop_processing), codeAddress(c.reset),
                codeAddress(c.process), codeAddress(c.get_extension), codeAddress(c.on_main_thread)})) {
    error = named + ": its functions are not all code";
    return nullptr;
  }
  bool initialized;
  {
    const plugin_guard::PluginCall call(p->path(), "plugin.init");
    initialized = c.init(made);
  }
  if (!initialized) {
    error = named + ": plugin.init failed";
    return nullptr;
  }
  // Order matters: readPorts and readParams work from the tables readExtensions fills, and CLAP
  // allows get_extension only after init. The reasons they leave lack the plug-in's name, which is
  // put in front below.
  if (!p->readExtensions(error) || !p->readPorts(error) || !p->readParams(error)) {
    error = named + ": " + error;
    return nullptr;
  }
  return p;
}

bool ClapPlugin::readExtensions(std::string& error) {
  const auto get = [&](const char* id) {
    const plugin_guard::PluginCall call(path(), "plugin.get_extension");
    return calls_.get_extension(plugin_, id);
  };
  // Building the array runs the four checks in order and fills the members; the loop after it only
  // reports the first unusable one.
  const struct {
    const char* id;
    bool usable;
  } checks[] = {
      {CLAP_EXT_AUDIO_PORTS, checkedExtension(get(CLAP_EXT_AUDIO_PORTS), portsExt_, &clap_plugin_audio_ports::count,
                                              &clap_plugin_audio_ports::get)},
      {CLAP_EXT_PARAMS, checkedExtension(get(CLAP_EXT_PARAMS), paramsExt_, &clap_plugin_params::count,
                                         &clap_plugin_params::get_info, &clap_plugin_params::get_value,
                                         &clap_plugin_params::value_to_text, &clap_plugin_params::text_to_value,
                                         &clap_plugin_params::flush)},
      {CLAP_EXT_STATE, checkedExtension(get(CLAP_EXT_STATE), stateExt_, &clap_plugin_state::save,
                                        &clap_plugin_state::load)},
      {CLAP_EXT_LATENCY, checkedExtension(get(CLAP_EXT_LATENCY), latencyExt_, &clap_plugin_latency::get)},
  };
  for (const auto& check : checks) {
    if (!check.usable) {
      error = std::string("its extension ") + check.id + " is no readable table of code";
      return false;
    }
  }
  return true;
}

bool ClapPlugin::readPorts(std::string& error) {
  if (!portsExt_) return true;
  for (bool input : {true, false}) {
    const char* direction = input ? "input" : "output";
    uint32_t count;
    {
      const plugin_guard::PluginCall call(path(), "audio_ports.count");
      count = portsExt_->count(plugin_, input);
    }
    if (count > kMostPorts) {
      error = "it claims " + std::to_string(count) + " audio " + direction + " ports";
      return false;
    }
    uint32_t channels = 0;
    for (uint32_t i = 0; i < count; ++i) {
      clap_audio_port_info raw{};
      bool got;
      {
        const plugin_guard::PluginCall call(path(), "audio_ports.get");
        got = portsExt_->get(plugin_, i, input, &raw);
      }
      const std::string which = std::string("audio ") + direction + " port " + std::to_string(i);
      if (!got) {
        error = which + " of " + std::to_string(count) + " has no info";
        return false;
      }
      const auto type = foreignText(raw.port_type);
      // The single port's limit is tested first, so the sum grows by at most 64 and cannot wrap:
      // from 512 it reaches 576 at most, and is then refused. The addition happens inside the
      // condition, so these operands must keep their order.
      if (raw.channel_count > kMostPortChannels || (channels += raw.channel_count) > kMostChannels || !type) {
        error = which + " claims " + std::to_string(raw.channel_count) + " channels or an unreadable type";
        return false;
      }
      (input ? inputs_ : outputs_)
          .push_back({raw.id, plugin_guard::field(raw.name), raw.flags, raw.channel_count, *type, raw.in_place_pair});
    }
  }
  return true;
}

bool ClapPlugin::readParams(std::string& error) {
  if (!paramsExt_) return true;
  uint32_t count;
  {
    const plugin_guard::PluginCall call(path(), "params.count");
    count = paramsExt_->count(plugin_);
  }
  if (count > kMostParams) {
    error = "it claims " + std::to_string(count) + " parameters";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    clap_param_info raw{};
    bool got;
    {
      const plugin_guard::PluginCall call(path(), "params.get_info");
      got = paramsExt_->get_info(plugin_, i, &raw);
    }
    if (!got) {
      error = "parameter " + std::to_string(i) + " of " + std::to_string(count) + " has no info";
      return false;
    }
    // The cookie is kept as given, unchecked: in CLAP it means something to the plug-in alone, and
    // the host just hands it back.
    params_.push_back({raw.id, raw.flags, raw.cookie, plugin_guard::field(raw.name), plugin_guard::field(raw.module), raw.min_value,
                       raw.max_value, raw.default_value});
  }
  return true;
}

ClapPlugin::~ClapPlugin() {
  // Runs before the null test, so it also has to cope with an object whose creation stopped before
  // plugin_ was set. For a live plug-in it must come first, as CLAP wants a plug-in deactivated
  // before destroy.
  stop();
  if (!plugin_) return;
  const plugin_guard::PluginCall call(path(), "plugin.destroy");
  calls_.destroy(plugin_);
}

uint32_t ClapPlugin::mainChannels(bool input) const {
  const auto& ports = input ? inputs_ : outputs_;
  return ports.empty() ? 0 : ports.front().channels;
}

bool ClapPlugin::mainPortsTake64() const {
  for (const auto* ports : {&inputs_, &outputs_}) {
    // A direction without ports has no say: a plug-in with only outputs is judged by its first
    // output, and one with no ports at all gives true.
    if (!ports->empty() && !(ports->front().flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS)) return false;
  }
  return true;
}

std::optional<uint32_t> ClapPlugin::latency() const {
  if (!latencyExt_) return std::nullopt;
  const plugin_guard::PluginCall call(path(), "latency.get");
  return latencyExt_->get(plugin_);
}

std::optional<double> ClapPlugin::value(clap_id id) const {
  double v = 0.0;
  if (!paramsExt_) return std::nullopt;
  const plugin_guard::PluginCall call(path(), "params.get_value");
  if (!paramsExt_->get_value(plugin_, id, &v)) return std::nullopt;
  return v;
}

std::optional<std::string> ClapPlugin::valueText(clap_id id, double value) const {
  // Zeroed, so that a plug-in that reports success without writing leaves an empty, terminated
  // text.
  char text[CLAP_NAME_SIZE] = {};
  if (!paramsExt_) return std::nullopt;
  const plugin_guard::PluginCall call(path(), "params.value_to_text");
  if (!paramsExt_->value_to_text(plugin_, id, value, text, sizeof text)) return std::nullopt;
  return plugin_guard::field(text);
}

std::optional<double> ClapPlugin::textValue(clap_id id, const std::string& text) const {
  double v = 0.0;
  if (!paramsExt_) return std::nullopt;
  const plugin_guard::PluginCall call(path(), "params.text_to_value");
  if (!paramsExt_->text_to_value(plugin_, id, text.c_str(), &v)) return std::nullopt;
  return v;
}

std::optional<std::vector<unsigned char>> ClapPlugin::saveState() const {
  if (!stateExt_) return std::nullopt;
  MemoryOutStream out;
  const plugin_guard::PluginCall call(path(), "state.save");
  // Bytes written before a failing save are dropped with out, so the caller never gets half a
  // state.
  if (!stateExt_->save(plugin_, out.stream())) return std::nullopt;
  // The move has to be spelled out: bytes is a member of a local, which a plain return would copy.
  return std::move(out.bytes);
}

bool ClapPlugin::loadState(const std::vector<unsigned char>& bytes) const {
  if (!stateExt_) return false;
  // The stream reads the caller's vector in place, and both outlive the load call.
  MemoryInStream in(bytes);
  const plugin_guard::PluginCall call(path(), "state.load");
  return stateExt_->load(plugin_, in.stream());
}

}  // namespace claphost
