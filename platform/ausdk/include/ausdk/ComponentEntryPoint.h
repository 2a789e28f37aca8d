// The entry a unit's bundle exports: opens and closes instances of
// Implementor and routes every other call to the open instance.
#pragma once

#include <memory>

#include "ausdk/ComponentBase.h"

namespace ausdk {

template <class Implementor>
class ComponentEntryPoint {
 public:
  // [any thread; Open and Close on the host main thread]
  static OSStatus Dispatch(const ComponentCall* call, AudioComponentInstance instance) noexcept {
    if (call == nullptr || instance == nullptr) return kAudio_ParamError;
    return CatchExceptions([&]() -> OSStatus {
      switch (call->selector) {
        case kComponentOpenSelect:
          return Open(instance);
        case kComponentCloseSelect:
          return Close(instance);
        default: {
          auto* const unit = static_cast<ComponentBase*>(instance->storage);
          if (unit == nullptr) return kAudio_ParamError;
          return unit->ComponentEntryDispatch(*call);
        }
      }
    });
  }

 private:
  static OSStatus Open(AudioComponentInstance instance) {
    const std::lock_guard<std::mutex> lock(ComponentBase::sComponentOpenMutex);
    if (instance->storage != nullptr) return kAudio_ParamError;  // already open: keep that unit
    auto unit = std::make_unique<Implementor>(instance);
    unit->PostConstructor();
    instance->storage = static_cast<ComponentBase*>(unit.release());
    return noErr;
  }

  static OSStatus Close(AudioComponentInstance instance) {
    std::unique_ptr<ComponentBase> unit(static_cast<ComponentBase*>(instance->storage));
    if (unit == nullptr) return kAudio_ParamError;
    instance->storage = nullptr;
    unit->PreDestructor();
    return noErr;
  }
};

}  // namespace ausdk
