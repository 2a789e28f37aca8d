// The VST 2 plug-in as the shared suite drives it (tests/stereo_forms):
// the built binary through our VST 2 host library, values set with
// setParameter before a block, the state its chunk.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stereo_form.h"

namespace vsthost {
class HostedEffect;
}

namespace stereo_forms {

class Vst2Form {
 public:
  static constexpr char kName[] = "Vst2";
  static constexpr bool kTakes64 = true;
  static constexpr MidBlock kMidBlock = MidBlock::None;
  // effSetSampleRate has no answer.
  static constexpr RateRefusal kRateRefusal = RateRefusal::Ignored;
  // Null channel arrays or a null channel make a call of no frames.
  static constexpr MissingBuffers kMissingBuffers = MissingBuffers::AnEmptyCall;
  // The effect never starts again: switching it off and on leaves its sound.
  static constexpr std::array<const char*, 0> kWaysToStartAgain{};
  static constexpr bool kHasState = true;
  static constexpr bool kDescribesParameters = true;
  static constexpr bool kShowsTexts = true;
  static constexpr bool kReadsTexts = false;

  // rate: as a host starts the effect (opened, effSetSampleRate, the block
  // size, switched on).
  explicit Vst2Form(std::optional<double> rate = std::nullopt);
  ~Vst2Form();

  bool made() const { return effect_ != nullptr; }
  // setParameter stores a value as given.
  void set(int id, double value);
  static double valueTaken(double /*before*/, double set) { return static_cast<float>(set); }
  template <typename Sample>
  bool process(Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within = {});
  std::optional<bool> setRate(double rate);

  // effGetChunk and effSetChunk, which has no answer.
  std::optional<std::vector<unsigned char>> saveState();
  std::optional<bool> restoreState(const std::vector<unsigned char>& bytes);
  // getParameter.
  double value(int id);
  // effGetParamName; no default is told.
  std::optional<ParameterDescription> parameter(int index);
  // effGetParamDisplay once setParameter has set the value.
  std::optional<std::string> text(int id, double value);

  vsthost::HostedEffect& effect() { return *effect_; }

 private:
  // A text request answered in a buffer, or none if the buffer was left alone.
  std::optional<std::string> answered(int32_t opcode, int32_t index);

  std::unique_ptr<vsthost::HostedEffect> effect_;
};

}  // namespace stereo_forms
