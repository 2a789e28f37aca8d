// The renderer's blocks through each of our plug-in forms make no
// allocation, free or mutex lock once every parameter has been set and a
// block processed: values set between blocks, as a ramp sets them, then the
// process call, in each precision the form takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/render_plugin.h"
#include "realtime_guard.h"

namespace {

using kaltro_realtime::Calls;
using kaltro_realtime::callsDuring;

constexpr int kBlock = 512;

template <typename Sample>
Calls blocksThrough(render::RenderPlugin& plugin) {
  std::vector<Sample> in[2] = {std::vector<Sample>(kBlock, Sample(0.25)), std::vector<Sample>(kBlock, Sample(-0.5))};
  std::vector<Sample> out[2] = {std::vector<Sample>(kBlock), std::vector<Sample>(kBlock)};
  Sample* inputs[] = {in[0].data(), in[1].data()};
  Sample* outputs[] = {out[0].data(), out[1].data()};
  std::vector<render::ParamName> parameters = plugin.parameters();
  for (const render::ParamName& p : parameters) plugin.setParameter(p.number, 0.5f);
  bool processed = plugin.process(inputs, outputs, kBlock);
  const Calls calls = callsDuring([&] {
    for (int block = 0; block < 40; ++block) {
      for (const render::ParamName& p : parameters) plugin.setParameter(p.number, block / 40.0f);
      processed = plugin.process(inputs, outputs, block % 5 == 4 ? kBlock - 1 : kBlock) && processed;
    }
  });
  EXPECT_TRUE(processed);
  return calls;
}

TEST(RenderPluginsRealtime, BlocksMakeNoAllocationFreeOrLock) {
  struct Form {
    const char* plugin;
    bool takes64;
  };
  for (const Form& form : {Form{KALTRO_VST_PLUGIN_PATH, true}, Form{KALTRO_VST3_BUNDLE, true},
                           Form{KALTRO_CLAP_BINARY, true}, Form{KALTRO_LV2_BUNDLE, false}}) {
    for (render::Precision precision : {render::Precision::Single, render::Precision::Double}) {
      if (precision == render::Precision::Double && !form.takes64) continue;
      SCOPED_TRACE(std::string(form.plugin) + (precision == render::Precision::Double ? ", 64-bit" : ", 32-bit"));
      std::string error;
      auto plugin = render::loadRenderPlugin(form.plugin, 1, error);
      ASSERT_TRUE(plugin) << error;
      ASSERT_TRUE(plugin->start(44100.0, kBlock, precision, error)) << error;
      const Calls calls = precision == render::Precision::Double ? blocksThrough<double>(*plugin)
                                                                  : blocksThrough<float>(*plugin);
      EXPECT_EQ(0, calls.total()) << calls.describe();
    }
  }
}

}  // namespace
