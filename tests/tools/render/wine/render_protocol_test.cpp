// The protocol between kaltro-render and the render host, without wine: the
// host's server against a plug-in of its own here, fed malformed requests,
// and the remote plug-in against a server on a thread, and against answers
// that are garbage.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "wine/descriptor_stream.h"
#include "wine/remote_render_plugin.h"
#include "wine/render_host_server.h"

namespace {

using namespace render;
using namespace render::protocol;

// Output c is input c times (1 + parameter 7, "Gain"), so that a block's
// answer shows the samples and the parameter the host got.
class GainPlugin final : public RenderPlugin {
 public:
  int inputs() const override { return ins; }
  int outputs() const override { return 2; }
  std::string cannotProcess(Precision precision) override {
    return precision == Precision::Double ? "" : "no 32-bit process call";
  }
  std::vector<ParamName> parameters() override { return {{7, "Gain"}}; }
  std::vector<ParamListing> listParameters() override { return {{{7, "Gain"}, 0.25f, {"0 dB", "3.5 dB", "6 dB"}}}; }
  bool start(double, int blockSize, Precision, std::string&) override {
    started = blockSize;
    return true;
  }
  void setParameter(int, float value) override { gain = value; }
  bool process(float**, float**, int) override { return false; }
  bool process(double** inputs, double** outputs, int frames) override {
    ++blocks;
    if (refuse) return false;
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * (1.0 + gain);
    }
    return true;
  }

  std::string failure() const override { return why; }

  int ins = 2;
  bool refuse = false;
  std::string why;
  int started = 0;
  int blocks = 0;
  float gain = 0;
};

// Reads what it was given, and keeps what is written to it.
class MemoryStream final : public ByteStream {
 public:
  explicit MemoryStream(std::string in) : in_(std::move(in)) {}
  size_t read(void* bytes, size_t count) override {
    count = std::min(count, in_.size() - at_);
    std::memcpy(bytes, in_.data() + at_, count);
    at_ += count;
    return count;
  }
  bool write(const void* bytes, size_t count) override {
    written.append(static_cast<const char*>(bytes), count);
    return true;
  }
  std::string written;

 private:
  std::string in_;
  size_t at_ = 0;
};

template <typename T>
std::string bytesOf(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A message as sent, with any count, so that it can lie.
std::string message(uint32_t what, const std::string& payload, uint32_t count) {
  return bytesOf(what) + bytesOf(count) + payload;
}
std::string message(uint32_t what, const std::string& payload = "") {
  return message(what, payload, static_cast<uint32_t>(payload.size()));
}
std::string startRequest(int32_t block) {
  return message(kStart, bytesOf(44100.0) + bytesOf(block) + bytesOf(kPrecisionDouble));
}
std::string processRequest(uint32_t frames, uint32_t channels) {
  return message(kProcess, bytesOf(frames) + std::string(size_t{channels} * frames * sizeof(double), '\0'));
}

// The status of the last answer in what the server wrote.
uint32_t lastStatus(const std::string& written, size_t answers) {
  size_t at = 0;
  uint32_t status = 0xFFFFFFFF;
  for (size_t i = 0; i < answers && at + kHeaderBytes <= written.size(); ++i) {
    uint32_t count = 0;
    std::memcpy(&status, written.data() + at, 4);
    std::memcpy(&count, written.data() + at + 4, 4);
    at += kHeaderBytes + count;
  }
  return status;
}

TEST(RenderHostServer, RefusesMalformedRequestsWithoutFollowingThem) {
  struct Case {
    const char* what;
    std::string requests;
    size_t answersBefore;  // to well-formed requests ahead of the bad one
    const char* reason;
  };
  // After the bad request, one that would be served: a block.
  const std::string then = startRequest(8) + processRequest(8, 2);
  const Case cases[] = {
      {"a header cut short", std::string(5, '\0'), 0, "ends inside a message"},
      {"a payload cut short", message(kStart, "12345", kStartBytes), 0, "ends inside a message"},
      {"an oversized count", message(kSetParameter, "", 0x7FFFFFFF) + then, 0, "more than it may hold"},
      {"a block before start", processRequest(8, 2) + then, 0, "more than it may hold now (0)"},
      {"a block over the started size", startRequest(8) + processRequest(9, 2) + then, 1, "more than it may hold"},
      {"a block whose frames lie",
       startRequest(8) + message(kProcess, bytesOf(uint32_t{9}) + std::string(2 * 8 * sizeof(double), '\0')) + then, 1,
       "a block of 9 frames"},
      {"an empty block", startRequest(8) + processRequest(0, 2) + then, 1, "a block of 0 frames"},
      {"a block size out of range", startRequest(0) + then, 0, "blocks of 0"},
      {"an unknown request", message(99) + then, 0, "unknown request 99"},
      {"a parameter it lacks", message(kSetParameter, bytesOf(int32_t{8}) + bytesOf(0.5f)) + then, 0, "parameter 8"},
      {"a value that is NaN", message(kSetParameter, bytesOf(int32_t{7}) + bytesOf(std::nanf(""))) + then, 0,
       "outside 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GainPlugin plugin;
    RenderHostServer server(plugin);
    MemoryStream stream(message(kDescribe) + c.requests);
    std::string error;
    EXPECT_FALSE(server.serve(stream, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(plugin.blocks, 0) << "a request after the bad one was served";
    EXPECT_EQ(lastStatus(stream.written, 2 + c.answersBefore), kBroken);
  }

  // Without inputs a block's size does not count its frames; they are held
  // to the started block size all the same.
  GainPlugin plugin;
  plugin.ins = 0;
  RenderHostServer server(plugin);
  MemoryStream stream(message(kDescribe) + startRequest(8) + message(kProcess, bytesOf(uint32_t{1000000})));
  std::string error;
  EXPECT_FALSE(server.serve(stream, error));
  EXPECT_NE(error.find("a block of 1000000 frames"), std::string::npos) << error;
  EXPECT_EQ(plugin.blocks, 0);
}

TEST(RenderHostServer, EndsCleanlyBetweenRequests) {
  GainPlugin plugin;
  RenderHostServer server(plugin);
  MemoryStream stream(message(kDescribe) + startRequest(8) + processRequest(8, 2) + message(kList));
  std::string error;
  EXPECT_TRUE(server.serve(stream, error)) << error;
  EXPECT_EQ(plugin.blocks, 1);
  EXPECT_EQ(lastStatus(stream.written, 4), kDone);
}

// The server on a thread of its own, over a pair of pipes.
class PipeHost final : public RemoteHost {
 public:
  explicit PipeHost(RenderPlugin& plugin) {
    int requests[2], answers[2];
    EXPECT_EQ(pipe(requests), 0);
    EXPECT_EQ(pipe(answers), 0);
    toServer_ = requests[1];
    fromServer_ = answers[0];
    stream_ = std::make_unique<DescriptorStream>(fromServer_, toServer_);
    server_ = std::thread([&plugin, in = requests[0], out = answers[1]] {
      RenderHostServer server(plugin);
      DescriptorStream stream(in, out);
      std::string error;
      server.serve(stream, error);
      close(in);
      close(out);
    });
  }
  ~PipeHost() override {
    close(toServer_);
    server_.join();
    close(fromServer_);
  }
  ByteStream& stream() override { return *stream_; }
  std::string whyEnded() override { return "the server thread ended"; }

 private:
  int toServer_ = -1, fromServer_ = -1;
  std::unique_ptr<DescriptorStream> stream_;
  std::thread server_;
};

TEST(RemoteRenderPlugin, GivesWhatThePluginInTheHostGives) {
  GainPlugin plugin;
  std::string error;
  auto remote = RemoteRenderPlugin::connect(std::make_unique<PipeHost>(plugin), error);
  ASSERT_TRUE(remote) << error;
  EXPECT_EQ(remote->inputs(), 2);
  EXPECT_EQ(remote->outputs(), 2);
  EXPECT_EQ(remote->cannotProcess(Precision::Single), "no 32-bit process call");
  EXPECT_EQ(remote->cannotProcess(Precision::Double), "");
  ASSERT_EQ(remote->parameters().size(), 1u);
  EXPECT_EQ(remote->parameters()[0].number, 7);
  EXPECT_EQ(remote->parameters()[0].name, "Gain");

  const std::vector<ParamListing> listed = remote->listParameters();
  ASSERT_EQ(listed.size(), 1u) << remote->failure();
  EXPECT_EQ(listed[0].name.number, 7);
  EXPECT_EQ(listed[0].name.name, "Gain");
  EXPECT_EQ(listed[0].defaultValue, 0.25f);
  EXPECT_EQ(listed[0].texts, (std::array<std::string, 3>{"0 dB", "3.5 dB", "6 dB"}));

  ASSERT_TRUE(remote->start(48000, 64, Precision::Double, error)) << error;
  EXPECT_EQ(plugin.started, 64);
  std::vector<double> left(64), right(64), outLeft(64), outRight(64);
  for (int i = 0; i < 64; ++i) left[i] = std::sin(i * 0.1), right[i] = -0.5 + i / 64.0;
  double* in[] = {left.data(), right.data()};
  double* out[] = {outLeft.data(), outRight.data()};
  remote->setParameter(7, 0.25f);
  for (int frames : {64, 1, 37}) {
    ASSERT_TRUE(remote->process(in, out, frames)) << remote->failure();
    for (int i = 0; i < frames; ++i) {
      ASSERT_EQ(outLeft[i], left[i] * 1.25);
      ASSERT_EQ(outRight[i], right[i] * 1.25);
    }
  }
  // Not sent: a block over the started size, or of the other precision.
  float* floats[] = {nullptr, nullptr};
  EXPECT_FALSE(remote->process(in, out, 65));
  EXPECT_FALSE(remote->process(floats, floats, 8));
  EXPECT_EQ(plugin.blocks, 3);
  // Blocks refused here leave the plug-in usable.
  EXPECT_TRUE(remote->process(in, out, 8));
  // A block the plug-in refuses gives its reason, or none, and the next
  // block is answered in step.
  plugin.refuse = true;
  for (const std::string why : {"out of tune", ""}) {
    plugin.why = why;
    EXPECT_FALSE(remote->process(in, out, 8));
    EXPECT_EQ(remote->failure(), why);
  }
  plugin.refuse = false;
  EXPECT_TRUE(remote->process(in, out, 8)) << remote->failure();
  EXPECT_EQ(plugin.blocks, 7);
}

TEST(DescriptorStream, AWriteToAReaderThatHasGoneFailsWithoutSigpipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  DescriptorStream stream(-1, ends[1]);
  EXPECT_FALSE(stream.write("x", 1));  // SIGPIPE's default would end the test here
  close(ends[1]);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "SIGPIPE is left for a later unblock";
}

// A host that answers with the bytes given, whatever is asked.
class CannedHost final : public RemoteHost {
 public:
  explicit CannedHost(std::string answers) : stream_(std::move(answers)) {}
  ByteStream& stream() override { return stream_; }
  std::string whyEnded() override { return "it ended with exit status 9"; }

 private:
  MemoryStream stream_;
};

// Two inputs, two outputs, both precisions, no parameters; then more.
std::string description(const std::string& more = "") {
  const std::string none = bytesOf(uint32_t{0});
  return message(kDone, bytesOf(int32_t{2}) + bytesOf(int32_t{2}) + none + none + none + more);
}

TEST(RemoteRenderPlugin, RefusesAnswersThatAreGarbage) {
  const std::string block = message(kDone, bytesOf(uint32_t{8}) + std::string(2 * 8 * sizeof(float), '\0'));
  struct Case {
    const char* what;
    std::string answers;  // after a description and a start
    const char* reason;
  };
  const Case cases[] = {
      {"none", "", "did not answer process: it ended with exit status 9"},
      {"a header cut short", "abc", "did not answer process"},
      {"a block cut short", block.substr(0, block.size() - 1), "did not answer process"},
      {"an oversized count", message(kDone, "", 0x7FFFFFF0), "with garbage"},
      {"an unknown status", message(7, ""), "with garbage"},
      {"a block of other frames", message(kDone, bytesOf(uint32_t{7}) + std::string(2 * 8 * sizeof(float), '\0')),
       "answered a block of 8 frames"},
      {"a reason cut short", message(kBroken, bytesOf(uint32_t{50}) + "short"), "a garbled reason"},
      {"a malformed-request answer", message(kBroken, bytesOf(uint32_t{3}) + "bad"), "as malformed: bad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto remote =
        RemoteRenderPlugin::connect(std::make_unique<CannedHost>(description() + message(kDone) + c.answers), error);
    ASSERT_TRUE(remote) << error;
    ASSERT_TRUE(remote->start(44100, 8, Precision::Single, error)) << error;
    std::vector<float> samples(8);
    float* channels[] = {samples.data(), samples.data()};
    EXPECT_FALSE(remote->process(channels, channels, 8));
    EXPECT_NE(remote->failure().find(c.reason), std::string::npos) << remote->failure();
    // Out of step from then on: nothing more is asked.
    EXPECT_FALSE(remote->process(channels, channels, 8));
  }

  // A listing of other parameters than those described, or cut short.
  for (const std::string& listing : {message(kDone, bytesOf(uint32_t{1}) + bytesOf(int32_t{0}) + bytesOf(0.5f)),
                                     message(kDone, "")}) {
    std::string error;
    auto remote = RemoteRenderPlugin::connect(std::make_unique<CannedHost>(description() + listing), error);
    ASSERT_TRUE(remote) << error;
    EXPECT_TRUE(remote->listParameters().empty());
    EXPECT_NE(remote->failure().find("listed its plug-in's parameters with garbage"), std::string::npos)
        << remote->failure();
  }

  std::string error;
  const std::string tooManyChannels =
      message(kDone, bytesOf(int32_t{65}) + bytesOf(int32_t{2}) + std::string(12, '\0'));
  for (const std::string& garbage : {tooManyChannels, description("x"), message(kDone, "", 3) + "abc"}) {
    EXPECT_FALSE(RemoteRenderPlugin::connect(std::make_unique<CannedHost>(garbage), error));
    EXPECT_NE(error.find("described its plug-in with garbage"), std::string::npos) << error;
  }
}

}  // namespace
