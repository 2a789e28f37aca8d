// The state is the VST 2 form's 12-byte chunk. Streams may move fewer bytes
// than asked at a time; one that ends early or fails is refused.
#include "KaltroClap.h"

namespace {

bool save(const clap_plugin* plugin, const clap_ostream* stream) {
  if (!stream || !stream->write) return false;
  unsigned char bytes[kaltro::kStateChunkSize];
  effectOf(plugin).saveState(bytes);
  for (uint64_t done = 0; done < sizeof bytes;) {
    const int64_t n = stream->write(stream, bytes + done, sizeof bytes - done);
    if (n <= 0 || static_cast<uint64_t>(n) > sizeof bytes - done) return false;
    done += static_cast<uint64_t>(n);
  }
  return true;
}

bool load(const clap_plugin* plugin, const clap_istream* stream) {
  if (!stream || !stream->read) return false;
  unsigned char bytes[kaltro::kStateChunkSize];
  for (uint64_t done = 0; done < sizeof bytes;) {
    const int64_t n = stream->read(stream, bytes + done, sizeof bytes - done);
    if (n <= 0 || static_cast<uint64_t>(n) > sizeof bytes - done) return false;
    done += static_cast<uint64_t>(n);
  }
  effectOf(plugin).restoreState(bytes);
  return true;
}

}  // namespace

const clap_plugin_state kKaltroState = {save, load};
