// An element of a scope: its indexed parameters, which host threads set
// while the render thread reads them, and the name a host may give it.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "ausdk/AudioUnitProperties.h"

namespace ausdk {

class AUElement {
 public:
  AUElement() = default;
  AUElement(const AUElement&) = delete;
  AUElement& operator=(const AUElement&) = delete;
  virtual ~AUElement() = default;

  // [construction] count parameters with ids 0 to count - 1, all 0.0.
  void UseIndexedParameters(UInt32 count);

  UInt32 GetNumberOfParameters() const { return mNumberOfParameters; }
  bool HasParameter(AudioUnitParameterID id) const { return id < mNumberOfParameters; }

  // [any thread] 0.0 for an id the element does not have. Relaxed: each
  // value stands alone, and a change lands at the next render slice.
  AudioUnitParameterValue GetParameter(AudioUnitParameterID id) const {
    return HasParameter(id) ? mParameters[id].load(std::memory_order_relaxed) : 0.0f;
  }

  // [any thread] stored as given, never clamped; ignored for an id the
  // element does not have.
  void SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value) {
    if (HasParameter(id)) mParameters[id].store(value, std::memory_order_relaxed);
  }

  const std::string& GetName() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

 private:
  std::unique_ptr<std::atomic<AudioUnitParameterValue>[]> mParameters;
  UInt32 mNumberOfParameters = 0;
  std::string mName;
};

}  // namespace ausdk
