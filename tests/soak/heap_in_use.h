// Bytes of heap this process has in use, as the allocator in force counts
// them: a sanitizer's own allocator, glibc's arenas, or the Windows heaps
// (where both the test and a plug-in's C runtime allocate).
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KALTRO_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KALTRO_SANITIZER_HEAP 1
#endif

#if defined(KALTRO_SANITIZER_HEAP)
#include <cstddef>
// The sanitizers' runtime has it; not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
#include <windows.h>

#include <vector>
#else
#include <malloc.h>
#endif

// Allocators keep freed blocks in small caches that they may count as in
// use; a growth within this slack is no leak, while one block kept per call
// over thousands of calls is far beyond it.
constexpr long long kHeapSlack = 16 * 1024;

inline long long heapInUse() {
#if defined(KALTRO_SANITIZER_HEAP)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(_WIN32)
  std::vector<HANDLE> heaps(64);
  const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  long long total = 0;
  for (DWORD h = 0; h < count && h < heaps.size(); ++h) {
    if (!HeapLock(heaps[h])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[h], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    HeapUnlock(heaps[h]);
  }
  return total;
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}
