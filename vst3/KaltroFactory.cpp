// The module's classes: the processor and its controller, made separately
// (the host connects them through the processor's state).
#include <new>

#include "KaltroController.h"
#include "KaltroIds.h"
#include "KaltroProcessor.h"
#include "kaltro/version.h"
#include "vst3/module_entry.h"

namespace {

#define KALTRO_STRINGIFY(x) #x
#define KALTRO_VERSION_TEXT(a, b, c) KALTRO_STRINGIFY(a) "." KALTRO_STRINGIFY(b) "." KALTRO_STRINGIFY(c)

template <class Object>
vst3::Unknown* create() {
  try {
    return new Object;
  } catch (...) {  // nothing may escape into the host
    return nullptr;
  }
}

const vst3::ClassEntry kClasses[] = {
    {&kKaltroProcessorId, "Audio Module Class", "Kaltro", V3_DISTRIBUTABLE, "Fx|Filter", &create<KaltroProcessor>},
    {&kKaltroControllerId, "Component Controller Class", "Kaltro Controller", 0, "", &create<KaltroController>},
};

const vst3::FactoryDescription kDescription = {
    "quillmarsh",
    "",
    "",
    KALTRO_VERSION_TEXT(KALTRO_VERSION_MAJOR, KALTRO_VERSION_MINOR, KALTRO_VERSION_PATCH),
    kClasses,
    sizeof kClasses / sizeof kClasses[0],
};

}  // namespace

const vst3::FactoryDescription& vst3::pluginFactoryDescription() { return kDescription; }
