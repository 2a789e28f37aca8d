/*
 * Drives the built VST 2 effect behind the interface of the shared tests. One hosted instance is
 * made on construction; values go in between blocks, then process renders, and state and texts
 * come back through dispatcher calls. A failed creation leaves effect_ null, so a caller checks
 * made() before using the members that reach the effect.
 */
#include "vst2_form.h"

#include <gtest/gtest.h>

#include <cstring>

#include "built_vst_plugin.h"

namespace stereo_forms {

Vst2Form::Vst2Form(std::optional<double> rate) : effect_(kaltro_test::createEffect()) {
  // Without a rate the effect stays as created, not started.
  if (effect_ && rate) effect_->start(hostFloat(*rate), 4096);
}

// Defined here because the header only forward-declares HostedEffect, and unique_ptr needs the
// complete type to delete it.
Vst2Form::~Vst2Form() = default;

void Vst2Form::set(int id, double value) { effect_->setParameter(id, hostFloat(value)); }

template <typename Sample>
bool Vst2Form::process(Sample* const* in, Sample* const* out, int frames, const std::vector<Change>& within) {
  for (const Change& c : within) {
    // A nonzero offset fails the test, but the value is still set ahead of the whole block.
    EXPECT_EQ(0, c.offset) << "a VST 2 host sets values only between blocks";
    set(c.id, c.value);
  }
  return effect_->process(const_cast<Sample**>(in), const_cast<Sample**>(out), frames);
}
// The template body lives in this file, so both sample types must be instantiated here for other
// files to link.
template bool Vst2Form::process(float* const*, float* const*, int, const std::vector<Change>&);
template bool Vst2Form::process(double* const*, double* const*, int, const std::vector<Change>&);

std::optional<bool> Vst2Form::setRate(double rate) {
  effect_->dispatch(effSetSampleRate, 0, 0, nullptr, hostFloat(rate));
  return std::nullopt;
}

std::optional<std::vector<unsigned char>> Vst2Form::saveState() {
  void* data = nullptr;
  const intptr_t size = effect_->dispatch(effGetChunk, 0, 0, &data);
  if (size <= 0 || !data) return std::nullopt;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Copied at once, since the chunk's memory belongs to the effect.
  return std::vector<unsigned char>(bytes, bytes + size);
}

std::optional<bool> Vst2Form::restoreState(const std::vector<unsigned char>& bytes) {
  std::vector<unsigned char> copy = bytes;  // setChunk takes a pointer to what it may not change
  effect_->dispatch(effSetChunk, 0, static_cast<intptr_t>(copy.size()), copy.data());
  return std::nullopt;
}

double Vst2Form::value(int id) { return effect_->getParameter(id); }

std::optional<std::string> Vst2Form::answered(int32_t opcode, int32_t index) {
  char buffer[256];
  // The fill tells an untouched buffer from an empty answer: an empty string puts 0 in the first
  // byte and comes back as "", not as none.
  std::memset(buffer, 0x7F, sizeof buffer);
  effect_->dispatch(opcode, index, 0, buffer);
  if (buffer[0] == 0x7F) return std::nullopt;
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::optional<ParameterDescription> Vst2Form::parameter(int index) {
  const std::optional<std::string> name = answered(effGetParamName, index);
  if (!name) return std::nullopt;
  return ParameterDescription{*name, std::nullopt};
}

std::optional<std::string> Vst2Form::text(int id, double value) {
  set(id, value);
  return answered(effGetParamDisplay, id);
}

}  // namespace stereo_forms
