// The processor's answers: the controller it names, its life cycle, state,
// sample sizes, rate and tail.
#include "KaltroProcessor.h"

#include "KaltroIds.h"
#include "KaltroState.h"
#include "vst3/stream_write.h"

KaltroProcessor::KaltroProcessor() noexcept : StereoProcessor(kKaltroControllerId) {}

// A fresh start while the host is not processing.
v3_result KaltroProcessor::setActive(bool active) {
  if (active) effect.startAgain();
  return V3_OK;
}

// The VST 2 form's chunk, as KaltroState.h reads it; a state refused
// changes nothing.
v3_result KaltroProcessor::setState(v3_bstream** stream) {
  unsigned char chunk[kaltro::kStateChunkSize];
  const v3_result read = readState(stream, chunk);
  if (read == V3_OK) effect.restoreState(chunk);
  return read;
}

v3_result KaltroProcessor::getState(v3_bstream** stream) const {
  unsigned char chunk[kaltro::kStateChunkSize];
  effect.saveState(chunk);
  return vst3::writeAll(stream, chunk, sizeof chunk);
}

// Any sample size the host may choose per block.
bool KaltroProcessor::takesSampleSize(int32_t size) const { return size == V3_SAMPLE_32 || size == V3_SAMPLE_64; }

// A rate the effect refuses is refused.
v3_result KaltroProcessor::setupProcessing(const v3_process_setup& setup) {
  return effect.setSampleRate(setup.sample_rate) ? V3_OK : V3_INVALID_ARG;
}

// At high Reso the filter rings on for seconds after its input stops, as a
// filter with feedback does: a host must not cut it off.
uint32_t KaltroProcessor::tailSamples() const { return vst3::kInfiniteTail; }
