#pragma once
// Iterates a list of pointers in which removed entries are left as holes (nullptr),
// skipping the holes. It holds a place, not a pointer, so a pass over the list sees every
// entry that stays in it once, whatever the pass removes (or appends).

#include <cstddef>
#include <iterator>
#include <vector>

namespace eng {

template <class T>
class HoleIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = T*;
  using difference_type = std::ptrdiff_t;
  using pointer = T* const*;
  using reference = T* const&;

  HoleIterator() = default;
  HoleIterator(const std::vector<T*>* items, std::size_t i) : items_(items), i_(i) { Skip(); }
  reference operator*() const { return (*items_)[i_]; }
  HoleIterator& operator++() {
    ++i_;
    Skip();
    return *this;
  }
  HoleIterator operator++(int) {
    HoleIterator old = *this;
    ++*this;
    return old;
  }
  friend bool operator==(const HoleIterator& a, const HoleIterator& b) { return a.At() == b.At(); }

 private:
  void Skip() {
    while (i_ < items_->size() && (*items_)[i_] == nullptr) ++i_;
  }
  // Every place at or past the end (the list may have shrunk) compares as the end.
  std::size_t At() const { return items_ && i_ < items_->size() ? i_ : static_cast<std::size_t>(-1); }
  const std::vector<T*>* items_ = nullptr;
  std::size_t i_ = 0;
};

}  // namespace eng
