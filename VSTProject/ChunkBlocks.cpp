#include "ChunkBlocks.h"

#include <new>

ChunkBlocks::~ChunkBlocks() {
  while (Block* b = newest) {
    newest = b->next;
    delete b;
  }
}

float* ChunkBlocks::lend() {
  Block* lent = new (std::nothrow) Block;
  if (!lent) return nullptr;
  lent->thread = std::this_thread::get_id();
  std::lock_guard<std::mutex> lock(mutex);
  // This thread's newest block is its previous call's, which it may still
  // be copying from; older ones it has finished with.
  bool keptPrevious = false;
  for (Block** link = &newest; *link;) {
    Block* b = *link;
    if (b->thread == lent->thread && keptPrevious) {
      *link = b->next;
      delete b;
      continue;
    }
    keptPrevious = keptPrevious || b->thread == lent->thread;
    link = &b->next;
  }
  lent->next = newest;
  newest = lent;
  return lent->values;
}
