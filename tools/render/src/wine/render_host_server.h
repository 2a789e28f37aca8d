// The render host's side of the protocol: kaltro-render's requests answered
// by a plug-in loaded in this process.
#pragma once

#include <string>
#include <vector>

#include "formats/render_plugin.h"
#include "wine/render_protocol.h"

namespace render {

class RenderHostServer {
 public:
  explicit RenderHostServer(RenderPlugin& plugin);

  // Answers requests until the stream ends. True when it ended between
  // messages; false, with the reason, after a malformed request, which is
  // answered kBroken (where the stream still takes it) and never followed.
  bool serve(protocol::ByteStream& stream, std::string& error);

 private:
  // Each false for a malformed request, with the reason in error.
  void describe();
  void list();
  bool start(std::string& error);
  bool setParameter(std::string& error);
  template <typename Sample>
  bool process(std::vector<std::vector<Sample>>& inputs, std::vector<std::vector<Sample>>& outputs,
               std::vector<Sample*>& inputPointers, std::vector<Sample*>& outputPointers, std::string& error);

  // The most payload bytes a request of this kind may hold now.
  size_t requestLimit(uint32_t what) const;

  RenderPlugin& plugin_;
  std::vector<int> numbers_;  // the plug-in's parameter numbers, sorted
  protocol::Message request_, answer_;
  bool started_ = false;
  // As at start: what the block buffers are made for.
  uint32_t blockFrames_ = 0;
  uint32_t inputs_ = 0, outputs_ = 0;
  Precision precision_ = Precision::Single;
  // One buffer per channel, at least two each way, as kaltro-render gives
  // its plug-ins; made at start.
  std::vector<std::vector<float>> floatInputs_, floatOutputs_;
  std::vector<std::vector<double>> doubleInputs_, doubleOutputs_;
  std::vector<float*> floatInputPointers_, floatOutputPointers_;
  std::vector<double*> doubleInputPointers_, doubleOutputPointers_;
};

// Answers the first request with kRefused and reason, for a host whose
// plug-in did not load. False if the stream fails first.
bool refuseFirstRequest(protocol::ByteStream& stream, const std::string& reason);

}  // namespace render
