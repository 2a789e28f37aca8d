// The processor's flush-to-zero and denormals-are-zero modes on for the
// life of the object, then back as the caller had them: a render call must
// not pay for subnormal arithmetic, nor leave the host's thread changed.
// AArch64 has one mode for both, FPCR's FZ, which flushes inputs as well as
// results.
#pragma once

#if defined(__aarch64__)
#include <cstdint>
#else
#include <xmmintrin.h>
#endif

namespace ausdk {

#if defined(__aarch64__)

class ScopedFlushToZero {
 public:
  static constexpr std::uint64_t kFlushToZero = 1u << 24;  // FPCR.FZ
  static constexpr std::uint64_t kModes = kFlushToZero;

  ScopedFlushToZero() : mSavedModes(Fpcr() & kModes) { SetFpcr(Fpcr() | kModes); }
  // Only the mode goes back: FPCR holds no flags, and the rest is the
  // caller's still.
  ~ScopedFlushToZero() { SetFpcr((Fpcr() & ~kModes) | mSavedModes); }

  ScopedFlushToZero(const ScopedFlushToZero&) = delete;
  ScopedFlushToZero& operator=(const ScopedFlushToZero&) = delete;

 private:
  static std::uint64_t Fpcr() {
    std::uint64_t word;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(word) : : "memory");
    return word;
  }
  static void SetFpcr(std::uint64_t word) { __asm__ __volatile__("msr fpcr, %0" : : "r"(word) : "memory"); }

  std::uint64_t mSavedModes;
};

#else

class ScopedFlushToZero {
 public:
  static constexpr unsigned kFlushToZero = 0x8000;      // MXCSR.FZ
  static constexpr unsigned kDenormalsAreZero = 0x0040;  // MXCSR.DAZ
  static constexpr unsigned kModes = kFlushToZero | kDenormalsAreZero;

  ScopedFlushToZero() : mSavedModes(_mm_getcsr() & kModes) { _mm_setcsr(_mm_getcsr() | kModes); }
  // Only the two modes go back: exception flags raised meanwhile stay.
  ~ScopedFlushToZero() { _mm_setcsr((_mm_getcsr() & ~kModes) | mSavedModes); }

  ScopedFlushToZero(const ScopedFlushToZero&) = delete;
  ScopedFlushToZero& operator=(const ScopedFlushToZero&) = delete;

 private:
  unsigned mSavedModes;
};

#endif

}  // namespace ausdk
