#include "plugin_guard/foreign_memory.h"

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#else
#include <link.h>
#include <sys/uio.h>
#include <unistd.h>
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

bool copyIfReadable(const void* address, void* copy, std::size_t size) {
  // The kernel reads for us and answers EFAULT where a plain read would fault.
  iovec local{copy, size};
  iovec remote{const_cast<void*>(address), size};
  return address && process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

#endif

}  // namespace plugin_guard
