/*
 * Cuts a processing block into stretches of constant parameter values, read from the host's
 * queues. The constructor binds a cursor to each known parameter's queue and takes the points at
 * offset 0; next then hands out the stretches in order. Cursors only move forward, so a timeline
 * serves one pass.
 */
#include "ParameterTimeline.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Compares bits, so 0 and -0 count as a change.
bool sameBits(const float (&a)[kaltro::kNumParams], const float (&b)[kaltro::kNumParams]) {
  return std::memcmp(a, b, sizeof a) == 0;
}

// A NaN would pass both tests, so peek drops it before calling.
float pinnedValue(double value) {
  if (value < 0.0) return 0.0f;
  if (value > 1.0) return 1.0f;
  return static_cast<float>(value);
}

}  // namespace

ParameterTimeline::ParameterTimeline(v3_param_changes** changes, int32_t frames,
                                     const float (&before)[kaltro::kNumParams])
    : frames(frames), lastFrame(frames > 0 ? frames - 1 : 0) {
  std::memcpy(current, before, sizeof current);
  // The host's vtables begin with funknown's entries, which travesty's
  // plain structs leave out.
  auto** host = reinterpret_cast<v3_param_changes_cpp**>(changes);
  const int32_t queues = host && *host ? (*host)->changes.get_param_count(host) : 0;
  for (int32_t i = 0; i < queues; ++i) {
    auto** queue = reinterpret_cast<v3_param_value_queue_cpp**>((*host)->changes.get_param_data(host, i));
    if (!queue || !*queue) continue;
    const v3_param_id id = (*queue)->queue.get_param_id(queue);
    if (id >= static_cast<v3_param_id>(kaltro::kNumParams) || cursors[id].queue) continue;
    const int32_t points = (*queue)->queue.get_point_count(queue);
    cursors[id].queue = queue;
    cursors[id].count = points > 0 ? points : 0;
  }
  // Left for next, a change at offset 0 would cut an empty stretch from 0 to 0. In a block of no
  // frames lastFrame is 0.
  for (int p = 0; p < kaltro::kNumParams; ++p)
    if (cursors[p].groupOffset(lastFrame) == 0) current[p] = cursors[p].takeGroup(lastFrame);
}

bool ParameterTimeline::next(Stretch& stretch) {
  if (done) return false;
  stretch.begin = begin;
  std::memcpy(stretch.values, current, sizeof current);
  float pending[kaltro::kNumParams];
  std::memcpy(pending, current, sizeof pending);
  int32_t end = frames > 0 ? frames : 0;
  // Offsets that leave all values as they were cut nothing: in 64 frames at 0.5, points of 0.5 at
  // 10 and 0.8 at 20 give stretches 0 to 20 and 20 to 64.
  for (;;) {
    int32_t at = INT32_MAX;
    for (Cursor& c : cursors) {
      const int32_t o = c.groupOffset(lastFrame);
      if (o < at) at = o;
    }
    if (at == INT32_MAX) break;
    for (int p = 0; p < kaltro::kNumParams; ++p)
      if (cursors[p].groupOffset(lastFrame) == at) pending[p] = cursors[p].takeGroup(lastFrame);
    if (!sameBits(pending, current)) {
      end = at;
      break;
    }
  }
  stretch.end = end;
  std::memcpy(current, pending, sizeof current);
  begin = end;
  // A block of no frames still gives one stretch, 0 to 0.
  done = end >= frames;
  return true;
}

void ParameterTimeline::skipToEnd() {
  Stretch ignored;
  while (next(ignored)) {
  }
}

void ParameterTimeline::Cursor::peek(int32_t lastFrame) {
  while (!peeked && nextPoint < count) {
    int32_t offset = 0;
    double value = 0.0;
    if ((*queue)->queue.get_point(queue, nextPoint++, &offset, &value) != V3_OK || std::isnan(value)) continue;
    if (offset > lastFrame) offset = lastFrame;
    // Offsets never fall: 30 followed by 10 is read as 30 twice, which makes one group.
    if (offset < lastOffset) offset = lastOffset;
    lastOffset = offset;
    peekOffset = offset;
    peekValue = pinnedValue(value);
    peeked = true;
  }
}

int32_t ParameterTimeline::Cursor::groupOffset(int32_t lastFrame) {
  peek(lastFrame);
  return peeked ? peekOffset : INT32_MAX;
}

// Uses up the points that share the next offset and returns the last one's value. Call it only
// when groupOffset has given an offset, as peekValue is otherwise not a fresh point.
float ParameterTimeline::Cursor::takeGroup(int32_t lastFrame) {
  peek(lastFrame);
  const int32_t offset = peekOffset;
  float value;
  do {
    value = peekValue;
    peeked = false;
    peek(lastFrame);
  } while (peeked && peekOffset == offset);
  return value;
}
