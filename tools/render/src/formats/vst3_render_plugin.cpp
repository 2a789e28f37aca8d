// A VST 3 bundle as a render plug-in: the values set so far go to the
// processor as parameter changes at the start of every block.
#include <cstdlib>

#include "formats/plugin_loaders.h"
#include "vst3host/vst3_plugin.h"

namespace render {
namespace {

// Counts the channels of the first bus alone and leaves further ones, such as a side chain, out; a
// plug-in without a bus in this direction has 0.
int mainBusChannels(vst3host::Vst3Plugin& plugin, int32_t direction) {
  const auto buses = plugin.audioBuses(direction);
  return buses.empty() ? 0 : buses.front().channels;
}

// setParameter touches only changes_, and process hands that over with the block, so values can be
// set before start as well as between blocks. Nothing in this class empties changes_.
class Vst3RenderPlugin final : public RenderPlugin {
 public:
  // The bus counts are read through plugin_, since the argument is already moved from by then.
  // That works because plugin_ is declared, and so initialized, before inputs_ and outputs_.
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
    for (const vst3host::ParameterInfo& p : plugin_->parameters()) names.push_back({static_cast<int>(p.id), p.title});
    return names;
  }

  std::vector<ParamListing> listParameters() override {
    std::vector<ParamListing> list;
    for (const vst3host::ParameterInfo& p : plugin_->parameters()) {
      ParamListing entry{{static_cast<int>(p.id), p.title}, static_cast<float>(p.defaultValue), {}};
      for (size_t i = 0; i < kListedValues.size(); ++i) {
        // The text is asked for a given value, so listing sets no parameter. VST 3 values already
        // run from 0 to 1 and need no mapping.
        entry.texts[i] = textWithUnits(plugin_->valueText(p.id, kListedValues[i]), p.units);
      }
      list.push_back(std::move(entry));
    }
    return list;
  }

  bool start(double sampleRate, int blockSize, Precision precision, std::string& error) override {
    return plugin_->start(sampleRate, blockSize, precision == Precision::Double ? V3_SAMPLE_64 : V3_SAMPLE_32,
                          error);
  }
  // A parameter's queue is made when it is first set, before the blocks;
  // from then on its one point takes each new value in place, so that a
  // block allocates nothing.
  void setParameter(int number, float value) override {
    // Undoes the cast to int in parameters(): an id of 4294967295 is listed as -1 and becomes
    // 4294967295 again here.
    const auto id = static_cast<v3_param_id>(number);
    // Each id has at most one queue, with one point at frame 0. Setting id 7 to 0.2 and then to
    // 0.8 leaves a single queue holding {0, 0.8}.
    for (auto& queue : changes_.queues) {
      if (queue->plan.id == id) {
        queue->plan.points.assign(1, {0, value});
        return;
      }
    }
    changes_.queues.push_back(
        std::make_unique<vst3host::ParameterChanges::Queue>(vst3host::QueueSpec{id, {{0, value}}}));
  }
  bool process(float** inputs, float** outputs, int frames) override {
    return plugin_->process(inputs, outputs, frames, changes_);
  }
  bool process(double** inputs, double** outputs, int frames) override {
    return plugin_->process(inputs, outputs, frames, changes_);
  }

 private:
  // Declared before the plug-in so that it is destroyed after it.
  std::unique_ptr<vst3host::Vst3Module> module_;
  std::unique_ptr<vst3host::Vst3Plugin> plugin_;  // goes before its module
  int inputs_, outputs_;
  vst3host::ParameterChanges changes_;
};

}  // namespace

std::unique_ptr<RenderPlugin> loadVst3RenderPlugin(const std::string& path, unsigned seed, std::string& error) {
  auto module = vst3host::Vst3Module::load(path, error);
  if (!module) return nullptr;
  // Seeded after the module is loaded, so that rand() calls made during loading do not shift the
  // numbers the plug-in draws when it is made.
  std::srand(seed);
  auto plugin = vst3host::Vst3Plugin::create(*module, error);
  if (!plugin) return nullptr;
  return std::make_unique<Vst3RenderPlugin>(std::move(module), std::move(plugin));
}

}  // namespace render
