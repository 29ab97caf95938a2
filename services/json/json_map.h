#pragma once
// The ordered map of a JSON object's members. Members enumerate in the order they were added;
// a member added after removals takes the place of a removed one, the most recently freed
// place first. Keys compare as exact text.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class Map {
 public:
  static constexpr const char* kDuplicateKey = "An element with the same key already exists in the dictionary.";

  // Adds a member; a present key throws std::invalid_argument and the old value stays.
  void Put(K key, V value) {
    if (Find(key) >= 0) throw std::invalid_argument(kDuplicateKey);
    std::uint32_t at;
    if (!free_.empty()) {
      at = free_.back();
      free_.pop_back();
      slots_[at] = Slot{std::move(key), std::move(value), true};
    } else {
      at = static_cast<std::uint32_t>(slots_.size());
      const auto* before = slots_.data();
      slots_.push_back(Slot{std::move(key), std::move(value), true});
      if (slots_.data() != before) index_.clear();  // the views into the keys moved
    }
    ++size_;
    if (!index_.empty())
      index_.emplace(KeyView(slots_[at].key), at);
    else if (slots_.size() > kLinearLimit)
      Reindex();
  }

  // The value, or null when the key is absent.
  const V* Get(const K& key) const {
    const int at = Find(key);
    return at < 0 ? nullptr : &slots_[at].value;
  }
  V* Get(const K& key) {
    const int at = Find(key);
    return at < 0 ? nullptr : &slots_[at].value;
  }
  bool Contains(const K& key) const { return Find(key) >= 0; }

  // An absent key is no error.
  void Remove(const K& key) {
    const int at = Find(key);
    if (at < 0) return;
    if (!index_.empty()) index_.erase(KeyView(slots_[at].key));
    slots_[at] = Slot{};
    free_.push_back(static_cast<std::uint32_t>(at));
    --size_;
  }

  int GetSize() const { return size_; }
  std::vector<K> GetKeys() const {
    std::vector<K> keys;
    keys.reserve(size_);
    ForEach([&](const K& k, const V&) { keys.push_back(k); });
    return keys;
  }
  std::vector<V> GetValues() const {
    std::vector<V> values;
    values.reserve(size_);
    ForEach([&](const K&, const V& v) { values.push_back(v); });
    return values;
  }
  // Visits the members in member order.
  template <class F>
  void ForEach(F&& f) const {
    for (const Slot& s : slots_)
      if (s.used) f(s.key, s.value);
  }

 private:
  // Small objects are searched in place; a hash index pays off only beyond a few members.
  static constexpr std::size_t kLinearLimit = 8;
  struct Slot {
    K key{};
    V value{};
    bool used = false;
  };
  static auto KeyView(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
      return std::string_view(key);
    else
      return key;
  }
  using IndexKey = decltype(KeyView(std::declval<const K&>()));

  int Find(const K& key) const {
    if (!index_.empty()) {
      const auto it = index_.find(KeyView(key));
      return it == index_.end() ? -1 : static_cast<int>(it->second);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].used && slots_[i].key == key) return static_cast<int>(i);
    return -1;
  }
  void Reindex() {
    index_.clear();
    index_.reserve(slots_.capacity());
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].used) index_.emplace(KeyView(slots_[i].key), static_cast<std::uint32_t>(i));
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::unordered_map<IndexKey, std::uint32_t> index_;
  int size_ = 0;
};
