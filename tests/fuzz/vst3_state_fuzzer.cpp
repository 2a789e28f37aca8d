// Restores into one processor and its controller, one after another, each
// from any bytes through a stream that may give few bytes per call, none,
// or fail from some call on (or no stream at all). A restore is accepted
// exactly when the stream gives 12 bytes before it ends or fails; then the
// processor's saved state and the controller's values are the first 12
// bytes' floats, pinned into [0, 1] (a NaN stays NaN). A refused restore
// changes neither.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_vst3_plugin.h"
#include "vst3host/memory_stream.h"

namespace {

struct StreamSpec {
  bool none;
  int32_t mostPerCall;
  int callsBeforeFailure;
  std::vector<unsigned char> bytes;

  bool givesTwelveBytes() const {
    if (none || mostPerCall == 0 || bytes.size() < 12) return false;
    const int callsNeeded = (12 + mostPerCall - 1) / mostPerCall;
    return callsBeforeFailure < 0 || callsBeforeFailure >= callsNeeded;
  }
};

StreamSpec streamSpec(FuzzInput& in) {
  const std::uint8_t mode = in.u8();
  StreamSpec s;
  s.none = (mode & 0x80) != 0;
  s.mostPerCall = mode & 0x0f;  // 0: gives nothing
  s.callsBeforeFailure = mode & 0x10 ? in.u8() % 16 : -1;
  const std::vector<std::uint8_t> bytes = in.bytes(in.u8() % 32);
  s.bytes.assign(bytes.begin(), bytes.end());
  return s;
}

// into: the processor's set_state or the controller's set_component_state.
template <class SetState>
v3_result restore(const StreamSpec& s, SetState into, void* object) {
  vst3host::MemoryStream stream(s.bytes);
  stream.mostPerCall = s.mostPerCall;
  stream.callsBeforeFailure = s.callsBeforeFailure;
  return into(object, s.none ? nullptr : stream.pointer());
}

float pinned(float v) {
  if (std::isnan(v)) return v;
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

bool sameValue(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const auto plugin = kaltroPlugin();
  v3_component_cpp** component = plugin->component();
  v3_edit_controller_cpp** edit = plugin->controller();

  for (int round = 0; round < 8 && !in.empty(); ++round) {
    const StreamSpec plan = streamSpec(in);

    const auto savedBefore = plugin->state();
    FUZZ_CHECK(savedBefore);
    double shownBefore[3];
    for (int i = 0; i < 3; ++i) shownBefore[i] = (*edit)->ctrl.get_parameter_normalised(edit, i);

    const v3_result toProcessor = restore(plan, (*component)->comp.set_state, component);
    const v3_result toController = restore(plan, (*edit)->ctrl.set_component_state, edit);
    const bool accepted = plan.givesTwelveBytes();
    FUZZ_CHECK((toProcessor == V3_OK) == accepted);
    FUZZ_CHECK((toController == V3_OK) == accepted);

    const auto saved = plugin->state();
    FUZZ_CHECK(saved && saved->size() == 12);
    for (int i = 0; i < 3; ++i) {
      const double shown = (*edit)->ctrl.get_parameter_normalised(edit, i);
      if (!accepted) {
        FUZZ_CHECK(sameValue(shownBefore[i], shown));
        continue;
      }
      float given, kept;
      std::memcpy(&given, plan.bytes.data() + 4 * i, 4);
      std::memcpy(&kept, saved->data() + 4 * i, 4);
      const float expected = pinned(given);
      FUZZ_CHECK(std::memcmp(&kept, &expected, 4) == 0);
      FUZZ_CHECK(sameValue(expected, shown));
    }
    if (!accepted) FUZZ_CHECK(*saved == *savedBefore);
  }
  return 0;
}
