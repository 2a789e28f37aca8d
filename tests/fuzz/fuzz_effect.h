// A Kaltro effect made as the entry point makes it, driven through its
// AEffect record exactly as a host drives it, and closed at the end unless
// the input closed it first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_check.h"
#include "vst2/plugin_main.h"
#include "vsthost/host_callback.h"

class FuzzedEffect {
 public:
  FuzzedEffect() {
    AudioEffect* made = createEffectInstance(vsthost::hostCallback);
    if (!made) std::abort();
    effect_ = made->getAeffect();
  }
  ~FuzzedEffect() {
    if (!closed_) dispatch(effClose);
  }
  FuzzedEffect(const FuzzedEffect&) = delete;
  FuzzedEffect& operator=(const FuzzedEffect&) = delete;

  AEffect* record() { return effect_; }
  bool closed() const { return closed_; }

  // effClose deletes the effect: after it, nothing more may be sent.
  intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0) {
    if (closed_) return 0;
    const intptr_t answer = effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    if (opcode == effClose) closed_ = true;
    return answer;
  }

 private:
  AEffect* effect_ = nullptr;
  bool closed_ = false;
};

