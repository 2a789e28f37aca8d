/*
 * Loads the plug-in binary once and makes processors and controllers from its factory, as a host
 * would. Each object is created by class id and initialized without a host context; a processor is
 * then asked for its audio interface. A refused creation gives null, while a failed initialize is
 * only recorded as a test failure.
 */
#include "vst3_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KaltroIds.h"
#include "vst3host/vst3_module.h"

namespace vst3test {

v3_plugin_factory_cpp** factory() {
  // Declared before module, whose initialiser writes into it.
  static std::string error;
  static const std::unique_ptr<vst3host::Vst3Module> module = vst3host::Vst3Module::load(KALTRO_VST3_BINARY, error);
  if (!module) {
    ADD_FAILURE() << "cannot load " << KALTRO_VST3_BINARY << ": " << error;
    // Nothing can be tested without the binary, so the whole program ends here.
    std::abort();
  }
  return module->factory();
}

void** createInstance(const v3_tuid classId, const v3_tuid iid) {
  v3_plugin_factory_cpp** f = factory();
  void* instance = nullptr;
  if ((*f)->v1.create_instance(f, classId, iid, &instance) != V3_OK) return nullptr;
  return static_cast<void**>(instance);
}

std::unique_ptr<Processor> createProcessor() {
  auto p = std::make_unique<Processor>();
  p->component.object = reinterpret_cast<v3_component_cpp**>(createInstance(kKaltroProcessorId, v3_component_iid));
  if (!p->component.object) return nullptr;
  EXPECT_EQ(V3_OK, p->component->base.initialize(p->component.object, nullptr));
  void* audio = nullptr;
  EXPECT_EQ(V3_OK, p->component->query_interface(p->component.object, v3_audio_processor_iid, &audio));
  p->audio.object = static_cast<v3_audio_processor_cpp**>(audio);
  // std::move is needed because the conditional would otherwise copy the unique_ptr. On null, p
  // still releases the component.
  return p->audio.object ? std::move(p) : nullptr;
}

std::unique_ptr<Held<v3_edit_controller_cpp>> createController() {
  auto c = std::make_unique<Held<v3_edit_controller_cpp>>(
      reinterpret_cast<v3_edit_controller_cpp**>(createInstance(kKaltroControllerId, v3_edit_controller_iid)));
  if (!c->object) return nullptr;
  EXPECT_EQ(V3_OK, (*c)->base.initialize(c->object, nullptr));
  return c;
}

}  // namespace vst3test
