// The counting definitions. They pass every call to glibc's own entries
// (__libc_malloc and the rest, and the next pthread_mutex_lock), so that
// counting never allocates or locks itself. The test program exports them
// (it links with -rdynamic), which puts them first in the lookup every
// loaded module's calls go through.
#include "realtime_guard.h"

#include <dlfcn.h>
#include <errno.h>
#include <malloc.h>
#include <pthread.h>
#include <stdlib.h>

#include <atomic>
#include <cstddef>
#include <new>

extern "C" {
// These names are not replaced below, so calling them reaches the real allocator instead of coming
// back into the counting functions.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace kaltro_realtime {
namespace {

// Plain thread-locals in the program itself: reaching them never calls out.
__attribute__((tls_model("initial-exec"))) thread_local bool watching = false;
// Keeps its numbers after a watch closes; the next watch on the thread clears them.
__attribute__((tls_model("initial-exec"))) thread_local Calls counted;

// The pointer to member picks the counter, so each replacement names its own kind and the watching
// test stays in one place.
inline void count(long Calls::*which) {
  if (watching) ++(counted.*which);
}

// Shared body of the operator new forms; alignment 0 means ordinary malloc alignment. It goes
// straight to glibc's entries, so one new adds to news and not to allocations as well.
void* newBlock(std::size_t size, std::size_t alignment) {
  // operator new must not return null for a size of zero, and a null from the allocator is read as
  // failure below.
  if (size == 0) size = 1;
  for (;;) {
    void* p = alignment ? __libc_memalign(alignment, size) : __libc_malloc(size);
    if (p) return p;
    // Fetched again on each pass, because a handler may free memory for the next try, install
    // another handler, remove itself or throw.
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// The nothrow forms still run the new handler; whatever it or the failure throws ends here as
// null.
void* newBlockOrNull(std::size_t size, std::size_t alignment) noexcept {
  try {
    return newBlock(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

// Counts calls, not blocks, so a null block counts too. The block goes to glibc directly, which
// keeps a delete from also adding to frees.
void deleteBlock(void* block) noexcept {
  count(&Calls::deletes);
  __libc_free(block);
}

using MutexLock = int (*)(pthread_mutex_t*);
// Starts as a constant, so locks taken before this program's dynamic initialisers run still find a
// valid null and do the lookup.
std::atomic<MutexLock> realMutexLock{nullptr};

}  // namespace

// Clears the counts first and starts counting last.
Watch::Watch() {
  counted = Calls{};
  watching = true;
}

Watch::~Watch() { watching = false; }

// Reads the calling thread's counters, so it has to be called on the thread that opened the watch.
Calls Watch::calls() const { return counted; }

std::string Calls::describe() const {
  return std::to_string(allocations) + " allocations, " + std::to_string(frees) + " frees, " +
         std::to_string(news) + " news, " + std::to_string(deletes) + " deletes, " + std::to_string(mutexLocks) +
         " mutex locks";
}

}  // namespace kaltro_realtime

using kaltro_realtime::Calls;
using kaltro_realtime::count;
using kaltro_realtime::MutexLock;

extern "C" {

void* malloc(size_t size) noexcept {
  count(&Calls::allocations);
  return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) noexcept {
  count(&Calls::allocations);
  return __libc_calloc(n, size);
}

// Adds one to allocations whether the block grows, shrinks or moves; frees stays as it is.
void* realloc(void* block, size_t size) noexcept {
  count(&Calls::allocations);
  return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) noexcept {
  count(&Calls::allocations);
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
  count(&Calls::allocations);
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) noexcept {
  count(&Calls::allocations);
  // The first test wants a multiple of the pointer size, the second a power of two: 24 passes the
  // first with 8-byte pointers, but 24 & 23 is 16, so it is refused.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = __libc_memalign(alignment, size);
  // The error is the return value, and the caller's pointer is left unwritten.
  if (!p) return ENOMEM;
  *block = p;
  return 0;
}

void free(void* block) noexcept {
  count(&Calls::frees);
  __libc_free(block);
}

int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
  count(&Calls::mutexLocks);
  // The acquire pairs with the release below. Threads that both find null each do the lookup and
  // store the same address.
  MutexLock real = kaltro_realtime::realMutexLock.load(std::memory_order_acquire);
  if (!real) {
    // RTLD_NEXT searches after this program; an ordinary lookup would find this very function and
    // recurse without end.
    real = reinterpret_cast<MutexLock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    kaltro_realtime::realMutexLock.store(real, std::memory_order_release);
  }
  return real(mutex);
}

}  // extern "C"

using kaltro_realtime::newBlock;
using kaltro_realtime::newBlockOrNull;
using kaltro_realtime::deleteBlock;

// Counted once here, however often newBlock retries.
void* operator new(std::size_t size) {
  count(&Calls::news);
  return newBlock(size, 0);
}
void* operator new[](std::size_t size) {
  count(&Calls::news);
  return newBlock(size, 0);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  count(&Calls::news);
  return newBlockOrNull(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  count(&Calls::news);
  return newBlockOrNull(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  count(&Calls::news);
  return newBlock(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  count(&Calls::news);
  return newBlock(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  count(&Calls::news);
  return newBlockOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  count(&Calls::news);
  return newBlockOrNull(size, static_cast<std::size_t>(alignment));
}

// The size and alignment that some forms receive are ignored, since glibc's free takes blocks from
// malloc and memalign alike.
void operator delete(void* block) noexcept { deleteBlock(block); }
void operator delete[](void* block) noexcept { deleteBlock(block); }
void operator delete(void* block, std::size_t) noexcept { deleteBlock(block); }
void operator delete[](void* block, std::size_t) noexcept { deleteBlock(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { deleteBlock(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { deleteBlock(block); }
void operator delete(void* block, std::align_val_t) noexcept { deleteBlock(block); }
void operator delete[](void* block, std::align_val_t) noexcept { deleteBlock(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { deleteBlock(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { deleteBlock(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { deleteBlock(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { deleteBlock(block); }
