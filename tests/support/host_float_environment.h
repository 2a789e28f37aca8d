// The floating-point environment many hosts run their audio threads in. On
// x86, the x87 unit at 53-bit precision (control word 0x27F, the start-up
// word of programs from most Windows compilers) and the SSE unit flushing
// subnormals (FTZ and DAZ on); on AArch64, FPCR with flush-to-zero and the
// default NaN on, the mode ARM audio code is often built to run in.
#pragma once

#include <cstdint>
#include <thread>

#if !defined(__aarch64__)
#include <xmmintrin.h>
#endif

namespace kaltro_test {

#if defined(__aarch64__)

struct FloatEnvironment {
  std::uint64_t fpcr;

  bool operator==(const FloatEnvironment& o) const { return fpcr == o.fpcr; }
};

inline constexpr std::uint64_t kFpcrFlushToZero = 1u << 24, kFpcrDefaultNan = 1u << 25;
inline constexpr FloatEnvironment kHostAudioThread = {kFpcrFlushToZero | kFpcrDefaultNan};

inline FloatEnvironment currentFloatEnvironment() {
  std::uint64_t fpcr;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr) : : "memory");
  return {fpcr};
}

inline void setFloatEnvironment(const FloatEnvironment& e) {
  __asm__ __volatile__("msr fpcr, %0" : : "r"(e.fpcr) : "memory");
}

// The modes that flush subnormals: FPCR's one, FZ.
inline constexpr unsigned kFlushModes = kFpcrFlushToZero;
inline unsigned flushModes() { return currentFloatEnvironment().fpcr & kFlushModes; }
inline void setFlushModes(unsigned modes) { setFloatEnvironment({(currentFloatEnvironment().fpcr & ~kFlushModes) | modes}); }
// Every way a host thread can have them: off or on.
inline constexpr unsigned kHostFlushModes[] = {0, kFpcrFlushToZero};

#else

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

// The modes that flush subnormals: MXCSR's FTZ and DAZ.
inline constexpr unsigned kFlushModes = 0x8040;
inline unsigned flushModes() { return _mm_getcsr() & kFlushModes; }
inline void setFlushModes(unsigned modes) { _mm_setcsr((_mm_getcsr() & ~kFlushModes) | modes); }
// Every way a host thread can have them: neither, either alone, both.
inline constexpr unsigned kHostFlushModes[] = {0, 0x8000, 0x0040, 0x8040};

#endif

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
