// A scope of a unit (global, input or output) and the elements in it.
#pragma once

#include <memory>
#include <vector>

#include "ausdk/AUElement.h"

namespace ausdk {

class AUScope {
 public:
  explicit AUScope(AudioUnitScope scope) : mScope(scope) {}

  AudioUnitScope GetScope() const { return mScope; }
  UInt32 GetNumberOfElements() const { return static_cast<UInt32>(mElements.size()); }
  // nullptr for an element the scope does not have.
  AUElement* GetElement(AudioUnitElement element) const {
    return element < mElements.size() ? mElements[element].get() : nullptr;
  }
  void AddElement(std::unique_ptr<AUElement> element) { mElements.push_back(std::move(element)); }

 private:
  AudioUnitScope mScope;
  std::vector<std::unique_ptr<AUElement>> mElements;
};

}  // namespace ausdk
