// The state is the VST 2 form's 12-byte chunk; a stream that ends early or
// fails is refused.
#include "KaltroClap.h"
#include "clapplugin/streams.h"

namespace {

bool save(const clap_plugin* plugin, const clap_ostream* stream) {
  unsigned char bytes[kaltro::kStateChunkSize];
  effectOf(plugin).saveState(bytes);
  return clapplugin::writeAll(stream, bytes, sizeof bytes);
}

bool load(const clap_plugin* plugin, const clap_istream* stream) {
  unsigned char bytes[kaltro::kStateChunkSize];
  if (!clapplugin::readExactly(stream, bytes, sizeof bytes)) return false;
  effectOf(plugin).restoreState(bytes);
  return true;
}

}  // namespace

const clap_plugin_state kKaltroState = {save, load};
