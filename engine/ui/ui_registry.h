#pragma once
// The toolkit's registry of one kind of component (roots, anchors, colliders, ...), in the
// order they registered. Adding, removing and asking whether one is listed cost O(1): the
// place of each is found through its entity slot, and a removal leaves a hole that
// iteration skips, squeezed out when an addition finds holes make up half the list.
// Iterators hold a place, not a pointer, so a pass over the registry that removes items
// (its own or others) sees every item that stays listed once.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/hole_iterator.h"

namespace eng {

template <class T>
class UiRegistry {
 public:
  using iterator = HoleIterator<T>;
  using const_iterator = iterator;
  using value_type = T*;

  iterator begin() const { return iterator(&items_, 0); }
  iterator end() const { return iterator(&items_, items_.size()); }
  std::size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }

  bool Contains(const T* item) const { return PlaceOf(item) != kNone; }
  // Appends `item` unless it is listed already; false when it was.
  bool Add(T* item) {
    if (Contains(item)) return false;
    if (holes_ * 2 > items_.size()) Squeeze();
    SetPlace(item, items_.size());
    items_.push_back(item);
    return true;
  }
  // False when `item` was not listed.
  bool Remove(const T* item) {
    const std::size_t i = PlaceOf(item);
    if (i == kNone) return false;
    place_[Slot(item)] = kNone;
    if (i + 1 < items_.size()) {
      items_[i] = nullptr;  // squeezed out later, so that a pass under way goes on undisturbed
      ++holes_;
      return true;
    }
    items_.pop_back();
    while (!items_.empty() && items_.back() == nullptr) {
      items_.pop_back();
      --holes_;
    }
    return true;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static std::uint32_t Slot(const T* item) { return item->Id().slot; }

  // The item's place, checked against the list: a slot may have been reused by a later
  // entity since its last holder was listed.
  std::size_t PlaceOf(const T* item) const {
    const std::uint32_t slot = Slot(item);
    if (slot >= place_.size()) return kNone;
    const std::size_t i = place_[slot];
    return i < items_.size() && items_[i] == item ? i : kNone;
  }
  void SetPlace(const T* item, std::size_t i) {
    const std::uint32_t slot = Slot(item);
    if (slot >= place_.size()) place_.resize(static_cast<std::size_t>(slot) + 1, kNone);
    place_[slot] = i;
  }
  void Squeeze() {
    std::size_t kept = 0;
    for (T* item : items_)
      if (item) {
        SetPlace(item, kept);
        items_[kept++] = item;
      }
    items_.resize(kept);
    holes_ = 0;
  }

  std::vector<T*> items_;           // holes are nullptr
  std::vector<std::size_t> place_;  // by entity slot: the place in items_
  std::size_t holes_ = 0;
};

}  // namespace eng
