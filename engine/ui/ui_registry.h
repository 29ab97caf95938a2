#pragma once
// The toolkit's registry of one kind of component (roots, anchors, colliders, ...), in the
// order they registered: a HoleList whose places are kept beside it by entity slot, so
// adding, removing and asking whether one is listed cost O(1), and a pass over the registry
// that removes items (its own or others) sees every item that stays listed once.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/hole_list.h"

namespace eng {

// Places by entity slot. A slot may be reused by a later entity since its last holder was
// listed; the list checks a place before trusting it.
template <class T>
class SlotPlaces {
 public:
  std::size_t Get(const T* item) const {
    const std::uint32_t slot = item->Id().slot;
    return slot < place_.size() ? place_[slot] : static_cast<std::size_t>(-1);
  }
  void Set(T* item, std::size_t i) const {
    const std::uint32_t slot = item->Id().slot;
    if (slot >= place_.size()) place_.resize(static_cast<std::size_t>(slot) + 1, static_cast<std::size_t>(-1));
    place_[slot] = i;
  }

 private:
  mutable std::vector<std::size_t> place_;  // set while the list squeezes
};

template <class T>
class UiRegistry {
 public:
  using iterator = HoleIterator<T>;
  using const_iterator = iterator;
  using value_type = T*;

  iterator begin() const { return list_.begin(); }
  iterator end() const { return list_.end(); }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

  bool Contains(const T* item) const { return list_.Contains(item); }
  // Appends `item` unless it is listed already; false when it was.
  bool Add(T* item) {
    if (Contains(item)) return false;
    list_.PushBack(item);
    return true;
  }
  // False when `item` was not listed.
  bool Remove(const T* item) { return list_.Remove(item); }

 private:
  HoleList<T, SlotPlaces<T>> list_;
};

}  // namespace eng
