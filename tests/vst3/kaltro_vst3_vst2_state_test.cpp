// A project saved with the VST 2 plug-in, opened with the VST 3 plug-in in
// its place: the host hands the VST 2 plug-in's chunk to setState, bare or
// wrapped as a VST 2 bank or program, and the VST 3 plug-in restores what
// the VST 2 plug-in's setChunk restores and then sounds the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "built_vst_plugin.h"
#include "kaltro/params.h"
#include "split_blocks.h"
#include "vst3host/memory_stream.h"
#include "vst3_host.h"

namespace vst3test {
namespace {

using Bytes = std::vector<unsigned char>;

// How a host wraps a VST 2 plug-in's chunk, written out field by field, all
// integers big-endian; each field can be made wrong.
struct Wrapping {
  // The test tables fill these fields by position, so a new field belongs at the end: put earlier,
  // it would shift the values in the cases below.
  bool vstwBlock = false;
  uint32_t vstwSize = 8;
  const char* kind = "FBCh";  // or "FPCh"; null: the bare chunk
  uint32_t formatVersion = 2;
  // Signed and 64 bits wide, so that -1 stays apart from every 32-bit size a case may claim,
  // 0xFFFFFFFF included.
  int64_t containerSize = -1;  // -1: the true size
  int64_t chunkSize = -1;      // -1: the true size
  int32_t cutBy = 0;           // bytes missing at the end
  uint32_t id = 0;             // 0: the VST 2 plug-in's own
};

// Shifts by 24, 16, 8 and 0 put the high byte first: 164 is written as 00 00 00 A4.
void putWord(Bytes& b, uint32_t w) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(w >> shift));
}
// Copies exactly four characters and no terminator, so code must have at least four.
void putCode(Bytes& b, const char* code) { b.insert(b.end(), code, code + 4); }

Bytes wrapped(const Wrapping& w, const Bytes& chunk, const AEffect& vst2) {
  // The bare chunk leaves here, so the other fields, cutBy among them, have no effect on it.
  if (!w.kind) return chunk;
  // Built first because the container's size counts all that follows it. With a 12-byte chunk, a
  // bank of format 1 or 2 comes to 20 + 128 + 4 + 12 = 164 bytes, a bank of format 0 to 36, and a
  // program to 20 + 28 + 4 + 12 = 64.
  Bytes rest;  // after the container's size
  putCode(rest, w.kind);
  putWord(rest, w.formatVersion);
  putWord(rest, w.id ? w.id : static_cast<uint32_t>(vst2.uniqueID));
  putWord(rest, static_cast<uint32_t>(vst2.version));
  // Any kind but "FPCh" gets the bank layout, "FxCk" too; the parameter-list kinds appear only in
  // cases that must be refused.
  const bool bank = std::strcmp(w.kind, "FPCh") != 0;
  putWord(rest, bank ? static_cast<uint32_t>(vst2.numPrograms) : static_cast<uint32_t>(vst2.numParams));
  if (bank && w.formatVersion >= 1) {
    putWord(rest, 0);  // the current program
    rest.insert(rest.end(), 124, 0);
  }
  if (!bank) {
    // The array's unused characters are zero, and sizeof writes all 28 bytes, which is the fixed
    // width of the name field.
    const char name[28] = "Default";
    rest.insert(rest.end(), name, name + sizeof name);
  }
  putWord(rest, w.chunkSize < 0 ? static_cast<uint32_t>(chunk.size()) : static_cast<uint32_t>(w.chunkSize));
  rest.insert(rest.end(), chunk.begin(), chunk.end());

  Bytes out;
  if (w.vstwBlock) {
    putCode(out, "VstW");
    putWord(out, w.vstwSize);
    putWord(out, 1);  // its version
    putWord(out, 0);  // not bypassed
  }
  putCode(out, "CcnK");
  putWord(out, w.containerSize < 0 ? static_cast<uint32_t>(rest.size()) : static_cast<uint32_t>(w.containerSize));
  out.insert(out.end(), rest.begin(), rest.end());
  // Cut last, so the sizes already written still claim the whole. A 172-byte bank cut by 150 keeps
  // 22 bytes and ends inside the version field. cutBy must not exceed the length built.
  out.resize(out.size() - static_cast<size_t>(w.cutBy));
  return out;
}

// Copies the bytes out, so the result does not depend on the plug-in's buffer afterwards. Any size
// but 12 records a failure and gives an empty chunk, which the tests' own size assertion then
// stops on.
Bytes chunkOf(vsthost::HostedEffect& vst2) {
  void* data = nullptr;
  const intptr_t size = vst2.dispatch(effGetChunk, 0, 0, &data);
  EXPECT_EQ(12, size);
  return size == 12 && data ? Bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + 12)
                            : Bytes{};
}

// The VST 2 plug-in's chunk of values no longer in [0, 1], which a restore pins.
Bytes savedByTheVst2Plugin() {
  auto vst2 = kaltro_test::createEffect();
  const float values[3] = {0.3f, 0.85f, 1.7f};
  for (int32_t i = 0; i < 3; ++i) vst2->setParameter(i, values[i]);
  return chunkOf(*vst2);
}

// Each call makes its own stream, so what the processor has read cannot shift where the controller
// starts.
v3_result setState(Processor& p, const Bytes& state) {
  vst3host::MemoryStream stream(state);
  return p.component->comp.set_state(p.component.object, stream.pointer());
}

v3_result setComponentState(Held<v3_edit_controller_cpp>& c, const Bytes& state) {
  vst3host::MemoryStream stream(state);
  return c->ctrl.set_component_state(c.object, stream.pointer());
}

Bytes stateOf(Processor& p) {
  vst3host::MemoryStream stream;
  EXPECT_EQ(V3_OK, p.component->comp.get_state(p.component.object, stream.pointer()));
  return stream.bytes;
}

// The sample type picks both the buffer pointers and the announced sample size; the two must
// agree, because the plug-in chooses which pointers to read by that size. No parameter changes are
// passed, so the values in force are those the state restored. The output is left in b, since
// ASSERT_EQ needs a function that returns void.
template <typename Sample>
void processBlock(Processor& p, reference::StereoSamples<Sample>& b, int32_t frames) {
  v3_audio_bus_buffers in{}, out{};
  in.num_channels = out.num_channels = 2;
  if constexpr (sizeof(Sample) == 4)
    in.channel_buffers_32 = b.inputs, out.channel_buffers_32 = b.outputs;
  else
    in.channel_buffers_64 = b.inputs, out.channel_buffers_64 = b.outputs;
  v3_process_data data{};
  data.symbolic_sample_size = sizeof(Sample) == 4 ? V3_SAMPLE_32 : V3_SAMPLE_64;
  data.nframes = frames;
  data.num_input_buses = data.num_output_buses = 1;
  data.inputs = &in;
  data.outputs = &out;
  ASSERT_EQ(V3_OK, p.audio->proc.process(p.audio.object, &data));
}

// For each wrapping, the VST 2 plug-in takes the bare chunk through effSetChunk while the VST 3
// processor and controller take the wrapped bytes. Saved state, parameter values and rendered
// samples must then be equal.
TEST(KaltroVst3Vst2State, RestoresTheVst2PluginsChunkAsItsSetChunkDoes) {
  const Bytes chunk = savedByTheVst2Plugin();
  ASSERT_EQ(12u, chunk.size());
  const struct {
    const char* what;
    Wrapping wrapping;
  } cases[] = {
      {"the bare chunk, as the VST 3 plug-in saves it", {false, 8, nullptr}},
      {"a bank, format 2", {}},
      {"a bank, format 1", {false, 8, "FBCh", 1}},
      {"a bank, format 0, without the program fields", {false, 8, "FBCh", 0}},
      {"a program", {false, 8, "FPCh", 1}},
      {"a bank behind a VstW block", {true}},
      {"a program behind a VstW block", {true, 8, "FPCh", 1}},
  };
  constexpr int32_t kFrames = 700;
  const std::vector<double> l = reference::testSignal(kFrames, 11), r = reference::testSignal(kFrames, 12);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Seeded again before each creation, so that anything drawn from std::rand while a plug-in is
    // made starts from the same sequence in both.
    std::srand(29);
    auto vst2 = kaltro_test::createEffect();
    std::srand(29);
    auto vst3 = createProcessor();
    auto controller = createController();
    ASSERT_TRUE(vst2 && vst3 && controller);
    // The id, version and counts come from the live VST 2 plug-in, so the wrapping carries what
    // that plug-in reports.
    const Bytes state = wrapped(k.wrapping, chunk, vst2->record());

    vst2->dispatch(effSetChunk, 0, static_cast<intptr_t>(chunk.size()), const_cast<unsigned char*>(chunk.data()));
    ASSERT_EQ(V3_OK, setState(*vst3, state));
    ASSERT_EQ(V3_OK, setComponentState(*controller, state));
    // The processor saves the bare 12-byte chunk whichever wrapping it was given, so one
    // comparison serves every case.
    EXPECT_EQ(chunkOf(*vst2), stateOf(*vst3));
    // Widening a float to double is exact, so plain equality holds without a tolerance.
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(static_cast<double>(vst2->getParameter(i)), (*controller)->ctrl.get_parameter_normalised(controller->object, i));

    // Then the same sound, in both sample sizes.
    v3_process_setup setup{V3_REALTIME, V3_SAMPLE_32, kFrames, 48000.0};
    // The largest block is announced as kFrames, the length of both blocks processed below.
    ASSERT_EQ(V3_OK, vst3->audio->proc.setup_processing(vst3->audio.object, &setup));
    vst2->dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    reference::StereoSamples<float> got32(l, r), want32(l, r);
    reference::StereoSamples<double> got64(l, r), want64(l, r);
    // Both plug-ins get the 32-bit block first and the 64-bit block second. Keep that order the
    // same for both, or whatever they carry from one block to the next would differ.
    processBlock(*vst3, got32, kFrames);
    vst2->process(want32.inputs, want32.outputs, kFrames);
    processBlock(*vst3, got64, kFrames);
    vst2->process(want64.inputs, want64.outputs, kFrames);
    for (int ch = 0; ch < 2; ++ch) {
      // Compares bits, not values: even 0.0 against -0.0 would fail.
      EXPECT_EQ(0, std::memcmp(want32.out[ch].data(), got32.out[ch].data(), kFrames * sizeof(float))) << ch;
      EXPECT_EQ(0, std::memcmp(want64.out[ch].data(), got64.out[ch].data(), kFrames * sizeof(double))) << ch;
    }
  }
}

// Refused, by the processor and the controller alike, and nothing changes.
TEST(KaltroVst3Vst2State, RefusesAnyOtherWrappedState) {
  const Bytes chunk = savedByTheVst2Plugin();
  ASSERT_EQ(12u, chunk.size());
  const Bytes shortChunk(chunk.begin(), chunk.begin() + 8);
  // The valid 12 bytes followed by four zeros, so the length is the only thing wrong with it.
  Bytes longChunk = chunk;
  longChunk.resize(16, 0);
  // The size of 4 is true, as only the kind follows; what is wrong is that the fields after it are
  // absent.
  Bytes bareHeader;
  putCode(bareHeader, "CcnK");
  putWord(bareHeader, 4);
  putCode(bareHeader, "FBCh");
  Bytes wrapperAlone;
  putCode(wrapperAlone, "VstW");
  putWord(wrapperAlone, 8);
  putWord(wrapperAlone, 1);
  putWord(wrapperAlone, 0);
  // Most cases take a layout the test above restores and spoil one thing in it. The 8-byte and
  // 16-byte chunks are wrapped with true sizes, so only the chunk's length can be the reason to
  // refuse, and 163 is one less than the 164 bytes a format 2 bank holds after its size field.
  const struct {
    const char* what;
    Wrapping wrapping;
    const Bytes* chunk;
    const Bytes* whole;  // a state given as it is
  } cases[] = {
      {"another plug-in's id", {false, 8, "FBCh", 2, -1, -1, 0, 0x6B616C75}, &chunk, nullptr},
      {"a program of another plug-in", {true, 8, "FPCh", 1, -1, -1, 0, 0x41424344}, &chunk, nullptr},
      {"a chunk of 8 bytes", {}, &shortChunk, nullptr},
      {"a chunk of 16 bytes", {}, &longChunk, nullptr},
      {"a chunk size beyond what is there", {false, 8, "FBCh", 2, -1, 0x7FFFFFFF}, &chunk, nullptr},
      {"a chunk size of 2^32 - 1", {false, 8, "FPCh", 1, -1, 0xFFFFFFFF}, &chunk, nullptr},
      {"a container size of 2^32 - 16", {false, 8, "FBCh", 2, 0xFFFFFFF0}, &chunk, nullptr},
      {"a container size one short of 164", {false, 8, "FBCh", 2, 163}, &chunk, nullptr},
      {"a header cut off", {false, 8, "FBCh", 2, -1, -1, 150}, &chunk, nullptr},
      {"a chunk cut off", {true, 8, "FPCh", 1, -1, -1, 3}, &chunk, nullptr},
      {"a bank of parameter lists", {false, 8, "FxBk"}, &chunk, nullptr},
      {"a program of parameter lists", {false, 8, "FxCk"}, &chunk, nullptr},
      {"a VstW block of another size", {true, 12}, &chunk, nullptr},
      {"the container's header alone", {}, nullptr, &bareHeader},
      {"a VstW block alone", {}, nullptr, &wrapperAlone},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto vst2 = kaltro_test::createEffect();
    auto vst3 = createProcessor();
    auto controller = createController();
    ASSERT_TRUE(vst2 && vst3 && controller);
    // A case gives either chunk or whole, and chunk is dereferenced only when whole is null.
    const Bytes state = k.whole ? *k.whole : wrapped(k.wrapping, *k.chunk, vst2->record());
    // Taken before the refused call, so a state restored in part would show in the comparison
    // after it.
    const Bytes before = stateOf(*vst3);
    EXPECT_NE(V3_OK, setState(*vst3, state));
    EXPECT_NE(V3_OK, setComponentState(*controller, state));
    EXPECT_EQ(before, stateOf(*vst3));
    // The controller is new in each case, so values still at their defaults mean that the refused
    // state changed nothing.
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(static_cast<double>(kaltro::kParamTable[i].defaultValue),
                (*controller)->ctrl.get_parameter_normalised(controller->object, i));
  }
}

}  // namespace
}  // namespace vst3test
