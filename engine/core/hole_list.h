#pragma once
// A list of pointers whose removals cost O(1): a removal leaves a hole (nullptr) that
// iteration skips (HoleIterator) and trims the holes at the end; the holes are squeezed out
// when an addition finds they make up half the list, or when an insertion moves items
// anyway. A pass over the list sees every item that stays in it once, whatever the pass
// removes. Index questions asked while holes stay (the i-th item, an item's index) cost
// O(log n): a count of the items over places, kept from the first such question until the
// next squeeze, answers them without a squeeze each.
//
// Each item's place is kept by `Places`, in the item or beside the list:
//   std::size_t Get(const T*) const;     the place last set (any value when never set)
//   void Set(T*, std::size_t) const;     called while the list squeezes, hence const
// A place is checked against the list before it is trusted.

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
  T* operator[](std::size_t index) const { return items_[holes_ == 0 ? index : PlaceOfIndex(index)]; }
  // The item's index in order, or kNone when it is not in the list.
  std::size_t IndexOf(const T* item) const {
    const std::size_t place = PlaceOf(item);
    return place == kNone || holes_ == 0 ? place : ItemsBefore(place);
  }
  bool Contains(const T* item) const { return PlaceOf(item) != kNone; }

  void Reserve(std::size_t n) { items_.reserve(n); }
  void PushBack(T* item) {
    if (holes_ * 2 > items_.size()) Squeeze();
    places_.Set(item, items_.size());
    items_.push_back(item);
    if (counted_) AppendCount();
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
      if (counted_) AddCount(i, -1);
      return true;
    }
    items_.pop_back();
    while (!items_.empty() && items_.back() == nullptr) {
      items_.pop_back();
      --holes_;
    }
    // A node of the count covers places up to its own, so the shorter count stays right.
    if (counted_) counts_.resize(items_.size() + 1);
    return true;
  }

 private:
  // Its place among the holes, or kNone.
  std::size_t PlaceOf(const T* item) const {
    const std::size_t i = places_.Get(item);
    return i < items_.size() && items_[i] == item ? i : kNone;
  }
  // The count of items over places: a Fenwick tree (node k, from 1, counts the items at
  // places k - lowbit(k) .. k - 1), made at the first index question asked among holes.
  void Count() const {
    if (counted_) return;
    const std::size_t n = items_.size();
    counts_.assign(n + 1, 0);
    for (std::size_t k = 1; k <= n; ++k) {
      counts_[k] += items_[k - 1] != nullptr;
      const std::size_t up = k + (k & (~k + 1));
      if (up <= n) counts_[up] += counts_[k];
    }
    counted_ = true;
  }
  std::size_t ItemsBefore(std::size_t place) const {
    Count();
    std::size_t sum = 0;
    for (std::size_t k = place; k > 0; k &= k - 1) sum += static_cast<std::size_t>(counts_[k]);
    return sum;
  }
  // The place of the index-th item: the last place whose prefix holds no more than `index`.
  std::size_t PlaceOfIndex(std::size_t index) const {
    Count();
    const std::size_t n = items_.size();
    std::size_t step = 1;
    while (step * 2 <= n) step *= 2;
    std::size_t place = 0, left = index + 1;
    for (; step > 0; step /= 2)
      if (place + step <= n && static_cast<std::size_t>(counts_[place + step]) < left) {
        place += step;
        left -= static_cast<std::size_t>(counts_[place]);
      }
    return place;
  }
  void AddCount(std::size_t place, std::int32_t delta) const {
    for (std::size_t k = place + 1; k < counts_.size(); k += k & (~k + 1)) counts_[k] += delta;
  }
  // The node of the place just pushed: that item plus what the places it covers hold.
  void AppendCount() const {
    const std::size_t k = items_.size();
    const std::size_t low = k & (~k + 1);
    counts_.push_back(static_cast<std::int32_t>(1 + ItemsBefore(k - 1) - ItemsBefore(k - low)));
  }

  // Squeezing changes no index in order, so it may happen in a const call.
  void Squeeze() const {
    counted_ = false;  // every place moves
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
  mutable std::vector<std::int32_t> counts_;
  mutable bool counted_ = false;
  Places places_;
};

}  // namespace eng
