/*
 * Reads requests one at a time, has the plug-in carry them out and sends one answer for each. A
 * handler finds its request in request_ and leaves its answer in answer_, which the loop in serve
 * then sends. Two kinds of failure are kept apart: what the plug-in cannot do is answered kRefused
 * and serving goes on, while a malformed request is answered kBroken and ends it. describe must
 * come before setParameter, since it fills the list of known numbers, and start before process,
 * since it makes the buffers.
 */
#include "wine/render_host_server.h"

#include <algorithm>
#include <cmath>

namespace render {

using namespace protocol;

namespace {

// The plug-in's own count is signed, so a negative one is ruled out before it is cast or sent.
bool channelsServed(int count) { return count >= 0 && count <= static_cast<int>(kMaxChannels); }

// Buffers for channels, at least two, and pointers to them.
template <typename Sample>
void makeChannels(int count, uint32_t frames, std::vector<std::vector<Sample>>& channels,
                  std::vector<Sample*>& pointers) {
  // A count of 0 or 1 still gives two buffers. The pointers are taken after assign, which may
  // replace the storage that pointers from an earlier start refer to.
  channels.assign(static_cast<size_t>(std::max(count, 2)), std::vector<Sample>(frames));
  pointers.clear();
  for (auto& channel : channels) pointers.push_back(channel.data());
}

}  // namespace

RenderHostServer::RenderHostServer(RenderPlugin& plugin) : plugin_(plugin) {
  // Room for the small requests that come before a block size is known; start asks for more.
  request_.reserve(std::max(kStartBytes, kSetParameterBytes));
}

size_t RenderHostServer::requestLimit(uint32_t what) const {
  switch (what) {
    case kStart: return kStartBytes;
    case kSetParameter: return kSetParameterBytes;
    case kProcess:
      // Until a start succeeds, a process request with any payload is over the limit and is
      // refused before that payload is read.
      if (!started_) return 0;
      return blockBytes(inputs_, blockFrames_, precision_ == Precision::Double ? sizeof(double) : sizeof(float));
    default: return 0;
  }
}

bool RenderHostServer::serve(ByteStream& stream, std::string& error) {
  for (;;) {
    Received got = request_.receiveHeader(stream);
    // The stream ended before the first byte of a header, which is the normal way to finish.
    if (got == Received::End) return true;
    const uint32_t what = request_.what();
    bool wellFormed = false;
    // The kind is checked before the payload is read, because the payload's limit depends on it.
    if (got == Received::Message && (what < kDescribe || what > kList)) {
      error = "unknown request " + std::to_string(what);
    } else if (got == Received::Message &&
               (got = request_.receivePayload(stream, requestLimit(what))) == Received::Oversized) {
      error = "request " + std::to_string(what) + " of " + std::to_string(request_.payloadBytes()) +
              " bytes, more than it may hold now (" + std::to_string(requestLimit(what)) + ")";
    } else if (got != Received::Message) {
      // A header cut short says nothing of what it was.
      error = (what ? "request " + std::to_string(what) : std::string("a request")) + ": " + receivedName(got);
    } else {
      switch (what) {
        case kDescribe:
          describe();
          wellFormed = true;
          break;
        case kStart: wellFormed = start(error); break;
        case kSetParameter: wellFormed = setParameter(error); break;
        case kList:
          list();
          wellFormed = true;
          break;
        default:
          // precision_ picks the buffers that the last successful start made; the other set may be
          // empty or of an older size.
          wellFormed = precision_ == Precision::Double
                           ? process(doubleInputs_, doubleOutputs_, doubleInputPointers_, doubleOutputPointers_, error)
                           : process(floatInputs_, floatOutputs_, floatInputPointers_, floatOutputPointers_, error);
          break;
      }
    }
    if (!wellFormed) {
      answer_.begin(kBroken);
      answer_.putText(error, kMaxReason);
      // The result is not needed: serve returns false either way, and error already holds the
      // reason worth reporting.
      answer_.send(stream);
      return false;
    }
    if (!answer_.send(stream)) {
      error = "the answer could not be written: kaltro-render has gone";
      return false;
    }
  }
}

void RenderHostServer::describe() {
  const int inputs = plugin_.inputs(), outputs = plugin_.outputs();
  const std::vector<ParamName> parameters = plugin_.parameters();
  // These are the limits that RemoteRenderPlugin::describe checks, so a plug-in beyond them gets a
  // readable refusal instead of an answer the renderer would call garbage.
  if (!channelsServed(inputs) || !channelsServed(outputs) || parameters.size() > kMaxParameters) {
    answer_.begin(kRefused);
    answer_.putText("the plug-in has " + std::to_string(inputs) + " input(s), " + std::to_string(outputs) +
                        " output(s) and " + std::to_string(parameters.size()) + " parameter(s): under wine, at most " +
                        std::to_string(kMaxChannels) + " channels each way and " + std::to_string(kMaxParameters) +
                        " parameters are rendered",
                    kMaxReason);
    return;
  }
  answer_.begin(kDone);
  answer_.put(static_cast<int32_t>(inputs));
  answer_.put(static_cast<int32_t>(outputs));
  answer_.putText(plugin_.cannotProcess(Precision::Single), kMaxReason);
  answer_.putText(plugin_.cannotProcess(Precision::Double), kMaxReason);
  answer_.put(static_cast<uint32_t>(parameters.size()));
  numbers_.clear();
  for (const ParamName& p : parameters) {
    answer_.put(static_cast<int32_t>(p.number));
    answer_.putText(p.name, kMaxName);
    numbers_.push_back(p.number);
  }
  // Sorted for the binary search in setParameter. The answer keeps the plug-in's own order, which
  // the renderer expects again from list.
  std::sort(numbers_.begin(), numbers_.end());
}

void RenderHostServer::list() {
  static_assert(kListedValues.size() == kListedTexts, "a text for each listed value");
  const std::vector<ParamListing> parameters = plugin_.listParameters();
  if (parameters.size() > kMaxParameters) {
    answer_.begin(kRefused);
    answer_.putText("the plug-in has too many parameters to list under wine", kMaxReason);
    return;
  }
  answer_.begin(kDone);
  // The renderer accepts the listing only if this count, and the numbers in their order, match
  // what describe sent.
  answer_.put(static_cast<uint32_t>(parameters.size()));
  for (const ParamListing& p : parameters) {
    answer_.put(static_cast<int32_t>(p.name.number));
    answer_.put(p.defaultValue);
    for (const std::string& text : p.texts) answer_.putText(text, kMaxName);
  }
}

bool RenderHostServer::start(std::string& error) {
  double rate = 0;
  int32_t block = 0;
  uint32_t precision = 0;
  // The exact size is required, so extra bytes are malformed just as missing ones are.
  if (request_.payloadBytes() != kStartBytes || !request_.take(rate) || !request_.take(block) ||
      !request_.take(precision)) {
    error =
        "a start request of " + std::to_string(request_.payloadBytes()) + " bytes, not " + std::to_string(kStartBytes);
    return false;
  }
  // Written as a negated test so that a NaN rate fails as well; isfinite rules out infinity.
  if (!(rate > 0 && std::isfinite(rate)) || block < 1 || block > static_cast<int32_t>(kMaxBlockFrames) ||
      (precision != kPrecisionSingle && precision != kPrecisionDouble)) {
    error = "a start request for rate " + std::to_string(rate) + ", blocks of " + std::to_string(block) +
            " and precision " + std::to_string(precision);
    return false;
  }
  // Cleared before anything that can refuse, so a failed restart does not leave blocks being
  // accepted on the old settings.
  started_ = false;
  const int inputs = plugin_.inputs(), outputs = plugin_.outputs();
  if (!channelsServed(inputs) || !channelsServed(outputs)) {
    answer_.begin(kRefused);
    answer_.putText("the plug-in's channel counts are not rendered under wine", kMaxReason);
    return true;
  }
  precision_ = precision == kPrecisionDouble ? Precision::Double : Precision::Single;
  std::string refusal;
  if (!plugin_.start(rate, block, precision_, refusal)) {
    answer_.begin(kRefused);
    answer_.putText(refusal, kMaxReason);
    return true;
  }
  // Stored only once the plug-in has accepted the start. Later blocks are checked against these
  // values, not against fresh calls to the plug-in.
  blockFrames_ = static_cast<uint32_t>(block);
  inputs_ = static_cast<uint32_t>(inputs);
  outputs_ = static_cast<uint32_t>(outputs);
  if (precision_ == Precision::Double) {
    makeChannels(inputs, blockFrames_, doubleInputs_, doubleInputPointers_);
    makeChannels(outputs, blockFrames_, doubleOutputs_, doubleOutputPointers_);
  } else {
    makeChannels(inputs, blockFrames_, floatInputs_, floatInputPointers_);
    makeChannels(outputs, blockFrames_, floatOutputs_, floatOutputPointers_);
  }
  started_ = true;
  const size_t sampleBytes = precision_ == Precision::Double ? sizeof(double) : sizeof(float);
  // This must follow started_ = true, as requestLimit(kProcess) is 0 before that. kStartBytes is
  // the floor so that another start request still fits.
  request_.reserve(std::max(requestLimit(kProcess), kStartBytes));
  answer_.reserve(std::max(blockBytes(outputs_, blockFrames_, sampleBytes), kMaxReasonPayload));
  answer_.begin(kDone);
  return true;
}

bool RenderHostServer::setParameter(std::string& error) {
  int32_t number = 0;
  float value = 0;
  if (request_.payloadBytes() != kSetParameterBytes || !request_.take(number) || !request_.take(value)) {
    error = "a parameter request of " + std::to_string(request_.payloadBytes()) + " bytes, not " +
            std::to_string(kSetParameterBytes);
    return false;
  }
  // numbers_ is empty until describe has run, so setting a parameter before that is malformed.
  // Both 0 and 1 are allowed, and NaN fails the negated test.
  if (!std::binary_search(numbers_.begin(), numbers_.end(), number) || !(value >= 0.0f && value <= 1.0f)) {
    error = "parameter " + std::to_string(number) + " set to " + std::to_string(value) +
            ": no parameter the plug-in described, or a value outside 0 to 1";
    return false;
  }
  plugin_.setParameter(number, value);
  answer_.begin(kDone);
  return true;
}

// Runs one block through the buffers made at start. False means a malformed request; a block the
// plug-in fails on is a refusal and returns true.
template <typename Sample>
bool RenderHostServer::process(std::vector<std::vector<Sample>>& inputs, std::vector<std::vector<Sample>>& outputs,
                               std::vector<Sample*>& inputPointers, std::vector<Sample*>& outputPointers,
                               std::string& error) {
  uint32_t frames = 0;
  // If the payload is too short to hold a count, frames stays 0 and the check below rejects it.
  request_.take(frames);
  // The frame count plus the samples: 1 input of 64 double frames is 4 + 64 * 8 = 516 bytes. The
  // payload must match this exactly.
  const size_t bytes = blockBytes(inputs_, frames, sizeof(Sample));
  if (frames < 1 || frames > blockFrames_ || request_.payloadBytes() != bytes) {
    error = "a block of " + std::to_string(frames) + " frames in " + std::to_string(request_.payloadBytes()) +
            " bytes, for blocks of 1 to " + std::to_string(blockFrames_) + " frames of " + std::to_string(inputs_) +
            " channel(s)";
    return false;
  }
  // Buffers past the plug-in's own inputs get silence in each block, as the plug-in may have
  // written to them. With 1 input there are two buffers: the first is filled from the request, the
  // second with zeros.
  for (size_t c = 0; c < inputs.size(); ++c) {
    Sample* in = inputs[c].data();
    if (c < inputs_) {
      request_.take(in, frames * sizeof(Sample));
    } else {
      std::fill(in, in + frames, Sample(0));
    }
  }
  // Without this, a channel the plug-in leaves unwritten would send back samples from the previous
  // block.
  for (auto& channel : outputs) std::fill(channel.begin(), channel.begin() + frames, Sample(0));
  if (!plugin_.process(inputPointers.data(), outputPointers.data(), static_cast<int>(frames))) {
    // Empty when the plug-in gave no reason: the renderer names one then.
    answer_.begin(kRefused);
    answer_.putText(plugin_.failure(), kMaxReason);
    return true;
  }
  answer_.begin(kDone);
  // The count is echoed because the renderer compares it with the one it sent. Only the plug-in's
  // real outputs follow, not the extra buffers.
  answer_.put(frames);
  for (uint32_t c = 0; c < outputs_; ++c) answer_.put(outputs[c].data(), frames * sizeof(Sample));
  return true;
}

// Only the header is read, which is enough for describe, the renderer's first request, as it has
// no payload. The same Message then carries the answer, since begin resets it.
bool refuseFirstRequest(ByteStream& stream, const std::string& reason) {
  Message message;
  if (message.receiveHeader(stream) != Received::Message) return false;
  message.begin(kRefused);
  message.putText(reason, kMaxReason);
  return message.send(stream);
}

}  // namespace render
