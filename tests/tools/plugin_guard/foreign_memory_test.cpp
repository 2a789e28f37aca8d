// copyIfReadable by each way the kernel can read for it: cross-memory
// attach, and the pipe that serves where that is missing (under qemu-user).
// Both copy what is readable and refuse, without a fault, what is not.
#include "plugin_guard/foreign_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <numeric>
#include <vector>

namespace plugin_guard {
namespace {

// Two pages, the first readable and the second not.
class Pages {
 public:
  // One mmap gives both pages, so they are adjacent and the first byte without access directly
  // follows the last readable one. The fill covers the first page only and puts i modulo 256 in
  // byte i: byte 257 holds 1.
  Pages() : size_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    void* at = mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::runtime_error("mmap");
    base_ = static_cast<unsigned char*>(at);
    std::iota(base_, base_ + size_, 0);
    mprotect(base_ + size_, size_, PROT_NONE);
  }
  ~Pages() { munmap(base_, 2 * size_); }
  unsigned char* readable() const { return base_; }
  unsigned char* unreadable() const { return base_ + size_; }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  unsigned char* base_;
};

const ReadMethod kMethods[] = {ReadMethod::CrossMemoryAttach, ReadMethod::Pipe};
const char* name(ReadMethod m) { return m == ReadMethod::Pipe ? "pipe" : "cross-memory attach"; }

// Where process_vm_readv is missing (qemu-user), only the pipe is tried.
bool attachWorks() {
  unsigned char byte = 1, copy = 0;
  // A failed copy means the call is missing only when errno is ENOSYS. After another error this
  // returns true, so the tests run the method and fail instead of skipping it.
  return copyIfReadable(&byte, &copy, 1, ReadMethod::CrossMemoryAttach) || errno != ENOSYS;
}

TEST(CopyIfReadable, CopiesReadableMemoryWholeThoughLargerThanAPipeHolds) {
  // 300 KiB is more than the 64 KiB a Linux pipe holds by default, so one filling of such a pipe
  // cannot carry it. Byte i holds (7 + i) modulo 256: byte 249 is 0.
  std::vector<unsigned char> source(300 * 1024);
  std::iota(source.begin(), source.end(), 7);
  const Pages pages;
  for (ReadMethod method : kMethods) {
    if (method == ReadMethod::CrossMemoryAttach && !attachWorks()) continue;
    SCOPED_TRACE(name(method));
    std::vector<unsigned char> copy(source.size());
    EXPECT_TRUE(copyIfReadable(source.data(), copy.data(), copy.size(), method));
    EXPECT_EQ(source, copy);
    std::vector<unsigned char> page(pages.size());
    // The byte after this range has no access, so a method that reads beyond the size asked for
    // fails here.
    EXPECT_TRUE(copyIfReadable(pages.readable(), page.data(), page.size(), method)) << "up to the end of a mapping";
    EXPECT_TRUE(std::equal(page.begin(), page.end(), pages.readable()));
    EXPECT_TRUE(copyIfReadable(source.data(), copy.data(), 0, method)) << "nothing";
  }
}

TEST(CopyIfReadable, RefusesAnyRangeWithAnUnreadableByte) {
  const Pages pages;
  unsigned char copy[64];
  // The range running into the closed page has 8 readable bytes and then 8 that are not, so a
  // partial copy must count as a refusal. With 64-bit pointers the last range starts at
  // 0xFFFFFFFFFFFFFFF8, and adding its 16 bytes wraps round to address 8.
  const struct Case {
    const char* what;
    const void* address;
    std::size_t size;
  } cases[] = {
      {"null", nullptr, 8},
      {"a page mapped without access", pages.unreadable(), 8},
      {"a range running into it", pages.unreadable() - 8, 16},
      {"an address no process maps", reinterpret_cast<const void*>(std::uintptr_t{1} << 63), 8},
      {"a range past the end of the address space", reinterpret_cast<const void*>(~std::uintptr_t{0} - 7), 16},
  };
  for (ReadMethod method : kMethods) {
    if (method == ReadMethod::CrossMemoryAttach && !attachWorks()) continue;
    for (const Case& c : cases) {
      EXPECT_FALSE(copyIfReadable(c.address, copy, c.size, method)) << name(method) << ": " << c.what;
    }
  }
  // With no method named the same ranges must be refused, and this is not skipped where attach is
  // missing.
  for (const Case& c : cases) EXPECT_FALSE(copyIfReadable(c.address, copy, c.size)) << "the default: " << c.what;
}

}  // namespace
}  // namespace plugin_guard
