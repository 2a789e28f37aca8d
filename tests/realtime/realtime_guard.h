// Counts the allocator and lock calls one thread makes while a watch is
// open: malloc, calloc, realloc, the aligned allocations, free, every form
// of operator new and delete, and pthread_mutex_lock. Linking
// kaltro_realtime_guard into a test program puts its own definitions of
// these in front of the C and C++ libraries' for the whole process, plug-ins
// loaded into it included; outside a watch they only pass the call on.
#pragma once

#include <string>

namespace kaltro_realtime {

struct Calls {
  long allocations = 0;    // malloc, calloc, realloc, posix_memalign, aligned_alloc, memalign
  long frees = 0;          // free
  long news = 0;           // operator new and new[], every form
  long deletes = 0;        // operator delete and delete[], every form
  long mutexLocks = 0;     // pthread_mutex_lock

  long total() const { return allocations + frees + news + deletes + mutexLocks; }
  std::string describe() const;  // for failure messages; call it outside a watch
};

// Counting on the calling thread from construction until destruction;
// watches do not nest. Other threads are never counted.
class Watch {
 public:
  Watch();
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // What this thread has called since the watch opened.
  Calls calls() const;
};

// The calls f makes on this thread.
template <typename F>
Calls callsDuring(F&& f) {
  Watch watch;
  f();
  return watch.calls();
}

}  // namespace kaltro_realtime
