// A CLAP module's plug-in as a render plug-in: the values set so far go to
// it as parameter value events at the first frame of every block, each
// value from 0 to 1 taken over the parameter's range.
#include <cstdlib>
#include <map>

#include "claphost/clap_plugin.h"
#include "formats/plugin_loaders.h"

namespace render {
namespace {

class ClapRenderPlugin final : public RenderPlugin {
 public:
  ClapRenderPlugin(std::unique_ptr<claphost::ClapModule> module, std::unique_ptr<claphost::ClapPlugin> plugin)
      : module_(std::move(module)), plugin_(std::move(plugin)) {
    for (const claphost::ParamInfo& p : plugin_->parameters()) params_[static_cast<int>(p.id)] = &p;
  }

  int inputs() const override { return static_cast<int>(plugin_->mainChannels(true)); }
  int outputs() const override { return static_cast<int>(plugin_->mainChannels(false)); }

  std::string cannotProcess(Precision precision) override {
    if (precision == Precision::Double && !plugin_->mainPortsTake64()) {
      return "the plug-in cannot process 64-bit samples (its main audio ports do not take them): use --precision 32";
    }
    return "";
  }

  std::vector<ParamName> parameters() override {
    std::vector<ParamName> names;
    for (const claphost::ParamInfo& p : plugin_->parameters()) names.push_back({static_cast<int>(p.id), p.name});
    return names;
  }

  std::vector<ParamListing> listParameters() override {
    std::vector<ParamListing> list;
    for (const claphost::ParamInfo& p : plugin_->parameters()) {
      const double span = p.max - p.min;
      const float defaultValue = span > 0 ? static_cast<float>((p.defaultValue - p.min) / span) : 0.0f;
      ParamListing entry{{static_cast<int>(p.id), p.name}, defaultValue, {}};
      for (size_t i = 0; i < kListedValues.size(); ++i) {
        entry.texts[i] = plugin_->valueText(p.id, inRange(p, kListedValues[i])).value_or("");
      }
      list.push_back(std::move(entry));
    }
    return list;
  }

  bool start(double sampleRate, int blockSize, Precision precision, std::string& error) override {
    return plugin_->start(sampleRate, static_cast<uint32_t>(blockSize), precision == Precision::Double, error);
  }
  void setParameter(int number, float value) override {
    const auto found = params_.find(number);
    if (found == params_.end()) return;
    const claphost::ParamInfo& p = *found->second;
    events_.valueFromStart(p.id, inRange(p, value), p.cookie);
  }
  bool process(float** inputs, float** outputs, int frames) override {
    return plugin_->process(inputs, outputs, static_cast<uint32_t>(frames), events_);
  }
  bool process(double** inputs, double** outputs, int frames) override {
    return plugin_->process(inputs, outputs, static_cast<uint32_t>(frames), events_);
  }

 private:
  // Exact at both ends, and for a range of 0 to 1 the value itself.
  static double inRange(const claphost::ParamInfo& p, float value) {
    return p.min + static_cast<double>(value) * (p.max - p.min);
  }

  std::unique_ptr<claphost::ClapModule> module_;
  std::unique_ptr<claphost::ClapPlugin> plugin_;  // goes before its module
  std::map<int, const claphost::ParamInfo*> params_;
  claphost::EventList events_;  // the values set so far, in each parameter's own range, at frame 0
};

}  // namespace

std::unique_ptr<RenderPlugin> loadClapRenderPlugin(const std::string& path, unsigned seed, std::string& error) {
  auto module = claphost::ClapModule::load(path, error);
  if (!module) return nullptr;
  std::srand(seed);
  auto plugin = claphost::ClapPlugin::create(*module, error);
  if (!plugin) return nullptr;
  return std::make_unique<ClapRenderPlugin>(std::move(module), std::move(plugin));
}

}  // namespace render
