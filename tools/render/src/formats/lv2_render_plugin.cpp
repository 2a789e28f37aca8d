// An LV2 bundle as a render plug-in: its control inputs are the parameters,
// numbered by port index, their values mapped from 0..1 onto each port's
// range and written to the ports, which the plug-in reads at its next block.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "formats/plugin_loaders.h"
#include "lv2host/lv2_instance.h"

namespace render {
namespace {

using lv2host::PortDescription;
using lv2host::PortKind;

int audioPorts(const lv2host::PluginDescription& d, bool input) {
  int count = 0;
  for (const PortDescription& p : d.ports) count += p.kind == PortKind::Audio && p.input == input;
  return count;
}

constexpr float kUnset = NAN;

bool isParameter(const PortDescription& p) { return p.kind == PortKind::Control && p.input; }

bool hasProperty(const PortDescription& p, const char* property) {
  return std::find(p.properties.begin(), p.properties.end(), property) != p.properties.end();
}

bool hasRange(const PortDescription& p) { return std::isfinite(p.minimum) && std::isfinite(p.maximum); }

// v from 0 to 1 over the port's range, which a port marked sampleRate
// gives in units of the rate; a port without one takes v itself.
float portValue(const PortDescription& p, float v, double rate) {
  if (!hasRange(p)) return v;
  const double unit = hasProperty(p, "sampleRate") ? rate : 1.0;
  const double minimum = p.minimum * unit, maximum = p.maximum * unit;
  return static_cast<float>(minimum + static_cast<double>(v) * (maximum - minimum));
}

// LV2 plug-ins show no texts of their own: the value the port gets, in the
// rate's units for a port marked sampleRate, and a toggle as off or on.
std::string portText(const PortDescription& p, float v) {
  const float value = portValue(p, v, 1.0);
  if (hasProperty(p, "toggled")) return value > 0.0f ? "on" : "off";
  char text[64];
  std::snprintf(text, sizeof text, "%g", hasProperty(p, "integer") ? std::round(value) : value);
  return hasProperty(p, "sampleRate") ? std::string(text) + " x rate" : text;
}

// The port's default as a value from 0 to 1; NaN where it has none.
float portDefault(const PortDescription& p) {
  if (!hasRange(p)) return p.defaultValue;
  if (!(p.maximum > p.minimum)) return NAN;
  return static_cast<float>((static_cast<double>(p.defaultValue) - p.minimum) / (p.maximum - p.minimum));
}

class Lv2RenderPlugin final : public RenderPlugin {
 public:
  Lv2RenderPlugin(std::unique_ptr<lv2host::Lv2World> world, unsigned seed)
      : world_(std::move(world)),
        description_(lv2host::describe(*world_)),
        seed_(seed),
        inputs_(audioPorts(description_, true)),
        outputs_(audioPorts(description_, false)),
        values_(description_.ports.size(), kUnset) {}

  int inputs() const override { return inputs_; }
  int outputs() const override { return outputs_; }

  std::string cannotProcess(Precision precision) override {
    return precision == Precision::Double ? "LV2 plug-ins process 32-bit float samples only: use --precision 32"
                                          : "";
  }

  std::vector<ParamName> parameters() override {
    std::vector<ParamName> names;
    for (const PortDescription& p : description_.ports) {
      if (isParameter(p)) names.push_back({static_cast<int>(p.index), p.name, p.symbol});
    }
    return names;
  }

  std::vector<ParamListing> listParameters() override {
    std::vector<ParamListing> list;
    for (const PortDescription& p : description_.ports) {
      if (!isParameter(p)) continue;
      ParamListing entry{{static_cast<int>(p.index), p.name, p.symbol}, portDefault(p), {}};
      for (size_t i = 0; i < kListedValues.size(); ++i) entry.texts[i] = portText(p, kListedValues[i]);
      list.push_back(std::move(entry));
    }
    return list;
  }

  bool start(double sampleRate, int blockSize, Precision, std::string& error) override {
    instance_.reset();
    // Plug-ins that seed noise from rand() then render the same every time.
    std::srand(seed_);
    instance_ = lv2host::Lv2Instance::create(*world_, description_, sampleRate, blockSize, error);
    if (!instance_) return false;
    rate_ = sampleRate;
    for (size_t port = 0; port < values_.size(); ++port) {
      if (!std::isnan(values_[port])) setControl(port);
    }
    return true;
  }

  void setParameter(int number, float value) override {
    if (number < 0 || static_cast<size_t>(number) >= description_.ports.size()) return;
    const PortDescription& p = description_.ports[static_cast<size_t>(number)];
    // kUnset marks a port never set: a value that is no number sets nothing.
    if (!isParameter(p) || !std::isfinite(value)) return;
    values_[static_cast<size_t>(number)] = value;
    if (instance_) setControl(static_cast<size_t>(number));
  }

  bool process(float** inputs, float** outputs, int frames) override {
    return instance_ && frames >= 0 && instance_->run(inputs, outputs, static_cast<uint32_t>(frames));
  }
  bool process(double**, double**, int) override { return false; }

 private:
  std::unique_ptr<lv2host::Lv2World> world_;
  lv2host::PluginDescription description_;
  unsigned seed_;
  int inputs_, outputs_;
  void setControl(size_t port) {
    instance_->setControl(static_cast<uint32_t>(port), portValue(description_.ports[port], values_[port], rate_));
  }

  // The values set from 0 to 1, by port index, also for an instance made
  // after they were; the port's range needs the instance's rate.
  std::vector<float> values_;
  double rate_ = 0;
  std::unique_ptr<lv2host::Lv2Instance> instance_;  // goes before its world
};

}  // namespace

std::unique_ptr<RenderPlugin> loadLv2RenderPlugin(const std::string& path, unsigned seed, std::string& error) {
  auto world = lv2host::Lv2World::load(path, "", error);
  if (!world) return nullptr;
  return std::make_unique<Lv2RenderPlugin>(std::move(world), seed);
}

}  // namespace render
