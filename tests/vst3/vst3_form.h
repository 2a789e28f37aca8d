// The VST 3 plug-in as the shared suite drives it (tests/stereo_forms): the
// built bundle's binary through our VST 3 host library, a processor and its
// controller; values as points of a block's parameter changes, the state
// given to both.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stereo_form.h"
#include "vst3_host.h"

namespace stereo_forms {

class Vst3Form {
 public:
  static constexpr char kName[] = "Vst3";
  static constexpr bool kTakes64 = true;
  static constexpr MidBlock kMidBlock = MidBlock::ReachedAtItsFrame;
  // setupProcessing answers V3_INVALID_ARG.
  static constexpr RateRefusal kRateRefusal = RateRefusal::Refused;
  // process answers V3_INVALID_ARG.
  static constexpr MissingBuffers kMissingBuffers = MissingBuffers::Refused;
  static constexpr std::array<const char*, 1> kWaysToStartAgain = {"setActive off and on"};
  static constexpr bool kHasState = true;
  static constexpr bool kDescribesParameters = true;
  static constexpr bool kShowsTexts = true;
  static constexpr bool kReadsTexts = true;

  // rate: by setupProcessing.
  explicit Vst3Form(std::optional<double> rate = std::nullopt);

  bool made() const { return processor_ && controller_; }
  // A point at offset 0 of the next block; one outside [0, 1] is pinned,
  // a NaN passed over.
  void set(int id, double value) { pending_.push_back({id, 0, value}); }
  static double valueTaken(double before, double set) { return pinnedOrKept(before, set); }
  template <typename Sample>
  bool process(Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within = {});
  std::optional<bool> setRate(double rate);
  void startAgain(size_t way);

  // The processor's state; a restore is given to the processor and the
  // controller, as a host gives it, and both must answer alike.
  std::optional<std::vector<unsigned char>> saveState();
  std::optional<bool> restoreState(const std::vector<unsigned char>& bytes);
  // The controller's.
  double value(int id);
  std::optional<ParameterDescription> parameter(int index);
  std::optional<std::string> text(int id, double value);
  std::optional<double> valueOfText(int id, const char* text);

  vst3test::Processor& processor() { return *processor_; }
  vst3test::Held<v3_edit_controller_cpp>& controller() { return *controller_; }

 private:
  std::unique_ptr<vst3test::Processor> processor_;
  std::unique_ptr<vst3test::Held<v3_edit_controller_cpp>> controller_;
  std::vector<Change> pending_;
};

}  // namespace stereo_forms
