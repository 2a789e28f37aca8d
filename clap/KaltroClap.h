// Kaltro as a CLAP plug-in: one instance, holding the core's effect, and its
// host-facing tables.
#pragma once

#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin.h>

#include "clapplugin/event_points.h"
#include "kaltro/stereo_effect.h"

struct KaltroClap {
  clap_plugin plugin;
  kaltro::StereoEffect effect;
};

// A CLAP value event holds from its time on.
inline constexpr kaltro::PointValue kEventValue = kaltro::PointValue::AppliesFrom;
using ParameterEvents = clapplugin::ParameterEvents<kaltro::kNumParams>;

inline kaltro::StereoEffect& effectOf(const clap_plugin* plugin) {
  return static_cast<KaltroClap*>(plugin->plugin_data)->effect;
}

extern const clap_plugin_descriptor kKaltroDescriptor;

// A new instance, or null when memory runs out.
const clap_plugin* createKaltro();

// [audio thread]
clap_process_status processKaltro(const clap_plugin* plugin, const clap_process* process);

extern const clap_plugin_latency kKaltroLatency;
extern const clap_plugin_params kKaltroParams;
extern const clap_plugin_state kKaltroState;
