#include "app/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace tiara {

void KeepLargeBuffersOnTheHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

bool ReserveHeapOnHugePages(std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (mallopt(M_TOP_PAD, static_cast<int>(bytes)) == 0) return false;
  const auto top = [] { return reinterpret_cast<std::uintptr_t>(sbrk(0)); };
  const std::uintptr_t before = top();
  // A block bigger than what is left on the heap's top makes the allocator grow it, by the
  // block and the pad. The barrier keeps the compiler from dropping the pair as unused.
  void* block = std::malloc(std::size_t{1} << 20);
  asm volatile("" : : "r"(block) : "memory");
  const std::uintptr_t after = top();
  std::free(block);
  const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  if (block == nullptr || after <= from) return false;
  return madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE) == 0;
}

}  // namespace tiara
