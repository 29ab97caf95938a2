#pragma once
// A set of places (small indices) visited in ascending order: a bit per place and a second
// level of a bit per word, set while that word has any place, so finding the next place
// skips 4096 empty ones per word read. A visit may add and remove places as it goes.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class PlaceSet {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void Insert(std::size_t place) {
    const std::size_t w = place >> 6;
    if (w >= words_.size()) {
      words_.resize(w + 1, 0);
      summary_.resize((w >> 6) + 1, 0);
    }
    words_[w] |= Bit(place);
    summary_[w >> 6] |= Bit(w);
  }
  void Erase(std::size_t place) {
    const std::size_t w = place >> 6;
    if (w >= words_.size()) return;
    if ((words_[w] &= ~Bit(place)) == 0) summary_[w >> 6] &= ~Bit(w);
  }
  bool Contains(std::size_t place) const {
    const std::size_t w = place >> 6;
    return w < words_.size() && (words_[w] & Bit(place)) != 0;
  }
  void Clear() {
    words_.clear();
    summary_.clear();
  }

  // The smallest place at or after `from`, or kNone.
  std::size_t NextFrom(std::size_t from) const {
    std::size_t w = from >> 6;
    if (w >= words_.size()) return kNone;
    if (const std::uint64_t bits = words_[w] & (~std::uint64_t{0} << (from & 63)))
      return (w << 6) + static_cast<std::size_t>(std::countr_zero(bits));
    if (++w >= words_.size()) return kNone;
    std::size_t g = w >> 6;
    std::uint64_t words = summary_[g] & (~std::uint64_t{0} << (w & 63));
    while (words == 0) {
      if (++g >= summary_.size()) return kNone;
      words = summary_[g];
    }
    w = (g << 6) + static_cast<std::size_t>(std::countr_zero(words));
    return (w << 6) + static_cast<std::size_t>(std::countr_zero(words_[w]));
  }

 private:
  static std::uint64_t Bit(std::size_t i) { return std::uint64_t{1} << (i & 63); }

  std::vector<std::uint64_t> words_;
  std::vector<std::uint64_t> summary_;  // bit w: words_[w] is not zero
};

}  // namespace eng
