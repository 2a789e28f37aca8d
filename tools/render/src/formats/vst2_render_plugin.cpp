// A VST 2 binary as a render plug-in: its parameters are set directly,
// before the block they are for.
#include <cstdlib>

#include "formats/plugin_loaders.h"
#include "vsthost/hosted_effect.h"

namespace render {
namespace {

// Keeps no copy of the parameter values: setParameter goes straight to the effect, so process has
// nothing to pass along with a block.
class Vst2RenderPlugin final : public RenderPlugin {
 public:
  Vst2RenderPlugin(std::unique_ptr<vsthost::PluginModule> module, std::unique_ptr<vsthost::HostedEffect> effect)
      : module_(std::move(module)), effect_(std::move(effect)) {}

  int inputs() const override { return effect_->record().numInputs; }
  int outputs() const override { return effect_->record().numOutputs; }

  std::string cannotProcess(Precision precision) override {
    const AEffect& record = effect_->record();
    if (precision == Precision::Double) {
      // The flag alone is not enough: a plug-in that sets it but leaves the function pointer null
      // is turned down as well.
      if (!(record.flags & effFlagsCanDoubleReplacing) || !record.processDoubleReplacing) {
        return "the plug-in cannot process 64-bit samples: use --precision 32";
      }
    } else if (!record.processReplacing) {
      return "the plug-in has no 32-bit replacing process call";
    }
    return "";
  }

  std::vector<ParamName> parameters() override {
    std::vector<ParamName> names;
    for (int32_t i = 0; i < effect_->record().numParams; ++i) names.push_back({i, effect_->text(effGetParamName, i)});
    return names;
  }

  std::vector<ParamListing> listParameters() override {
    std::vector<ParamListing> list;
    // The defaults are read before the loop below sets anything; after it, getParameter would tell
    // the values set there.
    for (const ParamName& name : parameters()) list.push_back({name, effect_->getParameter(name.number), {}});
    // A VST 2 plug-in shows the text of its current value only; hosts open
    // it before asking.
    effect_->dispatch(effOpen);
    for (ParamListing& p : list) {
      for (size_t i = 0; i < kListedValues.size(); ++i) {
        // The value has to be set before its text is asked for. Each parameter is left at the last
        // of kListedValues, 1.0, not at its default.
        effect_->setParameter(p.name.number, kListedValues[i]);
        p.texts[i] = textWithUnits(effect_->text(effGetParamDisplay, p.name.number),
                                   effect_->text(effGetParamLabel, p.name.number));
      }
    }
    return list;
  }

  bool start(double sampleRate, int blockSize, Precision precision, std::string&) override {
    // Nothing here reports a refusal, so start returns true whatever happens and leaves the error
    // string alone. The rate is narrowed to float.
    effect_->start(static_cast<float>(sampleRate), blockSize,
                   precision == Precision::Double ? kVstProcessPrecision64 : kVstProcessPrecision32);
    return true;
  }
  // The number is the index that parameters() gave, and it is passed on without a check of its
  // range.
  void setParameter(int number, float value) override { effect_->setParameter(number, value); }
  bool process(float** inputs, float** outputs, int frames) override {
    return effect_->process(inputs, outputs, frames);
  }
  bool process(double** inputs, double** outputs, int frames) override {
    return effect_->process(inputs, outputs, frames);
  }

 private:
  // The order of these two declarations matters: members are destroyed last first, so the effect
  // is gone before the module with its code is.
  std::unique_ptr<vsthost::PluginModule> module_;
  std::unique_ptr<vsthost::HostedEffect> effect_;  // goes before its module
};

}  // namespace

std::unique_ptr<RenderPlugin> loadVst2RenderPlugin(const std::string& path, unsigned seed, std::string& error) {
  auto module = vsthost::PluginModule::load(path, error);
  if (!module) return nullptr;
  // Plug-ins that seed noise from rand() then render the same every time.
  std::srand(seed);
  auto effect = vsthost::HostedEffect::create(*module, error);
  if (!effect) return nullptr;
  // Moving the pointers leaves the module object itself where it is, so the effect made from it
  // stays valid. Had create failed, the module would have been released on return.
  return std::make_unique<Vst2RenderPlugin>(std::move(module), std::move(effect));
}

}  // namespace render
