// The VST 3 tests' view of the built bundle's binary, loaded through our
// host library, and Kaltro's processor and controller made from its factory.
#pragma once

#include <travesty/audio_processor.h>
#include <travesty/component.h>
#include <travesty/edit_controller.h>
#include <travesty/factory.h>

#include <memory>

namespace vst3test {

// The module's factory; the module stays loaded for the test program.
v3_plugin_factory_cpp** factory();

// An object the factory made, as the interface asked for, released with
// its last holder.
template <class Vtable>
struct Held {
  Vtable** object = nullptr;
  Held() = default;
  explicit Held(Vtable** o) : object(o) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (object) (*object)->unref(object);
  }
  Vtable& operator*() const { return **object; }
  Vtable* operator->() const { return *object; }
};

// The object of classId as iid, or null when the factory refuses.
void** createInstance(const v3_tuid classId, const v3_tuid iid);

// A processor, initialized, with its audio processor interface.
struct Processor {
  Held<v3_component_cpp> component;
  Held<v3_audio_processor_cpp> audio;
};
std::unique_ptr<Processor> createProcessor();

// A controller, initialized.
std::unique_ptr<Held<v3_edit_controller_cpp>> createController();

}  // namespace vst3test
