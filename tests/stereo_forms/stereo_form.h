// What the shared suite asks of a stereo plug-in form, in the words it asks
// in. Each form's test folder supplies a driver: a class that makes one
// instance through the form's built binary and calls it as the form's host
// does. A driver has
//
//   kName                 the form's name in the tests' names
//   kTakes64              whether it has a 64-bit process call
//   kMidBlock             what its host means by a value within a block
//   kRateRefusal          how it answers a rate no host runs at
//   kMissingBuffers       what it makes of a block missing a buffer
//   kWaysToStartAgain     the host's calls that start it again, by name
//   kHasState, kDescribesParameters, kShowsTexts, kReadsTexts
//                         which of the calls below it has
//
//   Form(rate)            one instance, its noise drawn from rand() as it is
//                         made; the rate, if one is given, as its host gives
//                         it (otherwise the form's own, 44100 Hz)
//   made()                whether the instance was made
//   set(id, value)        a value from the next block on, as its host sets one
//   process(in, out, frames, within)
//                         one block (float or double channels, two each, or
//                         null), with the values set since the last and the
//                         changes within it (at its first frame only, where
//                         kMidBlock is None); whether the form took it
//   setRate(rate)         a rate for an instance made (not where the rate
//                         comes only with the instance): the interface's
//                         answer, none where it has none
//   startAgain(way)       one of kWaysToStartAgain
//   valueTaken(before, set)  the value the form holds after its host sets set
//   saveState(), restoreState(bytes), value(id)
//                         the state and the values a host reads back
//   parameter(index), text(id, value), valueOfText(id, text)
//                         the parameters' names and texts, or none where the
//                         interface refuses
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "kaltro/float_environment.h"

namespace stereo_forms {

// The value a form holds after its host sets set over before, where the
// form pins what its host sets into [0, 1] and passes over a NaN.
inline double pinnedOrKept(double before, double set) {
  if (std::isnan(set)) return before;
  return static_cast<float>(set < 0 ? 0 : set > 1 ? 1 : set);
}

// A value as the float a host holds for a form that takes floats, narrowed
// in the default environment: the thread's may flush a subnormal on the way.
inline float hostFloat(double value) {
  const kaltro::ScopedFloatEnvironment exact(kaltro::Subnormals::Kept);
  volatile double wide = value;  // read, narrowed and written within the scope
  volatile float narrow = static_cast<float>(wide);
  return narrow;
}

// A value a host gives for a parameter (0 Freq, 1 Reso, 2 Output) at a
// frame of a block.
struct Change {
  int id;
  int offset;
  double value;
};

// What a form's host means by a value it gives at a frame within a block.
enum class MidBlock {
  None,               // nothing: values come before a block
  HoldsFromItsFrame,  // the value from that frame on
  ReachedAtItsFrame,  // the value the glide reaches at that frame
};

// How a form answers a rate no host runs at (kaltro_test::kRefusedSampleRates).
enum class RateRefusal {
  Ignored,     // the call has no answer: the rate is ignored
  Refused,     // the call answers no
  NoInstance,  // the rate comes only with an instance, which is not made
};

// What a form makes of a block of frames with no buffers or a channel's
// buffer missing. Either way it writes nothing.
enum class MissingBuffers {
  AnEmptyCall,  // a call of no frames: the glide moves to the values in force
  Refused,      // refused: the values it carried are taken, the glide stays
};

// What a form says of one of its parameters.
struct ParameterDescription {
  std::string name;
  std::optional<double> defaultValue;  // none where the interface tells none
};

}  // namespace stereo_forms
