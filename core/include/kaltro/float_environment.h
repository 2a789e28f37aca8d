// The processor's floating-point environment that Kaltro's bits are defined
// in, set for the length of a processing call and the caller's own given
// back after it. Hosts run their audio threads in others: the x87 unit at
// 53-bit precision (control word 0x27F, as programs of most Windows
// compilers start), which changes what mingw-w64's x87 pow and any 80-bit
// arithmetic give, and the SSE unit with flush-to-zero and
// denormals-are-zero on, which changes every result that is or passes
// through a subnormal. A word is written only when it does not hold the
// environment already, and the x87 word is not even read where nothing the
// call runs computes on that unit: a few instructions per call.
#pragma once

#include <cstdint>

#if !defined(__i386__) && !defined(__x86_64__)
#error "Kaltro's floating-point environment is defined for x86 and x86-64 processors"
#endif
#include <xmmintrin.h>

namespace kaltro {

enum class Subnormals { Kept, Flushed };

// Whether the C library's sin and pow compute on the x87 unit: mingw-w64's
// do, as any i386 library's; glibc's for x86-64 are SSE2 code only, so
// there the x87 unit matters only to code with 80-bit arithmetic of its own.
inline constexpr bool kCLibraryUsesX87 =
#if defined(_WIN32) || defined(__i386__)
    true;
#else
    false;
#endif

enum class X87 { AsTheCLibraryNeeds, Pinned };

class ScopedFloatEnvironment {
 public:
  // x87: all exceptions masked, 64-bit precision, round to nearest.
  static constexpr std::uint16_t kX87Control = 0x037F;
  // SSE: all exceptions masked, round to nearest; FTZ and DAZ as asked.
  static constexpr std::uint32_t kSseControl = 0x1F80;
  static constexpr std::uint32_t kSseFlushModes = 0x8040;  // FTZ | DAZ
  static constexpr std::uint32_t kSseStatusFlags = 0x003F;

  explicit ScopedFloatEnvironment(Subnormals subnormals, X87 x87 = X87::AsTheCLibraryNeeds)
      : callerX87(x87 == X87::Pinned || kCLibraryUsesX87 ? x87Control() : kX87Control), callerSse(_mm_getcsr()) {
    const std::uint32_t sse = subnormals == Subnormals::Flushed ? kSseControl | kSseFlushModes : kSseControl;
    x87Changed = callerX87 != kX87Control;
    sseChanged = (callerSse & ~kSseStatusFlags) != sse;
    if (x87Changed) setX87Control(kX87Control);
    if (sseChanged) _mm_setcsr(sse);
  }

  // Exception flags raised meanwhile stay raised, as they would have had
  // the caller done the arithmetic itself.
  ~ScopedFloatEnvironment() {
    if (sseChanged) _mm_setcsr((_mm_getcsr() & kSseStatusFlags) | (callerSse & ~kSseStatusFlags));
    if (x87Changed) setX87Control(callerX87);
  }

  ScopedFloatEnvironment(const ScopedFloatEnvironment&) = delete;
  ScopedFloatEnvironment& operator=(const ScopedFloatEnvironment&) = delete;

  static std::uint16_t x87Control() {
    std::uint16_t word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word) : : "memory");
    return word;
  }

  static void setX87Control(std::uint16_t word) { __asm__ __volatile__("fldcw %0" : : "m"(word) : "memory"); }

 private:
  std::uint16_t callerX87;
  std::uint32_t callerSse;
  bool x87Changed;
  bool sseChanged;
};

}  // namespace kaltro
