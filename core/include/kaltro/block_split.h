// The parameter values in force across one processing block, without
// allocating: the block falls into stretches, each processed in one call
// whose glide runs from the previous call's values to the stretch's. Each
// plug-in form hands over its host's changes as one source of points per
// parameter. At each frame a parameter's value in force is that of its last
// point at or before the frame (before the first, its value before the
// block), and the form says what its host means by a point:
// - PointValue::AppliesFrom (CLAP events): the value from the point's frame
//   on. The block is cut before each frame where a value in force changes;
//   each stretch has the values in force at its first frame.
// - PointValue::ReachedAt (VST 3 points): the value the host wants reached
//   at the point's frame. The block is cut after each frame other than the
//   first where a value in force changes; each stretch has the values in
//   force at its last frame, so that its glide arrives at a point's value
//   at the point's frame. Points at frame 0 alone thus give the one call
//   AppliesFrom gives, and a host's pair of points at 0 and one past the
//   last frame gives one call that glides to the second.
// Either way the values after the block are the last points'.
//
// How the points are read, including what no host should send:
// - of several points at one offset, the last counts;
// - an offset below 0 reads as 0, one beyond the block's last frame as that
//   frame (0 in an empty block), one below its parameter's previous point's
//   as that point's: a parameter never goes back in time;
// - a NaN value is ignored; any other is pinned into [0, 1] (kaltro/unit_pin.h);
// - a point that leaves every value as it was does not split the block;
// - an empty block has one stretch, of no frames, with the values after it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "kaltro/params.h"
#include "kaltro/unit_pin.h"

namespace kaltro {

// What a form's host means by a point's value, as read above.
enum class PointValue { AppliesFrom, ReachedAt };

// Points: bool next(std::int32_t& offset, double& value), the parameter's
// next point in the host's order, false when there is none left.
template <typename Points, PointValue meaning>
class BlockSplit {
 public:
  struct Stretch {
    std::int32_t begin;
    std::int32_t end;  // one past its last frame
    float values[kNumParams];
  };

  // [audio thread] before: the values in force when the block begins. The
  // sources are read as the stretches are taken, and must live as long.
  BlockSplit(Points (&points)[kNumParams], std::int32_t frames, const float (&before)[kNumParams])
      : frames(frames), lastFrame(frames > 0 ? frames - 1 : 0) {
    std::memcpy(current, before, sizeof current);
    for (int p = 0; p < kNumParams; ++p) {
      cursors[p].points = &points[p];
      if (cursors[p].groupOffset(lastFrame) == 0) current[p] = cursors[p].takeGroup(lastFrame);
    }
  }

  // The next stretch, in order; false after the last.
  bool next(Stretch& stretch) {
    if (done) return false;
    stretch.begin = begin;
    float pending[kNumParams];
    std::memcpy(pending, current, sizeof pending);
    std::int32_t end = frames > 0 ? frames : 0;
    for (;;) {
      std::int32_t at = INT32_MAX;
      for (Cursor& c : cursors) {
        const std::int32_t o = c.groupOffset(lastFrame);
        if (o < at) at = o;
      }
      if (at == INT32_MAX) break;
      for (int p = 0; p < kNumParams; ++p)
        if (cursors[p].groupOffset(lastFrame) == at) pending[p] = cursors[p].takeGroup(lastFrame);
      if (std::memcmp(pending, current, sizeof pending) != 0) {
        end = meaning == PointValue::AppliesFrom ? at : at + 1;
        break;
      }
    }
    stretch.end = end;
    // The values at the stretch's first frame, or at its last.
    std::memcpy(stretch.values, meaning == PointValue::AppliesFrom ? current : pending, sizeof current);
    std::memcpy(current, pending, sizeof current);
    begin = end;
    done = end >= frames;
    return true;
  }

  // Goes through the rest of the block, so that valueAfter holds.
  void skipToEnd() {
    Stretch ignored;
    while (next(ignored)) {
    }
  }

  // Once every stretch has been taken: the value in force after the block.
  float valueAfter(int index) const { return current[index]; }

 private:
  // One parameter's points, as groups of equal offset.
  struct Cursor {
    Points* points = nullptr;
    std::int32_t lastOffset = 0;
    bool peeked = false;
    std::int32_t peekOffset = 0;
    float peekValue = 0.0f;

    // The offset of the next group, or INT32_MAX when there is none.
    std::int32_t groupOffset(std::int32_t lastFrame) {
      peek(lastFrame);
      return peeked ? peekOffset : INT32_MAX;
    }

    // The value the next group leaves, taking the group.
    float takeGroup(std::int32_t lastFrame) {
      peek(lastFrame);
      const std::int32_t offset = peekOffset;
      float value;
      do {
        value = peekValue;
        peeked = false;
        peek(lastFrame);
      } while (peeked && peekOffset == offset);
      return value;
    }

   private:
    void peek(std::int32_t lastFrame) {
      std::int32_t offset = 0;
      double value = 0.0;
      while (!peeked && points->next(offset, value)) {
        if (std::isnan(value)) continue;
        if (offset > lastFrame) offset = lastFrame;
        if (offset < lastOffset) offset = lastOffset;
        lastOffset = offset;
        peekOffset = offset;
        peekValue = static_cast<float>(pinnedToUnit(value));
        peeked = true;
      }
    }
  };

  Cursor cursors[kNumParams];
  float current[kNumParams];
  std::int32_t frames;
  std::int32_t lastFrame;
  std::int32_t begin = 0;
  bool done = false;
};

}  // namespace kaltro
