// The memory of entities, kept by size for reuse. Tearing a scene down frees thousands of
// objects and components, most too large for the allocator's fast lists, so each free
// would merge its block with its neighbours (and, now and then, the allocator would sort
// every small free block) only for the next scene to split the same memory up again.
// Blocks are kept per thread in lists by size, in steps of 16 bytes up to 1 KB, up to
// 4 MB in all (the game's largest scene frees about 1.3 MB of entities as it goes), so
// memory a scene gave back is not held from other uses beyond that. A sanitizer build
// keeps none, so that a use of a freed entity is still caught.

#include "engine/core/entity_memory.h"

#include "engine/core/address_sanitizer.h"
#include "engine/core/entity.h"

namespace eng {
namespace {

constexpr bool kKeep = !kAddressSanitizer;

constexpr std::size_t kStep = 16;
constexpr std::size_t kSizes = kLargestKeptEntity / kStep;

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so that an entity freed late at exit still finds it.
struct KeptBlocks {
  FreeBlock* lists[kSizes];
  std::size_t bytes;
  bool closed;  // the thread is ending: what is freed from now on goes straight back
};
thread_local KeptBlocks t_kept{};

// Gives a thread's blocks back as it ends, so that a thread that ran a runtime for a while
// does not take them with it.
struct ReleaseAtThreadExit {
  ~ReleaseAtThreadExit() {
    ReleaseKeptEntityMemory();
    t_kept.closed = true;
  }
};
thread_local ReleaseAtThreadExit t_release_at_exit;

}  // namespace

std::size_t KeptEntityMemory() { return t_kept.bytes; }

void ReleaseKeptEntityMemory() {
  KeptBlocks& kept = t_kept;
  for (std::size_t list = 0; list < kSizes; ++list)
    while (FreeBlock* block = kept.lists[list]) {
      kept.lists[list] = block->next;
      ::operator delete(block);
    }
  kept.bytes = 0;
}

void* Entity::operator new(std::size_t size) {
  const std::size_t list = (size - 1) / kStep;
  if (!kKeep || list >= kSizes) return ::operator new(size);
  KeptBlocks& kept = t_kept;
  const std::size_t bytes = (list + 1) * kStep;
  if (FreeBlock* block = kept.lists[list]) {
    kept.lists[list] = block->next;
    kept.bytes -= bytes;
    return block;
  }
  return ::operator new(bytes);
}

void Entity::operator delete(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  const std::size_t list = (size - 1) / kStep;
  if (!kKeep || list >= kSizes) {
    ::operator delete(memory);
    return;
  }
  KeptBlocks& kept = t_kept;
  const std::size_t bytes = (list + 1) * kStep;
  if (kept.closed || kept.bytes + bytes > kEntityMemoryKept) {
    ::operator delete(memory);
    return;
  }
  if (kept.bytes == 0) static_cast<void>(&t_release_at_exit);  // registers its release at the thread's end
  auto* block = static_cast<FreeBlock*>(memory);
  block->next = kept.lists[list];
  kept.lists[list] = block;
  kept.bytes += bytes;
}

}  // namespace eng
