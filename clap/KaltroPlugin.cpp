/*
 * Carries an instance from creation to destruction. createKaltro puts the host's function table
 * and the effect in one heap object and points plugin_data back at it, which is how effectOf and
 * destroy find the object again. activate must accept a rate before it restarts the effect, while
 * reset restarts it at the rate already set.
 */
#include <cstring>
#include <new>

#include "KaltroClap.h"
#include "clapplugin/stereo_ports.h"

namespace {

bool init(const clap_plugin*) { return true; }

void destroy(const clap_plugin* plugin) { delete static_cast<KaltroClap*>(plugin->plugin_data); }

// A rate the effect refuses is refused.
bool activate(const clap_plugin* plugin, double sampleRate, uint32_t, uint32_t) {
  kaltro::StereoEffect& effect = effectOf(plugin);
  if (!effect.setSampleRate(sampleRate)) return false;
  effect.startAgain();
  return true;
}

void deactivate(const clap_plugin*) {}
bool startProcessing(const clap_plugin*) { return true; }
void stopProcessing(const clap_plugin*) {}

void reset(const clap_plugin* plugin) { effectOf(plugin).startAgain(); }

const void* extension(const clap_plugin*, const char* id) {
  // strcmp must not be given null, so this test stays first.
  if (!id) return nullptr;
  if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &clapplugin::kStereoAudioPorts;
  if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &kKaltroLatency;
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &kKaltroParams;
  if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &kKaltroState;
  return nullptr;
}

void onMainThread(const clap_plugin*) {}

uint32_t latency(const clap_plugin*) { return 0; }

}  // namespace

const clap_plugin_latency kKaltroLatency = {latency};

// The construction cannot throw.
const clap_plugin* createKaltro() {
  // Running out of memory gives null here, so no exception crosses the host's C interface.
  auto* k = new (std::nothrow) KaltroClap;
  if (!k) return nullptr;
  // The order is that of clap_plugin's fields. Several functions share a signature, so swapping
  // deactivate and reset, for example, would still compile.
  k->plugin = {&kKaltroDescriptor, k,          init,    destroy,   activate, deactivate, startProcessing,
               stopProcessing,     reset,      processKaltro, extension, onMainThread};
  return &k->plugin;
}
