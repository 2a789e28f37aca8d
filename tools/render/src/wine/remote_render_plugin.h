// A plug-in loaded in another process, the render host, which answers over
// a stream: each call is a request, sent and answered before it returns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/render_plugin.h"
#include "wine/render_protocol.h"

namespace render {

// The far end of the stream.
class RemoteHost {
 public:
  virtual ~RemoteHost() = default;
  virtual protocol::ByteStream& stream() = 0;
  // Why the stream failed (the host's end, as its process tells it); called
  // once it has.
  virtual std::string whyEnded() = 0;
};

class RemoteRenderPlugin final : public RenderPlugin {
 public:
  // Asks the host what its plug-in is. Null, with the host's reason, if it
  // has none or answers wrongly.
  static std::unique_ptr<RemoteRenderPlugin> connect(std::unique_ptr<RemoteHost> host, std::string& error);

  int inputs() const override { return inputs_; }
  int outputs() const override { return outputs_; }
  std::string cannotProcess(Precision precision) override {
    return precision == Precision::Double ? cannotDouble_ : cannotSingle_;
  }
  std::vector<ParamName> parameters() override { return parameters_; }
  // Empty, with failure() telling why, if the host answers wrongly.
  std::vector<ParamListing> listParameters() override;

  bool start(double sampleRate, int blockSize, Precision precision, std::string& error) override;
  void setParameter(int number, float value) override;
  bool process(float** inputs, float** outputs, int frames) override { return processBlock(inputs, outputs, frames); }
  bool process(double** inputs, double** outputs, int frames) override { return processBlock(inputs, outputs, frames); }
  std::string failure() const override { return failure_; }

 private:
  explicit RemoteRenderPlugin(std::unique_ptr<RemoteHost> host) : host_(std::move(host)) {}

  // Sends request_ and receives answer_, which may hold limit bytes if done
  // and a reason otherwise. False, with failure_ set, unless the host
  // answered kDone or kRefused; a refusal's reason is then in failure_.
  bool exchange(const char* call, size_t limit);
  bool describe();
  template <typename Sample>
  bool processBlock(Sample** inputs, Sample** outputs, int frames);

  std::unique_ptr<RemoteHost> host_;
  protocol::Message request_, answer_;
  int inputs_ = 0, outputs_ = 0;
  std::string cannotSingle_, cannotDouble_;
  std::vector<ParamName> parameters_;
  int blockFrames_ = 0;  // 0 until started
  Precision precision_ = Precision::Single;
  bool broken_ = false;  // the stream is out of step or gone: no more requests
  std::string failure_;
};

}  // namespace render
