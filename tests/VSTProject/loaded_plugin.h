// The built Kaltro VST 2 binary, loaded through our test host as a host
// would load it, and effects created from it with known dither seeds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "reference_kaltro.h"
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

// The seeding rule, applied to this process's C library generator, which the
// plug-in shares: natively the same libc, under wine the same msvcrt.
inline std::uint32_t referenceSeed() {
  std::uint32_t s = 1;
  do s = 0u - static_cast<std::uint32_t>(std::rand());
  while (s < 16386u);
  return s;
}

// An effect and a reference whose dither states start alike.
struct SeededPair {
  std::unique_ptr<vsthost::HostedEffect> effect;
  reference::Stereo reference;
};

inline SeededPair createSeeded(unsigned generatorSeed) {
  SeededPair pair;
  std::srand(generatorSeed);
  pair.effect = createEffect();
  std::srand(generatorSeed);
  pair.reference.noise[0] = referenceSeed();
  pair.reference.noise[1] = referenceSeed();
  return pair;
}

}  // namespace kaltro_test
