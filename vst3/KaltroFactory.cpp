// The module's classes: the processor and its controller, made separately
// (the host connects them through the processor's state).
#include <new>

#include "KaltroController.h"
#include "KaltroIds.h"
#include "KaltroProcessor.h"
#include "kaltro/identity.h"
#include "vst3/module_entry.h"

namespace {

// Null when memory runs out; the constructions cannot throw.
template <class Object>
vst3::Unknown* create() { return new (std::nothrow) Object; }

const vst3::ClassEntry kClasses[] = {
    {&kKaltroProcessorId, "Audio Module Class", kaltro::kEffectName, V3_DISTRIBUTABLE, "Fx|Filter",
     &create<KaltroProcessor>},
    {&kKaltroControllerId, "Component Controller Class", kaltro::kVst3ControllerName, 0, "",
     &create<KaltroController>},
};

const vst3::FactoryDescription kDescription = {
    kaltro::kVendorName,
    "",
    "",
    kaltro::kVersionText,
    kClasses,
    sizeof kClasses / sizeof kClasses[0],
};

}  // namespace

const vst3::FactoryDescription& vst3::pluginFactoryDescription() { return kDescription; }
