// Kaltro's LV2 description, kaltro.ttl: its identity, version and
// parameters as core/include/kaltro holds them, and the ports of
// KaltroPorts.h.
#pragma once

#include <ostream>

namespace kaltro::lv2ttl {

void writeKaltroTtl(std::ostream& out);

}  // namespace kaltro::lv2ttl
