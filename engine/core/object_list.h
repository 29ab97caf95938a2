#pragma once
// The ordered children of an object (or the runtime's roots). Removing one costs O(1): it
// leaves a hole that iteration skips, squeezed out when an index is asked for or when an
// addition finds holes make up half the list. Iterators hold a place, not a pointer, so a
// pass over the list sees every object that stays in it once, whatever it removes.

#include <cstddef>
#include <iterator>
#include <vector>

namespace eng {

class Object;

class ObjectList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Object*;
    using difference_type = std::ptrdiff_t;
    using pointer = Object* const*;
    using reference = Object* const&;

    iterator() = default;
    reference operator*() const { return (*items_)[i_]; }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.At() == b.At(); }

   private:
    friend class ObjectList;
    iterator(const std::vector<Object*>* items, std::size_t i) : items_(items), i_(i) { Skip(); }
    void Skip() {
      while (i_ < items_->size() && (*items_)[i_] == nullptr) ++i_;
    }
    std::size_t At() const { return items_ && i_ < items_->size() ? i_ : static_cast<std::size_t>(-1); }
    const std::vector<Object*>* items_ = nullptr;
    std::size_t i_ = 0;
  };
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
