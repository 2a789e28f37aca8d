// The processor and the controller restore the same bits whatever
// floating-point environment the host's thread runs in, and give that
// environment back unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host_float_environment.h"
#include "restored_values.h"
#include "vst3host/memory_stream.h"
#include "vst3_host.h"

namespace vst3test {
namespace {

using kaltro_test::bitsOf;

// Both pointers are null when creation fails, and restore dereferences both, so a test must check
// them before it calls restore.
struct Instance {
  std::unique_ptr<Processor> processor = createProcessor();
  std::unique_ptr<Held<v3_edit_controller_cpp>> controller = createController();

  bool restore(const std::vector<unsigned char>& chunk) {
    // Each object reads the chunk through a stream of its own, so the bytes the processor takes
    // are not missing for the controller.
    vst3host::MemoryStream toProcessor(chunk), toController(chunk);
    // The && stops at the first refusal: the controller gets the chunk only once the processor has
    // accepted it.
    return processor->component->comp.set_state(processor->component.object, toProcessor.pointer()) == V3_OK &&
           (**controller).ctrl.set_component_state(controller->object, toController.pointer()) == V3_OK;
  }
};

// What the restore left, read back in the default environment: the
// processor's state and the controller's values, as the bits of doubles.
struct Restored {
  std::vector<unsigned char> state;
  std::uint64_t shown[3];
};

// A get_state that fails leaves the state empty, so the failure shows up in the test's
// comparisons.
Restored restoredFrom(Instance& k) {
  Restored r;
  vst3host::MemoryStream out;
  if (k.processor->component->comp.get_state(k.processor->component.object, out.pointer()) == V3_OK) r.state = out.bytes;
  // Bits are kept because a comparison of doubles would take 0.0 and -0.0 as equal and no NaN as
  // equal to itself.
  for (int i = 0; i < 3; ++i) r.shown[i] = bitsOf((**k.controller).ctrl.get_parameter_normalised(k.controller->object, i));
  return r;
}

TEST(KaltroVst3FloatEnvironment, SameRestoreOnAHostThread) {
  for (const kaltro_test::PinnedRestore& c : kaltro_test::kPinnedRestores) {
    SCOPED_TRACE(c.what);
    // New instances for each case, so that no value of an earlier restore can pass for this one's.
    Instance inDefault, onHost;
    ASSERT_TRUE(inDefault.processor && inDefault.controller && onHost.processor && onHost.controller);
    const std::vector<unsigned char> chunk = kaltro_test::chunkOfBits(c.saved);
    ASSERT_TRUE(inDefault.restore(chunk));
    // The call's own result says whether the environment came back, so the restore's result leaves
    // the lambda through this variable; it starts false so that a lambda that never ran fails the
    // test.
    bool restored = false;
    EXPECT_TRUE(kaltro_test::onHostAudioThread([&] { restored = onHost.restore(chunk); }))
        << "the host's environment is given back";
    ASSERT_TRUE(restored);

    const Restored expected = restoredFrom(inDefault), got = restoredFrom(onHost);
    EXPECT_EQ(kaltro_test::chunkOfBits(c.restored), expected.state) << "the state in the default environment";
    EXPECT_EQ(expected.state, got.state) << "the state on the host's thread";
    // Every finite float has an exact double, even a subnormal one, so the controller's doubles
    // can be held to the exact bits.
    const std::uint64_t widened = bitsOf(static_cast<double>(kaltro_test::floatOfBits(c.restored)));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(widened, expected.shown[i]) << "parameter " << i << " in the default environment";
      EXPECT_EQ(expected.shown[i], got.shown[i]) << "parameter " << i << " on the host's thread";
    }
  }
}

}  // namespace
}  // namespace vst3test
