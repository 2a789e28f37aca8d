#include "plugin_guard/foreign_memory.h"

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#else
#include <fcntl.h>
#include <link.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#endif

namespace plugin_guard {

#if defined(_WIN32)

namespace {

constexpr DWORD kExecutable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

bool committedWith(const MEMORY_BASIC_INFORMATION& region, DWORD protections) {
  return region.State == MEM_COMMIT && !(region.Protect & PAGE_GUARD) && (region.Protect & protections);
}

}  // namespace

bool isCode(const void* address) {
  MEMORY_BASIC_INFORMATION region;
  return address && VirtualQuery(address, &region, sizeof region) == sizeof region &&
         committedWith(region, kExecutable);
}

bool copyIfReadable(const void* address, void* copy, std::size_t size) {
  const auto begin = reinterpret_cast<std::uintptr_t>(address);
  if (!address || begin + size < begin) return false;
  // The range may span regions of different protections: each must be readable.
  for (std::uintptr_t at = begin; at < begin + size;) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) != sizeof region ||
        !committedWith(region, kReadable)) {
      return false;
    }
    at = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  }
  std::memcpy(copy, address, size);
  return true;
}

#else

namespace {

struct CodeSearch {
  std::uintptr_t address;
  bool executable;
};

int findSegment(dl_phdr_info* object, std::size_t, void* data) {
  auto& search = *static_cast<CodeSearch*>(data);
  for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
    if (search.address >= start && search.address - start < segment.p_memsz) {
      search.executable = (segment.p_flags & PF_X) != 0;
      return 1;  // found: no other object maps this address
    }
  }
  return 0;
}

}  // namespace

bool isCode(const void* address) {
  // Plug-in code lives in a loaded object's executable segment; an address
  // in no object's segments is no code of a plug-in either.
  CodeSearch search{reinterpret_cast<std::uintptr_t>(address), false};
  return address && dl_iterate_phdr(findSegment, &search) && search.executable;
}

namespace {

// Reads n bytes, all of which the pipe holds.
bool drain(int pipeEnd, char* to, std::size_t n) {
  while (n > 0) {
    const ssize_t got = read(pipeEnd, to, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// The bytes written into a pipe and read back out: the kernel checks the
// source of a write as it copies and answers EFAULT, never a fault, for
// bytes that are not readable. A page at a time, so that a write never
// waits for room in the pipe, which only this thread would make.
bool readThroughPipe(const void* address, void* copy, std::size_t size) {
  constexpr std::size_t kPage = 4096;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  const auto begin = reinterpret_cast<std::uintptr_t>(address);
  auto* to = static_cast<char*>(copy);
  bool readable = true;
  for (std::size_t done = 0; readable && done < size;) {
    const ssize_t written =
        write(ends[1], reinterpret_cast<const void*>(begin + done), std::min(size - done, kPage));
    if (written < 0 && errno == EINTR) continue;
    readable = written > 0 && drain(ends[0], to + done, static_cast<std::size_t>(written));
    if (readable) done += static_cast<std::size_t>(written);
  }
  close(ends[0]);
  close(ends[1]);
  return readable;
}

}  // namespace

bool copyIfReadable(const void* address, void* copy, std::size_t size, ReadMethod method) {
  const auto begin = reinterpret_cast<std::uintptr_t>(address);
  if (!address || begin + size < begin) return false;
  if (method == ReadMethod::Pipe) return readThroughPipe(address, copy, size);
  // The kernel reads for us and answers EFAULT where a plain read would fault.
  iovec local{copy, size};
  iovec remote{const_cast<void*>(address), size};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

bool copyIfReadable(const void* address, void* copy, std::size_t size) {
  // Once the system has said it has no cross-memory attach, or forbids it,
  // the pipe serves every later call.
  static std::atomic<bool> attachMissing{false};
  if (!attachMissing.load(std::memory_order_relaxed)) {
    errno = 0;
    if (copyIfReadable(address, copy, size, ReadMethod::CrossMemoryAttach)) return true;
    if (errno != ENOSYS && errno != EPERM) return false;
    attachMissing.store(true, std::memory_order_relaxed);
  }
  return copyIfReadable(address, copy, size, ReadMethod::Pipe);
}

#endif

}  // namespace plugin_guard
