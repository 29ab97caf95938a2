#pragma once

// How the game's process takes its memory from the system. The game makes and drops
// pictures, render targets and depth buffers scene after scene, and its heap grows to a few
// tens of MB in the first minutes: left to the allocator's and the kernel's defaults, every
// 4 KB page of that faults in on its own, which costs the demo about a fifth of its time.

#include <cstddef>

namespace tiara {

// Buffers of up to 32 MB come from the heap, and its top is not given back below 64 MB, so
// the pages one scene's buffers used serve the next scene's.
void KeepLargeBuffersOnTheHeap();

// Grows the heap by `bytes` at once (address space only) and asks the kernel to back that
// span with huge pages where it offers them on request; later growth comes in steps of
// `bytes` too. Returns whether the span was reserved and the advice taken: false where the
// heap is not the allocator's (a sanitizer's) or the kernel has no huge pages. Only a
// hint either way: nothing the program does depends on it.
bool ReserveHeapOnHugePages(std::size_t bytes);

}  // namespace tiara
