#pragma once
// ReadOnlyDictionary: a read-only view of a dictionary owned elsewhere. Reads go straight to
// the wrapped dictionary (changes made through other references show through); every write
// fails with the error of ReadOnlyException() and leaves the dictionary untouched.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The error of an operation that the object does not support.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class TKey, class TValue, class Map = std::unordered_map<TKey, TValue>>
class ReadOnlyDictionary {
 public:
  using KeyValuePair = std::pair<TKey, TValue>;
  using const_iterator = typename Map::const_iterator;

  explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(&dictionary) {}

  static NotSupportedError ReadOnlyException() { return NotSupportedError("This dictionary is read-only"); }

  // --- reads ---
  bool ContainsKey(const TKey& key) const { return _dictionary->find(key) != _dictionary->end(); }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto it = _dictionary->find(key);
    if (it == _dictionary->end()) return false;
    value = it->second;
    return true;
  }
  // Throws std::out_of_range for a missing key.
  const TValue& operator[](const TKey& key) const { return _dictionary->at(key); }
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    keys.reserve(_dictionary->size());
    for (const auto& entry : *_dictionary) keys.push_back(entry.first);
    return keys;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> values;
    values.reserve(_dictionary->size());
    for (const auto& entry : *_dictionary) values.push_back(entry.second);
    return values;
  }
  bool Contains(const KeyValuePair& pair) const {
    auto it = _dictionary->find(pair.first);
    return it != _dictionary->end() && it->second == pair.second;
  }
  // Copies every pair into array from arrayIndex on; std::out_of_range when they do not fit.
  void CopyTo(std::vector<KeyValuePair>& array, std::size_t arrayIndex) const {
    if (arrayIndex > array.size() || array.size() - arrayIndex < _dictionary->size())
      throw std::out_of_range("CopyTo: the array has no room for " + std::to_string(_dictionary->size()) +
                              " pairs at index " + std::to_string(arrayIndex));
    for (const auto& entry : *_dictionary) array[arrayIndex++] = KeyValuePair(entry.first, entry.second);
  }
  std::size_t Count() const { return _dictionary->size(); }
  bool IsReadOnly() const { return true; }
  const_iterator begin() const { return _dictionary->begin(); }
  const_iterator end() const { return _dictionary->end(); }

  // --- writes: each throws ReadOnlyException() ---
  [[noreturn]] void Add(const TKey&, const TValue&) { throw ReadOnlyException(); }
  [[noreturn]] bool Remove(const TKey&) { throw ReadOnlyException(); }
  // The indexer's write.
  [[noreturn]] void Set(const TKey&, const TValue&) { throw ReadOnlyException(); }
  [[noreturn]] void Add(const KeyValuePair&) { throw ReadOnlyException(); }
  [[noreturn]] void Clear() { throw ReadOnlyException(); }
  [[noreturn]] bool Remove(const KeyValuePair&) { throw ReadOnlyException(); }

 private:
  const Map* _dictionary;
};
