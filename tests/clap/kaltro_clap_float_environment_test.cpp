// A state load restores the same bits whatever floating-point environment
// the host's thread runs in, and gives that environment back unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "clap_host.h"
#include "host_float_environment.h"
#include "restored_values.h"

namespace claptest {
namespace {

using kaltro_test::bitsOf;

// What the load left, read back in the default environment: the values
// the parameters give, as the bits of doubles, and the saved state.
struct Restored {
  std::uint64_t values[3];
  std::vector<unsigned char> state;
};

Restored restoredFrom(Plugin& p) {
  Restored r;
  for (clap_id id = 0; id < 3; ++id) {
    double value = -1.0;
    EXPECT_TRUE(p.params->get_value(p.plugin, id, &value));
    r.values[id] = bitsOf(value);
  }
  OutStream out;
  if (p.state->save(p.plugin, &out.stream)) r.state = out.bytes;
  return r;
}

TEST(KaltroClapFloatEnvironment, SameRestoreOnAHostThread) {
  for (const kaltro_test::PinnedRestore& c : kaltro_test::kPinnedRestores) {
    SCOPED_TRACE(c.what);
    auto inDefault = createPlugin(), onHost = createPlugin();
    ASSERT_TRUE(inDefault && onHost);
    InStream toDefault{kaltro_test::chunkOfBits(c.saved)}, toHost{kaltro_test::chunkOfBits(c.saved)};
    ASSERT_TRUE(inDefault->state->load(inDefault->plugin, &toDefault.stream));
    bool loaded = false;
    EXPECT_TRUE(kaltro_test::onHostAudioThread([&] { loaded = onHost->state->load(onHost->plugin, &toHost.stream); }))
        << "the host's environment is given back";
    ASSERT_TRUE(loaded);

    const Restored expected = restoredFrom(*inDefault), got = restoredFrom(*onHost);
    const std::uint64_t widened = bitsOf(static_cast<double>(kaltro_test::floatOfBits(c.restored)));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(widened, expected.values[i]) << "parameter " << i << " in the default environment";
      EXPECT_EQ(expected.values[i], got.values[i]) << "parameter " << i << " on the host's thread";
    }
    EXPECT_EQ(kaltro_test::chunkOfBits(c.restored), expected.state) << "the state in the default environment";
    EXPECT_EQ(expected.state, got.state) << "the state on the host's thread";
  }
}

}  // namespace
}  // namespace claptest
