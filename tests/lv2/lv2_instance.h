// The built LV2 binary, loaded as a host loads it, and one instance of it
// with its control ports connected to values of the test's own.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/core/lv2.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kaltro_test {

inline const LV2_Descriptor* kaltroDescriptor() {
  // Loaded once per process and never closed, because the descriptor and its functions live inside
  // the module.
  static const LV2_Descriptor* descriptor = [] {
    void* module = dlopen(KALTRO_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      ADD_FAILURE() << dlerror();
      return static_cast<const LV2_Descriptor*>(nullptr);
    }
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(module, "lv2_descriptor"));
    return entry ? entry(0) : nullptr;
  }();
  // ADD_FAILURE only records the failure and goes on, while callers use the descriptor unchecked,
  // so a missing one ends the process here.
  if (!descriptor) std::abort();
  return descriptor;
}

struct Lv2Instance {
  // Must stay declared before handle, whose initialiser uses it.
  const LV2_Descriptor* d = kaltroDescriptor();
  LV2_Handle handle;
  float controls[3] = {0.5f, 0.5f, 1.0f};  // freq, reso, output

  // An instance instantiate made, its controls connected, activated.
  explicit Lv2Instance(LV2_Handle made) : handle(made) {
    for (uint32_t i = 0; i < 3; ++i) d->connect_port(handle, 4 + i, &controls[i]);
    d->activate(handle);
  }
  ~Lv2Instance() {
    d->deactivate ? d->deactivate(handle) : void();
    d->cleanup(handle);
  }
  Lv2Instance(const Lv2Instance&) = delete;
  Lv2Instance& operator=(const Lv2Instance&) = delete;

  // Connects the audio ports anew on each call, so buffers need to live only until it returns. The
  // same buffer may serve as input and output.
  void run(const float* inL, const float* inR, float* outL, float* outR, uint32_t frames) {
    d->connect_port(handle, 0, const_cast<float*>(inL));
    d->connect_port(handle, 1, const_cast<float*>(inR));
    d->connect_port(handle, 2, outL);
    d->connect_port(handle, 3, outR);
    d->run(handle, frames);
  }
};

}  // namespace kaltro_test
