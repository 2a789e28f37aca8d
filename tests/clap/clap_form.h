// The CLAP plug-in as the shared suite drives it (tests/stereo_forms): the
// built module through our CLAP host library, values as parameter value
// events of a block, the state through its streams.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clap_host.h"
#include "stereo_form.h"

namespace stereo_forms {

class ClapForm {
 public:
  static constexpr char kName[] = "Clap";
  static constexpr bool kTakes64 = true;
  static constexpr MidBlock kMidBlock = MidBlock::HoldsFromItsFrame;
  // activate answers false.
  static constexpr RateRefusal kRateRefusal = RateRefusal::Refused;
  // process answers CLAP_PROCESS_ERROR.
  static constexpr MissingBuffers kMissingBuffers = MissingBuffers::Refused;
  static constexpr std::array<const char*, 2> kWaysToStartAgain = {"deactivate and activate", "reset"};
  static constexpr bool kHasState = true;
  static constexpr bool kDescribesParameters = true;
  static constexpr bool kShowsTexts = true;
  static constexpr bool kReadsTexts = true;

  // rate: by activate.
  explicit ClapForm(std::optional<double> rate = std::nullopt);

  bool made() const { return plugin_ != nullptr; }
  // An event at frame 0 of the next block; one outside [0, 1] is pinned, a
  // NaN passed over.
  void set(int id, double value) { pending_.push_back({id, 0, value}); }
  static double valueTaken(double before, double set) { return pinnedOrKept(before, set); }
  template <typename Sample>
  bool process(Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within = {});
  // A plug-in activated is deactivated first, as a host must.
  std::optional<bool> setRate(double rate);
  void startAgain(size_t way);

  std::optional<std::vector<unsigned char>> saveState();
  std::optional<bool> restoreState(const std::vector<unsigned char>& bytes);
  double value(int id);
  std::optional<ParameterDescription> parameter(int index);
  std::optional<std::string> text(int id, double value);
  std::optional<double> valueOfText(int id, const char* text);

  claptest::Plugin& plugin() { return *plugin_; }

 private:
  std::unique_ptr<claptest::Plugin> plugin_;
  std::vector<Change> pending_;
  bool active_ = false;
  double rate_ = 44100.0;  // what activation gives again
};

}  // namespace stereo_forms
