// The base of every component: its instance, its registration, the calls
// every component answers, and the mapping of exceptions to result codes.
#pragma once

#include <mutex>
#include <new>

#include "ausdk/AUComponent.h"

namespace ausdk {

class ComponentBase {
 public:
  explicit ComponentBase(AudioComponentInstance inInstance) : mComponentInstance(inInstance) {}
  ComponentBase(const ComponentBase&) = delete;
  ComponentBase& operator=(const ComponentBase&) = delete;
  virtual ~ComponentBase() = default;

  // Right after construction, under the open mutex; and right before
  // destruction.
  virtual void PostConstructor() {}
  virtual void PreDestructor() {}

  virtual OSStatus Version() { return 0; }

  // Every call but Open and Close.
  virtual OSStatus ComponentEntryDispatch(const ComponentCall& call);

  AudioComponentInstance GetComponentInstance() const { return mComponentInstance; }
  const AudioComponentDescription& GetComponentDescription() const { return mComponentInstance->description; }

  // Held while any component of the process opens.
  static std::mutex sComponentOpenMutex;

 private:
  AudioComponentInstance mComponentInstance;
};

// What a call that throws returns: -108 when memory ran out, the code for a
// thrown OSStatus, -1 for anything else. No exception leaves an entry.
template <class Call>
OSStatus CatchExceptions(Call&& call) noexcept {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return kAudio_MemFullError;
  } catch (OSStatus error) {
    return error;
  } catch (...) {
    return -1;
  }
}

}  // namespace ausdk
