// The blocks getChunk lends to the host. Hosts save from more than one
// thread at once (an autosave thread beside the main thread), and each
// caller copies its block after its call has returned, while other threads
// may save in between. So a block is freed only by a later call from the
// thread it was lent to, and not by the next one: it stays valid until that
// thread's next getChunk call has returned. Each saving thread holds at
// most two blocks; all go with the effect. A mutex orders the bookkeeping:
// getChunk never runs on the audio thread.
#pragma once

#include <mutex>
#include <thread>

#include "kaltro/params.h"

class ChunkBlocks {
 public:
  ChunkBlocks() = default;
  ChunkBlocks(const ChunkBlocks&) = delete;
  ChunkBlocks& operator=(const ChunkBlocks&) = delete;
  ~ChunkBlocks();

  // [any thread] A new zero-filled block of one value per parameter, or
  // null when memory runs out.
  float* lend();

 private:
  struct Block {
    float values[kaltro::kNumParams] = {};
    std::thread::id thread;
    Block* next = nullptr;
  };

  std::mutex mutex;
  Block* newest = nullptr;  // newest first
};
