/*
 * Loads an LV2 plug-in's library, instantiates it through lilv, connects its ports and runs it in
 * blocks. Control, CV and atom ports are connected once to memory the instance owns, while audio
 * ports are connected anew for each block. Calls into the plug-in are made under a PluginCall
 * naming the binary and the step. Creation goes from checks to loading, instantiation, connection
 * and activation, and the destructor undoes as much of it as was reached.
 */
#include "lv2host/lv2_instance.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "plugin_guard/crash_report.h"
#include "plugin_guard/loaded_library.h"

namespace lv2host {
namespace {

// Room for the events a plug-in may write in one block, where its port
// asks for no size of its own.
constexpr uint32_t kAtomBufferBytes = 8192;

// A control input's value before any is set: its default, else its
// minimum, else 0.
float initialValue(const PortDescription& port) {
  // NaN marks a value the description does not give. With no default and a minimum of 20, the
  // control starts at 20.
  if (std::isfinite(port.defaultValue)) return port.defaultValue;
  return std::isfinite(port.minimum) ? port.minimum : 0.0f;
}

}  // namespace

// Members are initialised in the order they are declared, which puts maxBlockLength_ before the
// buffers sized by it and features_ before the URIDs mapped through it.
Lv2Instance::Lv2Instance(const PluginDescription& description, double sampleRate, int32_t maxBlockLength)
    : binary_(description.binary),
      features_(sampleRate, maxBlockLength),
      maxBlockLength_(static_cast<uint32_t>(maxBlockLength)),
      controls_(description.ports.size(), 0.0f),
      isControlInput_(description.ports.size(), false),
      silence_(maxBlockLength_, 0.0f),
      scratch_(maxBlockLength_, 0.0f),
      sequenceType_(features_.urids().map(LV2_ATOM__Sequence)),
      chunkType_(features_.urids().map(LV2_ATOM__Chunk)) {}

std::unique_ptr<Lv2Instance> Lv2Instance::create(const Lv2World& world, const PluginDescription& description,
                                                 double sampleRate, int32_t maxBlockLength, std::string& error) {
  const std::string& uri = description.uri;
  // Checked before construction, which turns the block length into an unsigned size for its
  // buffers.
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate) || maxBlockLength < 1) {
    error = "cannot run " + uri + " at " + std::to_string(sampleRate) + " Hz in blocks of " +
            std::to_string(maxBlockLength) + " frames";
    return nullptr;
  }
  // From here on, each early return destroys this object, and the destructor frees only what has
  // been set so far.
  std::unique_ptr<Lv2Instance> made(new Lv2Instance(description, sampleRate, maxBlockLength));
  for (const std::string& feature : description.requiredFeatures) {
    if (!made->features_.gives(feature)) {
      error = world.bundle() + ": " + uri + " requires the feature " + feature + ", which this host does not give";
      return nullptr;
    }
  }
  for (const PortDescription& port : description.ports) {
    if (port.kind == PortKind::Other) {
      error = world.bundle() + ": " + uri + " has port " + std::to_string(port.index) + " (" + port.symbol +
              ") of a kind this host cannot connect";
      return nullptr;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(description.binary, ec)) {
    error = world.bundle() + ": the binary " + description.binary + " its description names is missing";
    return nullptr;
  }
  // Opened here before lilv does it, so that a failed load puts its reason in error.
  made->library_ = plugin_guard::openLibrary(description.binary, error);
  if (!made->library_) return nullptr;
  // Either symbol will do, as LV2 lets a binary export its descriptors through one or the other.
  if (!plugin_guard::librarySymbol(made->library_, "lv2_descriptor") &&
      !plugin_guard::librarySymbol(made->library_, "lv2_lib_descriptor")) {
    error = description.binary + " is no LV2 plug-in binary: it exports neither lv2_descriptor nor lv2_lib_descriptor";
    return nullptr;
  }
  {
    const plugin_guard::PluginCall call(made->binary_.c_str(), "instantiate");
    made->instance_ = lilv_plugin_instantiate(world.plugin(), sampleRate, made->features_.features());
  }
  if (!made->instance_) {
    error = description.binary + " made no instance of " + uri + ": it has no descriptor for it, or its " +
            "instantiate failed";
    return nullptr;
  }
  // Needs instance_ set, and comes before activation so that the plug-in finds its control, CV and
  // atom ports connected.
  made->connectAll(description);
  const plugin_guard::PluginCall call(made->binary_.c_str(), "activate");
  lilv_instance_activate(made->instance_);
  // Set only after the call, so the destructor deactivates only what was activated.
  made->active_ = true;
  return made;
}

// Gives each port but the audio ones its lasting buffer. The audio lists take port indexes in
// description order, which is the order run expects the caller's pointers in.
void Lv2Instance::connectAll(const PluginDescription& description) {
  for (const PortDescription& port : description.ports) {
    void* buffer = nullptr;
    switch (port.kind) {
      case PortKind::Audio:
        (port.input ? audioInputs_ : audioOutputs_).push_back(port.index);
        continue;  // connected at each run, to the caller's buffers
      case PortKind::Control:
        controls_[port.index] = port.input ? initialValue(port) : 0.0f;
        isControlInput_[port.index] = port.input;
        // The plug-in keeps this address, so controls_ must not be resized afterwards. setControl
        // changes the value in place, and the next run sees it.
        buffer = &controls_[port.index];
        break;
      case PortKind::Cv:
        // cv_ may grow and move its vectors, but a moved vector keeps its storage, so addresses
        // already connected stay good. The same holds for the atom memory below.
        buffer = cv_.emplace_back(maxBlockLength_, 0.0f).data();
        break;
      case PortKind::Atom: {
        const uint32_t bytes = std::max(kAtomBufferBytes, port.minimumSize);
        AtomBuffer& atom = atoms_.emplace_back(AtomBuffer{port.index, port.input, {}});
        // Rounded up to whole 64-bit words: a port asking for 10001 bytes gets 1251 words, or
        // 10008 bytes.
        atom.memory.assign((bytes + 7) / 8, 0);
        buffer = atom.memory.data();
        break;
      }
      case PortKind::Other:
        break;
    }
    const plugin_guard::PluginCall call(binary_.c_str(), "connect_port");
    lilv_instance_connect_port(instance_, port.index, buffer);
  }
  resetAtoms();
}

// Needed before each run, since the plug-in replaces an output's size and type with those of what
// it wrote. Without this, the next block would show it the old sequence's size as its room.
void Lv2Instance::resetAtoms() {
  for (AtomBuffer& atom : atoms_) {
    auto* header = reinterpret_cast<LV2_Atom*>(atom.memory.data());
    if (atom.input) {
      // An empty sequence: the body's header and no event.
      header->size = sizeof(LV2_Atom_Sequence_Body);
      header->type = sequenceType_;
      auto* body = reinterpret_cast<LV2_Atom_Sequence_Body*>(header + 1);
      body->unit = 0;
      body->pad = 0;
    } else {
      // All the room there is, for the plug-in to write a sequence into.
      header->size = static_cast<uint32_t>(atom.memory.size() * sizeof(uint64_t) - sizeof(LV2_Atom));
      header->type = chunkType_;
    }
  }
}

void Lv2Instance::setControl(uint32_t port, float value) {
  // Output controls are the plug-in's to write, so they are left alone, as is an index past the
  // last port.
  if (port < controls_.size() && isControlInput_[port] && std::isfinite(value)) controls_[port] = value;
}

bool Lv2Instance::run(const float* const* inputs, float* const* outputs, uint32_t frames) {
  // The silence and scratch buffers hold maxBlockLength_ frames, so a longer block would run past
  // them.
  if (frames > maxBlockLength_) return false;
  if (frames == 0) return true;
  {
    const plugin_guard::PluginCall call(binary_.c_str(), "connect_port");
    for (size_t i = 0; i < audioInputs_.size(); ++i) {
      // Either the whole array or a single entry may be null. Unused inputs share one silent
      // buffer, and unused outputs share one scratch buffer whose content is never read here.
      const float* in = inputs && inputs[i] ? inputs[i] : silence_.data();
      // The cast is there because lilv takes a non-const pointer for inputs and outputs alike.
      lilv_instance_connect_port(instance_, audioInputs_[i], const_cast<float*>(in));
    }
    for (size_t i = 0; i < audioOutputs_.size(); ++i) {
      float* out = outputs && outputs[i] ? outputs[i] : scratch_.data();
      lilv_instance_connect_port(instance_, audioOutputs_[i], out);
    }
  }
  resetAtoms();
  const plugin_guard::PluginCall call(binary_.c_str(), "run");
  lilv_instance_run(instance_, frames);
  return true;
}

// Goes backwards through create: deactivate, clean up, then close the library, whose code the
// first two calls still run.
Lv2Instance::~Lv2Instance() {
  if (active_) {
    const plugin_guard::PluginCall call(binary_.c_str(), "deactivate");
    lilv_instance_deactivate(instance_);
  }
  if (instance_) {
    const plugin_guard::PluginCall call(binary_.c_str(), "cleanup");
    lilv_instance_free(instance_);
  }
  if (library_) plugin_guard::closeLibrary(library_);
}

}  // namespace lv2host
