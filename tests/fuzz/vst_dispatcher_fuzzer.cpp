// Any sequence of host calls on one effect: dispatcher requests with any
// opcode, index, value and option, processing calls of both precisions with
// any frame count, buffers and hostile samples, and parameter writes and
// reads at any index with any float. Each pointer argument is null or a
// buffer of exactly the size the request's interface allows the plug-in to
// use, filled from the input, so any access beyond it is caught; texts the
// plug-in writes must end within their limit, and a saved chunk must be
// readable for the size the plug-in reports.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "fuzz_effect.h"
#include "fuzz_input.h"

namespace {

// What a request's pointer argument is, for the host that sends it.
enum class Pointer {
  Opaque,      // not the plug-in's to read or write (unknown requests too)
  TextIn,      // a terminated text the plug-in reads
  TextOut,     // a text buffer of `size` bytes the plug-in writes
  PointerOut,  // room for one pointer the plug-in writes
  BytesIn,     // `value` bytes the plug-in reads
};

struct Contract {
  Pointer pointer;
  int size;
};

Contract contractOf(int32_t opcode) {
  switch (opcode) {
    case effSetProgramName:
    case effCanDo:
    case effString2Parameter:
      return {Pointer::TextIn, 0};
    case effGetProgramName:
    case effGetProgramNameIndexed:
      return {Pointer::TextOut, kVstMaxProgNameLen + 1};
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
      return {Pointer::TextOut, kVstMaxParamStrLen + 1};
    case effGetEffectName:
      return {Pointer::TextOut, kVstMaxEffectNameLen + 1};
    case effGetVendorString:
      return {Pointer::TextOut, kVstMaxVendorStrLen + 1};
    case effGetProductString:
      return {Pointer::TextOut, kVstMaxProductStrLen + 1};
    case effGetInputProperties:
    case effGetOutputProperties:
    case effGetParameterProperties:
      return {Pointer::TextOut, 256};  // a record with texts; hosts pass far more than it needs
    case effEditGetRect:
    case effGetChunk:
    case effGetSpeakerArrangement:
      return {Pointer::PointerOut, sizeof(void*)};
    case effSetChunk:
      return {Pointer::BytesIn, 0};
    default:
      return {Pointer::Opaque, 0};
  }
}

int32_t opcodeFrom(FuzzInput& in) {
  const std::uint8_t b = in.u8();
  return b < 0x80 ? b : in.i32();
}

int32_t indexFrom(FuzzInput& in) {
  const std::uint8_t b = in.u8();
  return b < 0xF0 ? static_cast<int32_t>(b) - 4 : in.i32();
}

intptr_t valueFrom(FuzzInput& in) {
  const std::uint8_t b = in.u8();
  if (b < 0xE0) return b;
  if (b < 0xF0) return static_cast<intptr_t>(b - 0xE0) * 1000;
  if (b < 0xFF) return in.i32();
  return static_cast<intptr_t>(in.u64());
}

float floatFrom(FuzzInput& in) {
  const std::uint8_t b = in.u8();
  const float table[] = {0.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 8000.0f, 1.0f, -44100.0f, 0.5f,
                         1.5f, -0.5f, 1e-45f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::max()};
  return b < 0x80 ? table[b % 16] : in.floatBits();
}

// Bytes a host leaves in a buffer before the plug-in writes: never a
// terminator, so an unterminated text shows.
void fillWithoutTerminator(std::vector<char>& buffer, FuzzInput& in) {
  const std::uint8_t fill = in.u8();
  for (char& c : buffer) c = static_cast<char>(fill | 1);
}

void dispatchOnce(FuzzedEffect& fx, FuzzInput& in) {
  const int32_t opcode = opcodeFrom(in);
  const int32_t index = indexFrom(in);
  intptr_t value = valueFrom(in);
  const float opt = floatFrom(in);
  const bool null = in.u8() < 0x10;
  const Contract contract = contractOf(opcode);

  if (null) {
    fx.dispatch(opcode, index, value, nullptr, opt);
    return;
  }
  switch (contract.pointer) {
    case Pointer::Opaque: {
      std::vector<std::uint8_t> block = in.bytes(in.u8());
      fx.dispatch(opcode, index, value, block.empty() ? nullptr : block.data(), opt);
      break;
    }
    case Pointer::TextIn: {
      std::vector<std::uint8_t> text = in.bytes(in.u8());
      text.push_back(0);
      fx.dispatch(opcode, index, value, text.data(), opt);
      break;
    }
    case Pointer::TextOut: {
      std::vector<char> text(contract.size);
      fillWithoutTerminator(text, in);
      const std::vector<char> before = text;
      fx.dispatch(opcode, index, value, text.data(), opt);
      if (text != before) FUZZ_CHECK(std::memchr(text.data(), 0, text.size()) != nullptr);
      break;
    }
    case Pointer::PointerOut: {
      void* slot = nullptr;
      const intptr_t size = fx.dispatch(opcode, index, value, &slot, opt);
      if (opcode == effGetChunk && size > 0) {
        FUZZ_CHECK(slot != nullptr);
        std::vector<std::uint8_t> copy(static_cast<std::size_t>(size));
        std::memcpy(copy.data(), slot, copy.size());  // the host copies what it was told
      }
      break;
    }
    case Pointer::BytesIn: {
      // As many bytes as claimed, up to far beyond any state this plug-in
      // keeps; a negative claim comes with whatever the input holds.
      const std::size_t size = value < 0 ? in.u8() : value > (1 << 16) ? (1 << 16) : static_cast<std::size_t>(value);
      std::vector<std::uint8_t> block = in.bytes(size);
      block.resize(size);
      std::vector<std::uint8_t> exact(block);  // its own allocation, exactly this long
      fx.dispatch(opcode, index, value, exact.empty() ? nullptr : exact.data(), opt);
      break;
    }
  }
}

template <typename Sample>
Sample hostile(std::uint8_t kind) {
  switch (kind % 8) {
    case 0: return std::numeric_limits<Sample>::quiet_NaN();
    case 1: return std::numeric_limits<Sample>::infinity();
    case 2: return -std::numeric_limits<Sample>::infinity();
    case 3: return std::numeric_limits<Sample>::denorm_min();
    case 4: return std::numeric_limits<Sample>::max();
    case 5: return -std::numeric_limits<Sample>::max();
    case 6: return Sample(1);
    default: return Sample(-0.0);
  }
}

template <typename Sample>
void processOnce(FuzzedEffect& fx, FuzzInput& in) {
  const std::uint8_t b = in.u8();
  int32_t frames = b < 0xFF ? b * 4 : in.i32();
  const std::uint8_t flags = in.u8();
  // Buffers as long as the call says; a call beyond that length would be
  // the host's own overrun, so longer ones are not made.
  if (frames > (1 << 16)) frames = 1 << 16;
  const std::size_t length = frames > 0 ? static_cast<std::size_t>(frames) : 1;
  std::vector<Sample> in0(length), in1(length), out0(length), out1(length);
  for (std::size_t i = 0; i < length; ++i) {
    in0[i] = static_cast<Sample>(std::sin(0.01 * static_cast<double>(i) * (1 + (flags >> 4))));
    in1[i] = static_cast<Sample>((i / 16) % 2 ? 1.0 : -1.0);
  }
  for (int k = in.u8() % 8; k > 0; --k) {
    const std::size_t at = in.u16() % length;
    (k % 2 ? in0 : in1)[at] = hostile<Sample>(in.u8());
  }
  Sample* inputs[] = {in0.data(), in1.data()};
  Sample* outputs[] = {out0.data(), out1.data()};
  Sample** ins = inputs;
  Sample** outs = flags & 1 ? inputs : outputs;  // in place
  switch ((flags >> 1) & 7) {  // what a broken host leaves out
    case 1: ins = nullptr; break;
    case 2: outs = nullptr; break;
    case 3: inputs[1] = nullptr; break;
    case 4: outputs[0] = nullptr; break;
    default: break;
  }
  AEffect* e = fx.record();
  if constexpr (sizeof(Sample) == sizeof(float))
    e->processReplacing(e, ins, outs, frames);
  else
    e->processDoubleReplacing(e, ins, outs, frames);
}

void parameterOnce(FuzzedEffect& fx, FuzzInput& in) {
  const std::uint8_t b = in.u8();
  const int32_t index = b < 0xF0 ? static_cast<int32_t>(b % 5) - 1 : in.i32();
  AEffect* e = fx.record();
  e->setParameter(e, index, floatFrom(in));
  (void)e->getParameter(e, indexFrom(in));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  FuzzedEffect fx;
  while (!in.empty() && !fx.closed()) {
    switch (in.u8() % 8) {
      case 5: processOnce<float>(fx, in); break;
      case 6: processOnce<double>(fx, in); break;
      case 7: parameterOnce(fx, in); break;
      default: dispatchOnce(fx, in); break;
    }
  }
  return 0;
}
