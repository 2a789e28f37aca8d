// The plug-in factory: what a module tells a host about itself and its
// classes, and the making of their objects.
#pragma once

#include <travesty/factory.h>

#include <cstdint>

#include "vst3/unknown.h"

namespace vst3 {

struct ClassEntry {
  const v3_tuid* id;
  const char* category;        // "Audio Module Class", "Component Controller Class"
  const char* name;
  uint32_t flags;              // V3_DISTRIBUTABLE, V3_SIMPLE_MODE
  const char* subCategories;   // "Fx|Filter"; empty for a controller
  Unknown* (*create)();        // a new object holding one reference, or null; never throws
};

struct FactoryDescription {
  const char* vendor;
  const char* url;
  const char* email;
  const char* version;  // of every class
  const ClassEntry* classes;
  int32_t classCount;
};

// [host main thread] The module's one factory. It lives as long as the
// module, whatever the host's references say.
class Factory final : public Unknown {
 public:
  explicit Factory(const FactoryDescription& description);

  v3_plugin_factory** interfacePointer() { return reinterpret_cast<v3_plugin_factory**>(&facet); }

  v3_result factoryInfo(v3_factory_info* info) const;
  v3_result classInfo(int32_t index, v3_class_info* info) const;
  v3_result classInfo2(int32_t index, v3_class_info_2* info) const;
  v3_result classInfoUtf16(int32_t index, v3_class_info_3* info) const;
  v3_result createInstance(const v3_tuid classId, const v3_tuid iid, void** instance) const;
  int32_t classCount() const { return description.classCount; }

 private:
  Facet* facetFor(const v3_tuid iid) override;
  void lastReferenceGone() override {}
  const ClassEntry* entry(int32_t index) const;

  const FactoryDescription& description;
  Facet facet;
};

}  // namespace vst3
