#pragma once
// The ordered children of an object (or the runtime's roots): a HoleList whose places are
// kept in the objects themselves, so removing one costs O(1).

#include <cstddef>
#include <vector>

#include "engine/core/hole_list.h"

namespace eng {

class Object;

// An object's place in the one list it is in.
struct ObjectPlaces {
  std::size_t Get(const Object* o) const;
  void Set(Object* o, std::size_t i) const;
};

class ObjectList {
 public:
  using iterator = HoleIterator<Object>;
  using const_iterator = iterator;
  using value_type = Object*;

  iterator begin() const { return list_.begin(); }
  iterator end() const { return list_.end(); }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  // The index-th object in order.
  Object* operator[](std::size_t index) const { return list_[index]; }
  Object* front() const { return *begin(); }
  Object* back() const { return (*this)[size() - 1]; }
  operator std::vector<Object*>() const {  // NOLINT: a copy reads as the plain list it is
    return std::vector<Object*>(begin(), end());
  }

  void Reserve(std::size_t n) { list_.Reserve(n); }
  void PushBack(Object* o);
  // Before the index-th object (clamped to the end).
  void Insert(std::size_t index, Object* o);
  // `o` must be in this list.
  void Remove(Object* o);
  // Its place in order, or -1 when it is not in this list.
  int IndexOf(const Object* o) const;

 private:
  HoleList<Object, ObjectPlaces> list_;
};

}  // namespace eng
