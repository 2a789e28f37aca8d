// Checks on addresses a plug-in hands to its host, made before the host
// jumps to them or reads through them, so that a bad one is refused
// instead of crashing the host.
#pragma once

#include <cstddef>

namespace plugin_guard {

// Whether address lies in memory mapped for execution: an entry point or a
// function pointer must, data never does.
bool isCode(const void* address);

// Copies size bytes from address into copy if all of them are readable;
// false if any is not.
bool copyIfReadable(const void* address, void* copy, std::size_t size);

}  // namespace plugin_guard
