#pragma once
// The memory of freed entities that this thread keeps for the next ones (see
// Entity::operator new): blocks of up to kLargestKeptEntity bytes, kEntityMemoryKept bytes
// at most, given back as the thread ends. A sanitizer build keeps none.

#include <cstddef>

namespace eng {

inline constexpr std::size_t kLargestKeptEntity = 1024;
inline constexpr std::size_t kEntityMemoryKept = std::size_t{4} << 20;

// Bytes kept now on this thread.
std::size_t KeptEntityMemory();
// Gives every block this thread keeps back to the allocator.
void ReleaseKeptEntityMemory();

}  // namespace eng
