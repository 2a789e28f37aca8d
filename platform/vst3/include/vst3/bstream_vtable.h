// A host stream's vtable as it lies in memory: funknown's entries, then the
// stream's. travesty's C++ view of v3_bstream leaves out the first three,
// and gives no combined struct for it as it does for other interfaces.
#pragma once

#include <travesty/bstream.h>

namespace vst3 {

struct BstreamVtable {
  v3_funknown unknown;
  v3_bstream stream;
};
static_assert(sizeof(BstreamVtable) == 7 * sizeof(void*), "funknown's three entries and the stream's four");

inline BstreamVtable** vtableOf(v3_bstream** stream) { return reinterpret_cast<BstreamVtable**>(stream); }

}  // namespace vst3
