#include "kaltro/float_environment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host_float_environment.h"

namespace kaltro {
namespace {

using kaltro_test::currentFloatEnvironment;
using kaltro_test::FloatEnvironment;
using kaltro_test::setFloatEnvironment;

// What the environment decides: the last bits of 80-bit sums, and whether a
// subnormal double result survives.
struct Results {
  bool extendedKeepsItsLastBits;
  bool subnormalsSurvive;
};

Results compute() {
  volatile long double one = 1.0L;
  volatile double tiny = 1e-310;
  return {one + std::ldexp(1.0L, -60) != one, tiny * 0.5 != 0.0};
}

// Whatever the caller's words, a scope sets the defined environment (the
// x87 unit's where the C library computes on it, or where pinned) and gives
// the caller's back, keeping exception flags raised meanwhile.
TEST(FloatEnvironment, DefinedInsideAndTheCallersAfter) {
  const FloatEnvironment callers[] = {
      {0x037F, 0x1F80},           // mingw's and Linux's start-up words
      kaltro_test::kHostAudioThread,  // 53-bit x87, flushing SSE
      {0x0F7F, 0x7F80 | 0x8040},  // both rounding towards zero as well
  };
  const FloatEnvironment original = currentFloatEnvironment();
  const struct {
    Subnormals subnormals;
    X87 x87;
  } scopes[] = {{Subnormals::Kept, X87::AsTheCLibraryNeeds},
                {Subnormals::Flushed, X87::AsTheCLibraryNeeds},
                {Subnormals::Kept, X87::Pinned},
                {Subnormals::Flushed, X87::Pinned}};
  for (const FloatEnvironment& caller : callers) {
    for (const auto& [subnormals, x87] : scopes) {
      SCOPED_TRACE(testing::Message() << std::hex << caller.x87Control << "/" << caller.sseControl
                                      << (subnormals == Subnormals::Kept ? " kept" : " flushed")
                                      << (x87 == X87::Pinned ? ", x87 pinned" : ""));
      const bool pinned = x87 == X87::Pinned || kCLibraryUsesX87;
      setFloatEnvironment(caller);
      Results inside{};
      FloatEnvironment during{};
      {
        const ScopedFloatEnvironment scope(subnormals, x87);
        during = currentFloatEnvironment();
        inside = compute();
        volatile double zero = 0.0;
        volatile double raise = 1.0 / zero;  // divide-by-zero flag
        (void)raise;
      }
      const FloatEnvironment after = currentFloatEnvironment();
      const unsigned flags = _mm_getcsr() & 0x3F;
      setFloatEnvironment(original);

      EXPECT_EQ(pinned ? 0x037F : caller.x87Control, during.x87Control);
      EXPECT_EQ(subnormals == Subnormals::Kept ? 0x1F80u : 0x9FC0u, during.sseControl);
      if (pinned) {
        EXPECT_TRUE(inside.extendedKeepsItsLastBits);
      }
      EXPECT_EQ(subnormals == Subnormals::Kept, inside.subnormalsSurvive);
      EXPECT_TRUE(after == caller);
      EXPECT_NE(0u, flags & 0x04) << "the flag raised inside stays raised";
    }
  }
}

}  // namespace
}  // namespace kaltro
