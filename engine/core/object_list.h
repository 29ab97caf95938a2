#pragma once
// The ordered children of an object (or the runtime's roots). Removing one costs O(1): it
// leaves a hole that iteration skips, squeezed out when an index is asked for or when an
// addition finds holes make up half the list. Iterators hold a place, not a pointer, so a
// pass over the list sees every object that stays in it once, whatever it removes.

#include <cstddef>
#include <vector>

#include "engine/core/hole_iterator.h"

namespace eng {

class Object;

class ObjectList {
 public:
  using iterator = HoleIterator<Object>;
  using const_iterator = iterator;
  using value_type = Object*;

  iterator begin() const { return iterator(&items_, 0); }
  iterator end() const { return iterator(&items_, items_.size()); }
  std::size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }
  // The index-th object in order.
  Object* operator[](std::size_t index) const {
    Squeeze();
    return items_[index];
  }
  Object* front() const { return *begin(); }
  Object* back() const { return (*this)[size() - 1]; }
  operator std::vector<Object*>() const {  // NOLINT: a copy reads as the plain list it is
    return std::vector<Object*>(begin(), end());
  }

  void PushBack(Object* o);
  // Before the index-th object (clamped to the end).
  void Insert(std::size_t index, Object* o);
  // `o` must be in this list.
  void Remove(Object* o);
  // Its place in order, or -1 when it is not in this list.
  int IndexOf(const Object* o) const;

 private:
  void Squeeze() const;

  mutable std::vector<Object*> items_;  // holes are nullptr
  mutable std::size_t holes_ = 0;
};

}  // namespace eng
