#include "kaltro/float_environment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host_float_environment.h"

#include <cstdint>
#include <cstring>

namespace kaltro {
namespace {

using kaltro_test::currentFloatEnvironment;
using kaltro_test::FloatEnvironment;
using kaltro_test::setFloatEnvironment;

#if defined(__aarch64__)

std::uint64_t fpsr() {
  std::uint64_t word;
  __asm__ __volatile__("mrs %0, fpsr" : "=r"(word) : : "memory");
  return word;
}

void setFpsr(std::uint64_t word) { __asm__ __volatile__("msr fpsr, %0" : : "r"(word) : "memory"); }

std::uint64_t bitsOf(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// What FPCR decides: whether a subnormal double result survives, the
// rounding of a sum between two doubles, and whether a NaN keeps its
// payload through arithmetic (no default NaN).
struct Results {
  bool subnormalsSurvive;
  bool roundsToNearest;
  bool nanKeepsItsPayload;
};

Results compute() {
  volatile double tiny = 1e-310, one = 1.0, past = 0x1.8p-53;
  const std::uint64_t payload = 0x7FF8000000000123u;
  double nan;
  std::memcpy(&nan, &payload, sizeof nan);
  volatile double quiet = nan;
  return {tiny * 0.5 != 0.0, one + past == 1.0 + 0x1p-52 && -one - past == -1.0 - 0x1p-52,
          bitsOf(quiet + one) == payload};
}

// Whatever the caller's FPCR, a scope sets the defined environment, keeps the
// caller's half-precision modes, which no double or float arithmetic reads,
// and gives the caller's word back, keeping exception flags (in FPSR) raised
// meanwhile. The trap enables and FEAT_AFP's bits stick only where the
// processor has them (qemu-user keeps neither): the callers set them all the
// same.
TEST(FloatEnvironment, DefinedInsideAndTheCallersAfter) {
  constexpr std::uint64_t kTowardZero = 3u << 22, kHalfPrecisionModes = 1u << 26 | 1u << 19;  // AHP, FZ16
  constexpr std::uint64_t kTraps = 0x9F00, kAlternateModes = 0x7;                              // FIZ, AH, NEP
  const FloatEnvironment callers[] = {
      {0},                            // Linux's start-up word
      kaltro_test::kHostAudioThread,  // flushing, with the default NaN
      {kTowardZero | kaltro_test::kFpcrFlushToZero | kaltro_test::kFpcrDefaultNan | kHalfPrecisionModes | kTraps |
       kAlternateModes},
  };
  const FloatEnvironment original = currentFloatEnvironment();
  for (const FloatEnvironment& caller : callers) {
    for (const Subnormals subnormals : {Subnormals::Kept, Subnormals::Flushed}) {
      SCOPED_TRACE(testing::Message() << std::hex << caller.fpcr
                                      << (subnormals == Subnormals::Kept ? " kept" : " flushed"));
      setFloatEnvironment(caller);
      const std::uint64_t held = currentFloatEnvironment().fpcr;  // what the processor keeps of it
      setFpsr(0);
      Results inside{};
      FloatEnvironment during{};
      {
        const ScopedFloatEnvironment scope(subnormals);
        during = currentFloatEnvironment();
        inside = compute();
        volatile double zero = 0.0;
        volatile double raise = 1.0 / zero;  // divide-by-zero flag
        (void)raise;
      }
      const FloatEnvironment after = currentFloatEnvironment();
      const std::uint64_t flags = fpsr();
      setFloatEnvironment(original);

      EXPECT_EQ((held & kHalfPrecisionModes) | (subnormals == Subnormals::Flushed ? kaltro_test::kFpcrFlushToZero : 0),
                during.fpcr);
      EXPECT_EQ(subnormals == Subnormals::Kept, inside.subnormalsSurvive);
      EXPECT_TRUE(inside.roundsToNearest);
      EXPECT_TRUE(inside.nanKeepsItsPayload);
      EXPECT_EQ(held, after.fpcr);
      EXPECT_NE(0u, flags & 0x2) << "the flag raised inside stays raised";
    }
  }
}

#else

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

#endif

}  // namespace
}  // namespace kaltro
