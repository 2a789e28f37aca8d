// The parameter values in force across one processing block, read from the
// host's queues without allocating: the block falls into stretches in which
// no value changes, each to be processed with the values in force at its
// first frame.
//
// How the queues are read, including what no host should send:
// - a point applies from its offset; of several at one offset, the last;
// - an offset below 0 reads as 0, one past the block's last frame as that
//   frame (0 in an empty block), one below its queue's previous point's as
//   that point's: a queue never goes back in time;
// - a value outside [0, 1] is pinned into it; a NaN value, a point the queue
//   fails to give, a queue for an id other than 0, 1, 2, and a second queue
//   for one id are ignored;
// - a point that leaves every value as it was does not split the block.
#pragma once

#include <travesty/audio_processor.h>

#include <cstdint>

#include "kaltro/params.h"

class ParameterTimeline {
 public:
  struct Stretch {
    int32_t begin;
    int32_t end;  // one past its last frame
    float values[kaltro::kNumParams];
  };

  // [audio thread] before: the values in force when the block begins.
  ParameterTimeline(v3_param_changes** changes, int32_t frames, const float (&before)[kaltro::kNumParams]);

  // The next stretch, in order; false after the last. An empty block has
  // one stretch, of no frames.
  bool next(Stretch& stretch);

  // Goes through the rest of the block, so that valueAfter holds.
  void skipToEnd();
  // Once every stretch has been taken: the value in force after the block,
  // and whether the block had a queue for the parameter.
  float valueAfter(int index) const { return current[index]; }
  bool hasQueue(int index) const { return cursors[index].queue != nullptr; }

 private:
  // One queue's points, as groups of equal offset.
  struct Cursor {
    v3_param_value_queue_cpp** queue = nullptr;
    int32_t count = 0;
    int32_t nextPoint = 0;
    int32_t lastOffset = 0;
    bool peeked = false;
    int32_t peekOffset = 0;
    float peekValue = 0.0f;

    // The offset of the next group, or INT32_MAX when there is none.
    int32_t groupOffset(int32_t lastFrame);
    // The value the next group leaves, taking the group.
    float takeGroup(int32_t lastFrame);

   private:
    void peek(int32_t lastFrame);
  };

  Cursor cursors[kaltro::kNumParams];
  float current[kaltro::kNumParams];
  int32_t frames;
  int32_t lastFrame;
  int32_t begin = 0;
  bool done = false;
};
