#pragma once
// A list of pointers whose removals cost O(1): a removal leaves a hole (nullptr) that
// iteration skips (HoleIterator) and trims the holes at the end; the holes are squeezed out
// when an addition finds they make up half the list, or when an index is asked for. A pass
// over the list sees every item that stays in it once, whatever the pass removes.
//
// Each item's place is kept by `Places`, in the item or beside the list:
//   std::size_t Get(const T*) const;     the place last set (any value when never set)
//   void Set(T*, std::size_t) const;     called while the list squeezes, hence const
// A place is checked against the list before it is trusted.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/hole_iterator.h"

namespace eng {

template <class T, class Places>
class HoleList {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  using iterator = HoleIterator<T>;

  iterator begin() const { return iterator(&items_, 0); }
  iterator end() const { return iterator(&items_, items_.size()); }
  std::size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }

  // The index-th item in order.
  T* operator[](std::size_t index) const {
    Squeeze();
    return items_[index];
  }
  // The item's index in order, or kNone when it is not in the list.
  std::size_t IndexOf(const T* item) const {
    Squeeze();
    return PlaceOf(item);
  }
  bool Contains(const T* item) const { return PlaceOf(item) != kNone; }

  void PushBack(T* item) {
    if (holes_ * 2 > items_.size()) Squeeze();
    places_.Set(item, items_.size());
    items_.push_back(item);
  }
  // Before the index-th item (clamped to the end).
  void Insert(std::size_t index, T* item) {
    Squeeze();
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    for (std::size_t i = index; i < items_.size(); ++i) places_.Set(items_[i], i);
  }
  // False when the item was not in the list.
  bool Remove(const T* item) {
    const std::size_t i = PlaceOf(item);
    if (i == kNone) return false;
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
  // Its place among the holes, or kNone.
  std::size_t PlaceOf(const T* item) const {
    const std::size_t i = places_.Get(item);
    return i < items_.size() && items_[i] == item ? i : kNone;
  }
  // Squeezing changes no index in order, so it may happen in a const call.
  void Squeeze() const {
    if (holes_ == 0) return;
    std::size_t kept = 0;
    for (T* item : items_)
      if (item) {
        places_.Set(item, kept);
        items_[kept++] = item;
      }
    items_.resize(kept);
    holes_ = 0;
  }

  mutable std::vector<T*> items_;  // holes are nullptr
  mutable std::size_t holes_ = 0;
  Places places_;
};

}  // namespace eng
