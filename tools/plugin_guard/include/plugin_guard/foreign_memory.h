// Checks on addresses a plug-in hands to its host, made before the host
// jumps to them or reads through them, so that a bad one is refused
// instead of crashing the host.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace plugin_guard {

// Whether address lies in memory mapped for execution: an entry point or a
// function pointer must, data never does.
bool isCode(const void* address);

// Copies size bytes from address into copy if all of them are readable;
// false if any is not.
bool copyIfReadable(const void* address, void* copy, std::size_t size);

#if !defined(_WIN32)
// How the kernel reads for copyIfReadable on Linux: by cross-memory attach
// (process_vm_readv), or through a pipe, where that call is missing
// (qemu-user has none) or forbidden. copyIfReadable takes the first that
// the system has; a test can ask for either.
enum class ReadMethod { CrossMemoryAttach, Pipe };
bool copyIfReadable(const void* address, void* copy, std::size_t size, ReadMethod method);
#endif

// A text the plug-in wrote into a fixed field of a struct, read up to the
// field's end even when it left out the terminator.
template <std::size_t N>
std::string field(const char (&text)[N]) {
  return std::string(text, strnlen(text, N));
}

}  // namespace plugin_guard
