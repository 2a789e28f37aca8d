/*
 * Creates and frees an instance and answers the host's lifecycle calls. The clap_plugin handed out
 * sits inside its KaltroClap, and plugin_data leads back from one to the other. Creation sets the
 * default values and seeds the filter; activate stores the rate and starts the filter again, while
 * reset does the latter alone.
 */
#include <cmath>
#include <cstring>

#include "KaltroClap.h"

namespace {

bool init(const clap_plugin*) { return true; }

// Frees the clap_plugin too, as it is a member: the host's pointer is dead afterwards.
void destroy(const clap_plugin* plugin) { delete &kaltroOf(plugin); }

bool activate(const clap_plugin* plugin, double sampleRate, uint32_t, uint32_t) {
  // A rate no host runs at is refused, as the VST 3 form refuses it.
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate)) return false;
  KaltroClap& k = kaltroOf(plugin);
  k.sampleRate.store(static_cast<float>(sampleRate), std::memory_order_relaxed);
  kaltro::startAgain(k.stereo);
  return true;
}

void deactivate(const clap_plugin*) {}
bool startProcessing(const clap_plugin*) { return true; }
void stopProcessing(const clap_plugin*) {}

void reset(const clap_plugin* plugin) { kaltro::startAgain(kaltroOf(plugin).stereo); }

const void* extension(const clap_plugin*, const char* id) {
  if (!id) return nullptr;
  if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &kKaltroAudioPorts;
  if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &kKaltroLatency;
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &kKaltroParams;
  if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &kKaltroState;
  return nullptr;
}

void onMainThread(const clap_plugin*) {}

}  // namespace

const clap_plugin* createKaltro() {
  auto* k = new KaltroClap;
  // Filled by position, so the order must stay that of clap_plugin's fields.
  k->plugin = {&kKaltroDescriptor, k,          init,    destroy,   activate, deactivate, startProcessing,
               stopProcessing,     reset,      processKaltro, extension, onMainThread};
  for (int i = 0; i < kaltro::kNumParams; ++i)
    k->values[i].store(kaltro::kParamTable[i].defaultValue, std::memory_order_relaxed);
  kaltro::seed(k->stereo);
  return &k->plugin;
}
