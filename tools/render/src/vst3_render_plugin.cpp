// A VST 3 bundle as a render plug-in: the values set so far go to the
// processor as parameter changes at the start of every block.
#include <cstdlib>
#include <map>

#include "plugin_loaders.h"
#include "vst3host/vst3_plugin.h"

namespace render {
namespace {

// Only the first bus counts: with buses of 2 and 1 channels the result is 2, and with no bus it is
// 0.
int mainBusChannels(vst3host::Vst3Plugin& plugin, int32_t direction) {
  const auto buses = plugin.audioBuses(direction);
  return buses.empty() ? 0 : buses.front().channels;
}

class Vst3RenderPlugin final : public RenderPlugin {
 public:
  // Members are initialised in the order they are declared, so plugin_ is set by the time the
  // channel counts are read. They are read through plugin_ because the argument has been moved
  // from by then.
  Vst3RenderPlugin(std::unique_ptr<vst3host::Vst3Module> module, std::unique_ptr<vst3host::Vst3Plugin> plugin)
      : module_(std::move(module)),
        plugin_(std::move(plugin)),
        inputs_(mainBusChannels(*plugin_, V3_INPUT)),
        outputs_(mainBusChannels(*plugin_, V3_OUTPUT)) {}

  int inputs() const override { return inputs_; }
  int outputs() const override { return outputs_; }

  std::string cannotProcess(Precision precision) override {
    if (precision == Precision::Double) {
      return plugin_->canProcess(V3_SAMPLE_64) ? "" : "the plug-in cannot process 64-bit samples: use --precision 32";
    }
    return plugin_->canProcess(V3_SAMPLE_32) ? "" : "the plug-in cannot process 32-bit samples";
  }

  std::vector<ParamName> parameters() override {
    std::vector<ParamName> names;
    // The id travels as a plain int, and setParameter casts it back to v3_param_id to find the
    // same parameter.
    for (const vst3host::ParameterInfo& p : plugin_->parameters()) names.push_back({static_cast<int>(p.id), p.title});
    return names;
  }

  bool start(double sampleRate, int blockSize, Precision precision, std::string& error) override {
    return plugin_->start(sampleRate, blockSize, precision == Precision::Double ? V3_SAMPLE_64 : V3_SAMPLE_32,
                          error);
  }
  // Nothing reaches the plug-in here: the value waits for the next process call. Setting id 7 to
  // 0.2 and then 0.5 before a block sends just 0.5.
  void setParameter(int number, float value) override { values_[static_cast<v3_param_id>(number)] = value; }
  bool process(float** inputs, float** outputs, int frames) override {
    return plugin_->process(inputs, outputs, frames, changes());
  }
  bool process(double** inputs, double** outputs, int frames) override {
    return plugin_->process(inputs, outputs, frames, changes());
  }

 private:
  // One queue per parameter, each with a single point at sample offset 0. The map is not cleared,
  // so a value is sent again with every block until another replaces it.
  std::vector<vst3host::QueueSpec> changes() const {
    std::vector<vst3host::QueueSpec> queues;
    for (const auto& [id, value] : values_) queues.push_back({id, {{0, value}}});
    return queues;
  }

  std::unique_ptr<vst3host::Vst3Module> module_;
  std::unique_ptr<vst3host::Vst3Plugin> plugin_;  // goes before its module
  int inputs_, outputs_;
  std::map<v3_param_id, double> values_;
};

}  // namespace

std::unique_ptr<RenderPlugin> loadVst3RenderPlugin(const std::string& path, unsigned seed, std::string& error) {
  auto module = vst3host::Vst3Module::load(path, error);
  if (!module) return nullptr;
  // Seeded before the plug-in is created, so that rand() calls made during creation start from the
  // given seed if the plug-in shares this C library's generator.
  std::srand(seed);
  auto plugin = vst3host::Vst3Plugin::create(*module, error);
  if (!plugin) return nullptr;
  return std::make_unique<Vst3RenderPlugin>(std::move(module), std::move(plugin));
}

}  // namespace render
