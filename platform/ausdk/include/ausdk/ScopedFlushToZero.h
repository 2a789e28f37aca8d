// The processor's flush-to-zero and denormals-are-zero modes on for the
// life of the object, then back as the caller had them: a render call must
// not pay for subnormal arithmetic, nor leave the host's thread changed.
#pragma once

#include <xmmintrin.h>

namespace ausdk {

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

}  // namespace ausdk
