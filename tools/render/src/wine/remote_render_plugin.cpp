/*
 * Turns calls on a render plug-in into requests to the host process, and checks each answer before
 * using it. connect describes the plug-in first, because the channel counts and parameter list it
 * stores size the blocks and check the listing later. Calls that reach the host go through
 * exchange and share request_ and answer_, so an answer must be taken out before the next call
 * begins. A refusal leaves the connection usable; a failed stream or a wrong answer sets broken_,
 * after which nothing more is sent.
 */
#include "wine/remote_render_plugin.h"

#include <algorithm>
#include <type_traits>

namespace render {

using namespace protocol;

namespace {

const char kHostName[] = "the render host";

}  // namespace

std::unique_ptr<RemoteRenderPlugin> RemoteRenderPlugin::connect(std::unique_ptr<RemoteHost> host, std::string& error) {
  // The constructor is private, so std::make_unique cannot reach it. If describe fails, the object
  // goes and takes the host with it, which is why the reason is copied out first.
  std::unique_ptr<RemoteRenderPlugin> plugin(new RemoteRenderPlugin(std::move(host)));
  if (!plugin->describe()) {
    error = plugin->failure_;
    return nullptr;
  }
  return plugin;
}

bool RemoteRenderPlugin::exchange(const char* call, size_t limit) {
  // Returns before failure_ is cleared, so the reason that broke the connection stays readable
  // through later calls.
  if (broken_) return false;
  failure_.clear();
  const auto fail = [&](const std::string& why) {
    broken_ = true;
    failure_ = why;
    return false;
  };
  ByteStream& stream = host_->stream();
  if (!request_.send(stream)) {
    return fail(std::string(kHostName) + " stopped reading at " + call + ": " + host_->whyEnded());
  }
  Received got = answer_.receiveHeader(stream);
  const uint32_t status = answer_.what();
  if (got == Received::Message) {
    // Only a done answer holds the call's own data. Any other status is read as a reason, whatever
    // limit the caller gave.
    got = answer_.receivePayload(stream, status == kDone ? limit : kMaxReasonPayload);
  }
  // Tested before the status, since a header cut short leaves the status at 0, which says nothing
  // of the host's answer. This covers both the header and the payload.
  if (got == Received::End || got == Received::Short) {
    return fail(std::string(kHostName) + " did not answer " + call + ": " + host_->whyEnded());
  }
  if (got == Received::Oversized || status > kBroken) {
    return fail(std::string(kHostName) + " answered " + call + " with garbage (status " + std::to_string(status) +
                ", " + std::to_string(answer_.payloadBytes()) + " bytes)");
  }
  if (status == kDone) return true;
  std::string reason;
  // Bytes left over after the reason count as garbage too.
  if (!answer_.takeText(reason, kMaxReason) || !answer_.takenAll()) {
    return fail(std::string(kHostName) + " answered " + call + " with a garbled reason");
  }
  // The host stops serving after it answers kBroken, so this ends the connection, unlike the
  // refusal below.
  if (status == kBroken) return fail(std::string(kHostName) + " refused " + call + " as malformed: " + reason);
  failure_ = reason;
  return false;
}

bool RemoteRenderPlugin::describe() {
  request_.begin(kDescribe);
  if (!exchange("describe", kMaxDescription)) return false;
  int32_t inputs = -1, outputs = -1;
  uint32_t count = 0;
  // Fields are taken in the order RenderHostServer::describe puts them. The count is checked
  // before the loop, so a wrong one cannot drive it.
  bool fits = answer_.take(inputs) && answer_.take(outputs) && answer_.takeText(cannotSingle_, kMaxReason) &&
              answer_.takeText(cannotDouble_, kMaxReason) && answer_.take(count) && count <= kMaxParameters;
  fits = fits && inputs >= 0 && outputs >= 0 && inputs <= static_cast<int32_t>(kMaxChannels) &&
         outputs <= static_cast<int32_t>(kMaxChannels);
  for (uint32_t i = 0; fits && i < count; ++i) {
    int32_t number = 0;
    std::string name;
    fits = answer_.take(number) && answer_.takeText(name, kMaxName);
    parameters_.push_back({number, std::move(name)});
  }
  if (!fits || !answer_.takenAll()) {
    broken_ = true;
    failure_ = std::string(kHostName) + " described its plug-in with garbage";
    return false;
  }
  inputs_ = inputs;
  outputs_ = outputs;
  return true;
}

std::vector<ParamListing> RemoteRenderPlugin::listParameters() {
  request_.begin(kList);
  if (!exchange("list parameters", kMaxListing)) return {};
  std::vector<ParamListing> list;
  uint32_t count = 0;
  // The listing must repeat the described parameters in the same number and order. Names are not
  // sent again; they come from parameters_.
  bool fits = answer_.take(count) && count == parameters_.size();
  for (uint32_t i = 0; fits && i < count; ++i) {
    ParamListing entry{parameters_[i], 0.0f, {}};
    int32_t number = 0;
    fits = answer_.take(number) && number == entry.name.number && answer_.take(entry.defaultValue);
    for (std::string& text : entry.texts) fits = fits && answer_.takeText(text, kMaxName);
    list.push_back(std::move(entry));
  }
  if (!fits || !answer_.takenAll()) {
    broken_ = true;
    failure_ = std::string(kHostName) + " listed its plug-in's parameters with garbage";
    return {};
  }
  return list;
}

bool RemoteRenderPlugin::start(double sampleRate, int blockSize, Precision precision, std::string& error) {
  // Caught here because the host treats such a size as a malformed request and would stop serving.
  if (blockSize < 1 || blockSize > static_cast<int>(kMaxBlockFrames)) {
    error = "blocks of " + std::to_string(blockSize) + " frames cannot be rendered in " + kHostName;
    return false;
  }
  request_.begin(kStart);
  request_.put(sampleRate);
  request_.put(static_cast<int32_t>(blockSize));
  request_.put(precision == Precision::Double ? kPrecisionDouble : kPrecisionSingle);
  // With a limit of 0, a done answer that carries any payload is taken as garbage.
  if (!exchange("start", 0)) {
    error = failure_;
    return false;
  }
  const size_t sampleBytes = precision == Precision::Double ? sizeof(double) : sizeof(float);
  const auto frames = static_cast<uint32_t>(blockSize);
  // Room for the largest block each way. The answer must also have room for a reason, which can be
  // longer than a small block.
  request_.reserve(blockBytes(static_cast<uint32_t>(inputs_), frames, sampleBytes));
  answer_.reserve(std::max(blockBytes(static_cast<uint32_t>(outputs_), frames, sampleBytes), kMaxReasonPayload));
  // A non-zero blockFrames_ is what lets processBlock send, so it is set only once the host has
  // accepted the start.
  blockFrames_ = blockSize;
  precision_ = precision;
  return true;
}

void RemoteRenderPlugin::setParameter(int number, float value) {
  // The host accepts only a number it has described and a value from 0 to 1; anything else it
  // answers with kBroken.
  request_.begin(kSetParameter);
  request_.put(static_cast<int32_t>(number));
  request_.put(value);
  // A failure shows at the next block, which then fails with its reason.
  if (!exchange("set parameter", 0)) broken_ = true;
}

template <typename Sample>
bool RemoteRenderPlugin::processBlock(Sample** inputs, Sample** outputs, int frames) {
  const Precision asked = std::is_same_v<Sample, double> ? Precision::Double : Precision::Single;
  if (broken_) return false;
  // Refused without a request, so the connection stays in step and a later valid block can still
  // be sent.
  if (blockFrames_ == 0 || asked != precision_ || frames < 1 || frames > blockFrames_) {
    failure_ = "a block the plug-in was not started for";
    return false;
  }
  const auto count = static_cast<uint32_t>(frames);
  const size_t channelBytes = count * sizeof(Sample);
  request_.begin(kProcess);
  request_.put(count);
  for (int c = 0; c < inputs_; ++c) request_.put(inputs[c], channelBytes);
  // An answer is a 4-byte frame count and then each channel whole: 2 outputs of 512 float frames
  // make 4 + 2 * 512 * 4 = 4100 bytes.
  const size_t want = blockBytes(static_cast<uint32_t>(outputs_), count, sizeof(Sample));
  if (!exchange("process", want)) return false;
  uint32_t answered = 0;
  if (answer_.payloadBytes() != want || !answer_.take(answered) || answered != count) {
    broken_ = true;
    failure_ = std::string(kHostName) + " answered a block of " + std::to_string(count) + " frames with " +
               std::to_string(answer_.payloadBytes()) + " bytes, not " + std::to_string(want);
    return false;
  }
  // The results of take need no check, as the payload is known to be exactly as long as these
  // channels.
  for (int c = 0; c < outputs_; ++c) answer_.take(outputs[c], channelBytes);
  return true;
}

}  // namespace render
