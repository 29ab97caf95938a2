#pragma once
// An allocator for large byte buffers that start out zero. Storage comes from calloc, which
// hands out fresh pages from the system without writing them, so a big zeroed image costs
// neither a clear nor a page fault per page until it is drawn into. Value-initialising
// construction therefore writes nothing: use it only to fill fresh storage (a container that
// shrinks and grows again would show stale bytes; `Image` always takes a new buffer).

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace eng {

template <class T>
struct ZeroedAllocator {
  using value_type = T;

  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}  // NOLINT: rebinding converts implicitly

  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }

  template <class U>
  void construct(U*) {}  // calloc's zero is the value
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

}  // namespace eng
