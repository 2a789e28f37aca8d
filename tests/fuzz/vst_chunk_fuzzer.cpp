// effSetChunk with any bytes, any claimed size and either chunk kind, on a
// fresh effect. The block is its own allocation of exactly the claimed size
// (capped far beyond any state), so a read past the claim is caught.
// A restore either changes nothing (too short, null) or leaves every
// parameter in [0, 1] or NaN; the state saved then holds those values bit
// for bit; and if none is NaN, processing in both precisions gives finite
// output, as a restored state must be playable.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_effect.h"
#include "fuzz_input.h"

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <typename Sample>
bool processesFinite(AEffect* e) {
  std::vector<Sample> in(256), out0(256), out1(256);
  for (int i = 0; i < 256; ++i) in[static_cast<std::size_t>(i)] = static_cast<Sample>((i / 20) % 2 ? 1.0 : -1.0);
  Sample* inputs[] = {in.data(), in.data()};
  Sample* outputs[] = {out0.data(), out1.data()};
  for (int call = 0; call < 4; ++call) {
    if constexpr (sizeof(Sample) == sizeof(float))
      e->processReplacing(e, inputs, outputs, 256);
    else
      e->processDoubleReplacing(e, inputs, outputs, 256);
    for (int i = 0; i < 256; ++i)
      if (!std::isfinite(out0[static_cast<std::size_t>(i)]) || !std::isfinite(out1[static_cast<std::size_t>(i)]))
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t mode = in.u8();
  const int32_t isPreset = mode & 1 ? in.i32() : 0;
  std::vector<std::uint8_t> bytes = in.bytes(size);  // the rest
  int32_t claimed = static_cast<int32_t>(bytes.size());
  if (mode & 2) claimed = static_cast<int32_t>(bytes.size() > 4 ? bytes.size() - (mode >> 4) : 0);
  if (mode & 4) {  // the claim from the block's first bytes, which also go in
    claimed = 0;
    if (!bytes.empty()) std::memcpy(&claimed, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
  }
  const bool null = (mode & 8) != 0;

  FuzzedEffect fx;
  AEffect* e = fx.record();
  if (mode & 0x80) e->setParameter(e, 0, 0.25f);  // restore over a changed state too
  float before[3];
  for (int i = 0; i < 3; ++i) before[i] = e->getParameter(e, i);

  std::size_t length = claimed < 0 ? bytes.size() : claimed > (1 << 20) ? (1 << 20) : static_cast<std::size_t>(claimed);
  bytes.resize(length);
  std::vector<std::uint8_t> block(bytes);  // exactly as long as claimed
  fx.dispatch(effSetChunk, isPreset, claimed, null || block.empty() ? nullptr : block.data());

  float after[3];
  for (int i = 0; i < 3; ++i) after[i] = e->getParameter(e, i);
  const bool restored = !null && claimed >= 12;
  bool anyNaN = false;
  for (int i = 0; i < 3; ++i) {
    if (!restored) FUZZ_CHECK(sameBits(before[i], after[i]));
    FUZZ_CHECK(std::isnan(after[i]) || (after[i] >= 0.0f && after[i] <= 1.0f) || !restored);
    anyNaN = anyNaN || std::isnan(after[i]);
  }

  void* saved = nullptr;
  const intptr_t savedSize = fx.dispatch(effGetChunk, isPreset, 0, &saved);
  FUZZ_CHECK(savedSize == 12 && saved != nullptr);
  float values[3];
  std::memcpy(values, saved, sizeof values);
  for (int i = 0; i < 3; ++i) FUZZ_CHECK(sameBits(after[i], values[i]));

  if (!anyNaN) {
    fx.dispatch(effOpen);
    fx.dispatch(effMainsChanged, 0, 1);
    FUZZ_CHECK(processesFinite<float>(e));
    FUZZ_CHECK(processesFinite<double>(e));
  }
  return 0;
}
