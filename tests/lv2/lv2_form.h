// The LV2 plug-in as the shared suite drives it (tests/stereo_forms): the
// built binary as a host loads it, an instance with its control ports
// connected to values of the driver's own and its audio ports connected for
// each block.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "lv2_instance.h"
#include "stereo_form.h"

namespace stereo_forms {

class Lv2Form {
 public:
  static constexpr char kName[] = "Lv2";
  static constexpr bool kTakes64 = false;
  static constexpr MidBlock kMidBlock = MidBlock::None;
  // instantiate makes none.
  static constexpr RateRefusal kRateRefusal = RateRefusal::NoInstance;
  // An audio port left unconnected makes a call of no frames.
  static constexpr MissingBuffers kMissingBuffers = MissingBuffers::AnEmptyCall;
  static constexpr std::array<const char*, 1> kWaysToStartAgain = {"activate"};
  static constexpr bool kHasState = false;  // the host keeps the control ports' values
  static constexpr bool kDescribesParameters = false;  // the bundle's description does
  static constexpr bool kShowsTexts = false;
  static constexpr bool kReadsTexts = false;

  // rate: given to instantiate (none: 44100 Hz), then activated.
  explicit Lv2Form(std::optional<double> rate = std::nullopt);

  bool made() const { return instance_ != nullptr; }
  // The control port, which the plug-in reads as it is.
  void set(int id, double value) { instance_->controls[id] = hostFloat(value); }
  static double valueTaken(double /*before*/, double set) { return static_cast<float>(set); }
  // Only float channels; a null one leaves its port unconnected.
  template <typename Sample>
  bool process(Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within = {});
  void startAgain(size_t) { instance_->d->activate(instance_->handle); }

 private:
  std::unique_ptr<kaltro_test::Lv2Instance> instance_;
};

}  // namespace stereo_forms
