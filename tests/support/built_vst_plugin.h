// The built Kaltro VST 2 binary (the compile definition
// KALTRO_VST_PLUGIN_PATH names it), loaded once through our test host as a
// host would load it, and effects created from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "vsthost/hosted_effect.h"

namespace kaltro_test {

inline vsthost::PluginModule& plugin() {
  static std::unique_ptr<vsthost::PluginModule> module = [] {
    std::string error;
    auto m = vsthost::PluginModule::load(KALTRO_VST_PLUGIN_PATH, error);
    if (!m) ADD_FAILURE() << error;
    return m;
  }();
  if (!module) std::abort();
  return *module;
}

inline std::unique_ptr<vsthost::HostedEffect> createEffect() {
  std::string error;
  auto effect = vsthost::HostedEffect::create(plugin(), error);
  EXPECT_TRUE(effect) << error;
  return effect;
}

}  // namespace kaltro_test
