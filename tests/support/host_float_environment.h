// The floating-point environment many hosts run their audio threads in:
// the x87 unit at 53-bit precision (control word 0x27F, the start-up word
// of programs from most Windows compilers) and the SSE unit flushing
// subnormals (FTZ and DAZ on).
#pragma once

#include <cstdint>
#include <thread>

#include <xmmintrin.h>

namespace kaltro_test {

struct FloatEnvironment {
  std::uint16_t x87Control;
  std::uint32_t sseControl;  // MXCSR less its exception flags

  bool operator==(const FloatEnvironment& o) const { return x87Control == o.x87Control && sseControl == o.sseControl; }
};

inline constexpr FloatEnvironment kHostAudioThread = {0x027F, 0x1F80 | 0x8040};

inline FloatEnvironment currentFloatEnvironment() {
  std::uint16_t x87;
  __asm__ __volatile__("fnstcw %0" : "=m"(x87) : : "memory");
  return {x87, _mm_getcsr() & ~0x3Fu};
}

inline void setFloatEnvironment(const FloatEnvironment& e) {
  __asm__ __volatile__("fldcw %0" : : "m"(e.x87Control) : "memory");
  _mm_setcsr(e.sseControl);
}

// Runs call on a thread of its own in kHostAudioThread; whether that
// environment was still set when call returned.
template <typename Call>
bool onHostAudioThread(Call&& call) {
  bool kept = false;
  std::thread host([&] {
    setFloatEnvironment(kHostAudioThread);
    call();
    kept = currentFloatEnvironment() == kHostAudioThread;
  });
  host.join();
  return kept;
}

}  // namespace kaltro_test
