/*
 * Gives an element its array of atomic parameter values, indexed from 0 and all starting at zero.
 */
#include "ausdk/AUElement.h"

namespace ausdk {

void AUElement::UseIndexedParameters(UInt32 count) {
  mParameters = std::make_unique<std::atomic<AudioUnitParameterValue>[]>(count);
  for (UInt32 i = 0; i < count; ++i) mParameters[i].store(0.0f, std::memory_order_relaxed);
  mNumberOfParameters = count;
}

}  // namespace ausdk
