// Restores into one processor and its controller, one after another, each
// from any bytes through a stream that may give few bytes per call, none,
// or fail from some call on (or no stream at all). The bytes are raw, or a
// VST 2 bank or program built from fuzzed fields. A state is either the
// 12-byte chunk itself, or, when it begins 'VstW' or 'CcnK', the chunk
// wrapped as a VST 2 plug-in's saved state; the reading below of what
// each restores is this fuzzer's own. An accepted restore leaves the
// processor's saved state and the controller's values at the chunk's
// floats, pinned into [0, 1] (a NaN stays NaN). A refused restore changes
// neither.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_vst3_plugin.h"
#include "vst3host/memory_stream.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Chunk = std::array<unsigned char, 12>;

constexpr std::uint32_t kVstW = 0x56737457, kCcnK = 0x43636E4B, kFBCh = 0x46424368, kFPCh = 0x46504368;
constexpr std::uint32_t kKaltroId = 0x6B616C74;  // 'kalt'

std::uint32_t wordAt(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// What a whole state restores, and how many of its bytes that takes.
struct Reading {
  Chunk chunk;
  std::size_t length;
};

std::optional<Reading> readingOf(const Bytes& b) {
  if (b.size() < 12) return std::nullopt;
  Chunk chunk;
  const std::uint32_t first = wordAt(b, 0);
  if (first != kVstW && first != kCcnK) {
    std::memcpy(chunk.data(), b.data(), 12);
    return Reading{chunk, 12};
  }
  std::size_t container = 0;
  if (first == kVstW) {
    if (wordAt(b, 4) != 8) return std::nullopt;
    container = 16;
  }
  if (b.size() < container + 28 || wordAt(b, container) != kCcnK) return std::nullopt;
  const std::uint32_t kind = wordAt(b, container + 8), formatVersion = wordAt(b, container + 12);
  std::size_t skipped;
  if (kind == kFBCh)
    skipped = formatVersion >= 1 ? 128 : 0;
  else if (kind == kFPCh)
    skipped = 28;
  else
    return std::nullopt;
  if (wordAt(b, container + 16) != kKaltroId) return std::nullopt;
  const std::size_t chunkSizeAt = container + 28 + skipped;
  if (b.size() < chunkSizeAt + 16) return std::nullopt;
  if (wordAt(b, chunkSizeAt) != 12 || wordAt(b, container + 4) != 24 + skipped + 12) return std::nullopt;
  std::memcpy(chunk.data(), b.data() + chunkSizeAt + 4, 12);
  return Reading{chunk, chunkSizeAt + 16};
}

void putWord(Bytes& b, std::uint32_t w) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(w >> shift));
}

// A bank or a program much as a host writes one, with fields the input
// may make wrong.
Bytes wrappedState(FuzzInput& in) {
  const std::uint8_t choices = in.u8();
  const std::uint32_t formatVersion = in.u8() % 4;
  const std::vector<std::uint8_t> chunk = in.bytes(12);
  const bool program = choices & 0x04;
  Bytes rest;
  putWord(rest, choices & 0x08 ? in.u32() : program ? kFPCh : kFBCh);
  putWord(rest, formatVersion);
  putWord(rest, choices & 0x10 ? in.u32() : kKaltroId);
  putWord(rest, 1000);
  putWord(rest, program ? 3 : 1);
  const std::size_t skipped = program ? 28 : formatVersion >= 1 ? 128 : 0;
  rest.insert(rest.end(), skipped, 0);
  putWord(rest, choices & 0x20 ? in.u32() : static_cast<std::uint32_t>(chunk.size()));
  rest.insert(rest.end(), chunk.begin(), chunk.end());

  Bytes out;
  if (choices & 0x01) {
    putWord(out, kVstW);
    putWord(out, choices & 0x02 ? in.u32() : 8);
    putWord(out, 1);
    putWord(out, 0);
  }
  putWord(out, kCcnK);
  putWord(out, choices & 0x40 ? in.u32() : static_cast<std::uint32_t>(rest.size()));
  out.insert(out.end(), rest.begin(), rest.end());
  if (choices & 0x80) out.resize(out.size() - in.u8() % out.size());
  return out;
}

struct StreamSpec {
  bool none;
  std::int32_t mostPerCall;
  int callsBeforeFailure;
  Bytes bytes;
};

StreamSpec streamSpec(FuzzInput& in) {
  const std::uint8_t mode = in.u8();
  StreamSpec s;
  s.none = (mode & 0x80) != 0;
  s.mostPerCall = mode & 0x0f;  // 0: gives nothing
  s.callsBeforeFailure = mode & 0x10 ? in.u8() % 16 : -1;
  if (mode & 0x40) {
    s.bytes = wrappedState(in);
  } else {
    const std::vector<std::uint8_t> bytes = in.bytes(in.u8());
    s.bytes.assign(bytes.begin(), bytes.end());
  }
  return s;
}

enum class Outcome { Refused, Accepted, Either };

// The bare chunk is read in one request, so whether a failing stream gives
// it is known; a wrapped one in several, so only the bounds are: every
// call gives at least one byte and at most mostPerCall.
Outcome outcomeOf(const StreamSpec& s, const std::optional<Reading>& reading) {
  if (s.none || s.mostPerCall == 0 || !reading) return Outcome::Refused;
  if (s.callsBeforeFailure < 0) return Outcome::Accepted;
  const auto calls = static_cast<std::size_t>(s.callsBeforeFailure);
  const std::size_t fewestCalls = (reading->length + s.mostPerCall - 1) / s.mostPerCall;
  if (calls < fewestCalls) return Outcome::Refused;
  if (reading->length == 12 || calls >= reading->length) return Outcome::Accepted;
  return Outcome::Either;
}

// into: the processor's set_state or the controller's set_component_state.
template <class SetState>
v3_result restore(const StreamSpec& s, SetState into, void* object) {
  vst3host::MemoryStream stream(s.bytes);
  stream.mostPerCall = s.mostPerCall;
  stream.callsBeforeFailure = s.callsBeforeFailure;
  return into(object, s.none ? nullptr : stream.pointer());
}

bool matches(Outcome expected, v3_result result) {
  return expected == Outcome::Either || (result == V3_OK) == (expected == Outcome::Accepted);
}

float pinned(float v) {
  if (std::isnan(v)) return v;
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

bool sameValue(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const auto plugin = kaltroPlugin();
  v3_component_cpp** component = plugin->component();
  v3_edit_controller_cpp** edit = plugin->controller();

  for (int round = 0; round < 8 && !in.empty(); ++round) {
    const StreamSpec plan = streamSpec(in);
    const std::optional<Reading> reading = readingOf(plan.bytes);
    const Outcome expected = outcomeOf(plan, reading);

    const auto savedBefore = plugin->state();
    FUZZ_CHECK(savedBefore);
    double shownBefore[3];
    for (int i = 0; i < 3; ++i) shownBefore[i] = (*edit)->ctrl.get_parameter_normalised(edit, i);

    const v3_result toProcessor = restore(plan, (*component)->comp.set_state, component);
    const v3_result toController = restore(plan, (*edit)->ctrl.set_component_state, edit);
    FUZZ_CHECK(matches(expected, toProcessor));
    FUZZ_CHECK(matches(expected, toController));
    FUZZ_CHECK((toProcessor == V3_OK) == (toController == V3_OK));

    const auto saved = plugin->state();
    FUZZ_CHECK(saved && saved->size() == 12);
    for (int i = 0; i < 3; ++i) {
      const double shown = (*edit)->ctrl.get_parameter_normalised(edit, i);
      if (toController != V3_OK) {
        FUZZ_CHECK(sameValue(shownBefore[i], shown));
      } else {
        float given;
        std::memcpy(&given, reading->chunk.data() + 4 * i, 4);
        FUZZ_CHECK(sameValue(pinned(given), shown));
      }
      if (toProcessor == V3_OK) {
        float given, kept;
        std::memcpy(&given, reading->chunk.data() + 4 * i, 4);
        std::memcpy(&kept, saved->data() + 4 * i, 4);
        const float expectedValue = pinned(given);
        FUZZ_CHECK(std::memcmp(&kept, &expectedValue, 4) == 0);
      }
    }
    if (toProcessor != V3_OK) FUZZ_CHECK(*saved == *savedBefore);
  }
  return 0;
}
