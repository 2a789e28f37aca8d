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
//
// On AArch64 one control register, FPCR, holds the whole environment (its
// flags are in FPSR, which is left alone): there is no x87 unit, and
// flush-to-zero is one mode that flushes inputs and results alike.
#pragma once

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>
#elif !defined(__aarch64__)
#error "Kaltro's floating-point environment is defined for x86, x86-64 and AArch64 processors"
#endif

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

#if defined(__aarch64__)

class ScopedFloatEnvironment {
 public:
  // FPCR: round to nearest (RMode, bits 23:22, zero), no default NaN (DN,
  // bit 25), no trap enabled (IOE to IXE, bits 8-12, and IDE, bit 15), and
  // FEAT_AFP's modes off (FIZ, AH and NEP, bits 0-2), which would change
  // what flushing flushes, how NaNs and minima come out and what the upper
  // lanes of a scalar result hold; flush-to-zero (FZ, bit 24) as asked. The
  // other bits are the half-precision and BFloat16 modes, which no double
  // or float arithmetic reads: they stay the caller's.
  static constexpr std::uint64_t kFlushToZero = 1u << 24;
  static constexpr std::uint64_t kPinned = 0x7 | 0x1F00 | 0x8000 | 0xC00000 | kFlushToZero | 1u << 25;

  // The x87 unit there is not: x87 is taken for the same signature as on x86.
  explicit ScopedFloatEnvironment(Subnormals subnormals, X87 = X87::AsTheCLibraryNeeds) : callerFpcr(fpcr()) {
    const std::uint64_t defined = (callerFpcr & ~kPinned) | (subnormals == Subnormals::Flushed ? kFlushToZero : 0);
    changed = defined != callerFpcr;
    if (changed) setFpcr(defined);
  }

  // FPCR holds no flags: the caller's goes back whole.
  ~ScopedFloatEnvironment() {
    if (changed) setFpcr(callerFpcr);
  }

  ScopedFloatEnvironment(const ScopedFloatEnvironment&) = delete;
  ScopedFloatEnvironment& operator=(const ScopedFloatEnvironment&) = delete;

  static std::uint64_t fpcr() {
    std::uint64_t word;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(word) : : "memory");
    return word;
  }

  static void setFpcr(std::uint64_t word) { __asm__ __volatile__("msr fpcr, %0" : : "r"(word) : "memory"); }

 private:
  std::uint64_t callerFpcr;
  bool changed;
};

#else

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

#endif

}  // namespace kaltro
