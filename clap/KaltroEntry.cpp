// The module's one export: the entry, its factory of one plug-in, and the
// plug-in's descriptor.
#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <cstring>

#include "KaltroClap.h"
#include "kaltro/identity.h"

namespace {

// The array carries no length, so the closing null is what ends it for the host.
const char* features[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_FILTER, CLAP_PLUGIN_FEATURE_STEREO,
                          nullptr};

uint32_t pluginCount(const clap_plugin_factory*) { return 1; }

const clap_plugin_descriptor* descriptor(const clap_plugin_factory*, uint32_t index) {
  // Index 0 is the only valid one, in step with the count of 1 above.
  return index == 0 ? &kKaltroDescriptor : nullptr;
}

const clap_plugin* createPlugin(const clap_plugin_factory*, const clap_host* host, const char* id) {
  // The null tests come first because the version check reads host and strcmp reads id.
  if (!host || !clap_version_is_compatible(host->clap_version) || !id || std::strcmp(id, kKaltroDescriptor.id) != 0)
    return nullptr;
  return createKaltro();
}

const clap_plugin_factory factory = {pluginCount, descriptor, createPlugin};

// The module path is ignored and nothing is set up, which is why deinit has nothing to release.
bool init(const char*) { return true; }
void deinit() {}

const void* getFactory(const char* id) {
  return id && std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr;
}

}  // namespace

// The id is what hosts save sessions under.
const clap_plugin_descriptor kKaltroDescriptor = {
    CLAP_VERSION_INIT,
    kaltro::kClapId,
    kaltro::kEffectName,
    kaltro::kVendorName,
    "",
    "",
    "",
    kaltro::kVersionText,
    kaltro::kDescription,
    features,
};

// C linkage keeps the name unmangled, since a CLAP host looks the symbol up as clap_entry.
extern "C" CLAP_EXPORT const clap_plugin_entry clap_entry = {CLAP_VERSION_INIT, init, deinit, getFactory};
