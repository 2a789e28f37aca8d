// Kaltro's two class ids and the VST 2 plug-in's id, in the forms the VST 3
// interface takes them (kaltro/identity.h tells where they come from).
#pragma once

#include <travesty/base.h>

#include <cstdint>

#include "kaltro/identity.h"

inline constexpr uint32_t kKaltroVst2Id = kaltro::kVst2UniqueId;

inline constexpr v3_tuid kKaltroProcessorId = V3_ID(kaltro::kVst3ProcessorId[0], kaltro::kVst3ProcessorId[1],
                                                     kaltro::kVst3ProcessorId[2], kaltro::kVst3ProcessorId[3]);
inline constexpr v3_tuid kKaltroControllerId = V3_ID(kaltro::kVst3ControllerId[0], kaltro::kVst3ControllerId[1],
                                                      kaltro::kVst3ControllerId[2], kaltro::kVst3ControllerId[3]);
