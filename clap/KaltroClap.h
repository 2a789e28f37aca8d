// Kaltro as a CLAP plug-in: one instance, its host-facing tables and the
// state they share.
#pragma once

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin.h>

#include <atomic>

#include "kaltro/params.h"
#include "kaltro/stereo_path.h"

struct KaltroClap {
  clap_plugin plugin;
  // Written by the host's threads (state, flush) and at the end of each
  // block (its events), read at the start of each block.
  std::atomic<float> values[kaltro::kNumParams];
  // The host's rate as a float, as the VST 2 form holds it.
  std::atomic<float> sampleRate{44100.0f};
  // The audio thread's; activate resets it while the host is not processing.
  kaltro::StereoPath stereo;
};

inline KaltroClap& kaltroOf(const clap_plugin* plugin) { return *static_cast<KaltroClap*>(plugin->plugin_data); }

extern const clap_plugin_descriptor kKaltroDescriptor;

// Seeds both dither states (left, then right) and zeroes the filter, as the
// VST 2 effect's construction does.
const clap_plugin* createKaltro();

// [audio thread]
clap_process_status processKaltro(const clap_plugin* plugin, const clap_process* process);

extern const clap_plugin_audio_ports kKaltroAudioPorts;
extern const clap_plugin_latency kKaltroLatency;
extern const clap_plugin_params kKaltroParams;
extern const clap_plugin_state kKaltroState;
