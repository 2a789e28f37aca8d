// Effects of the built Kaltro VST 2 binary with known dither seeds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "built_vst_plugin.h"
#include "reference_kaltro.h"

namespace kaltro_test {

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
  pair.reference.seedNoise();
  return pair;
}

}  // namespace kaltro_test
