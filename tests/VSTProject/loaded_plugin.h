// Effects of the built Kaltro VST 2 binary with known dither seeds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "built_vst_plugin.h"
#include "reference_kaltro.h"

namespace kaltro_test {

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
