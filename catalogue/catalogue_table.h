#pragma once
// The table behind every catalogue class: records in insertion order with hashed lookup by key.

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

// Misuse of a catalogue: a duplicate key, a table used while it is being built, an absent key part.
class CatalogueError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Records live in a deque so that references handed out stay valid while rows are added; the
// index keys are views of the records' own `key` fields.
template <class T>
class CatalogueTable {
 public:
  explicit CatalogueTable(std::string_view name) : name_(name) {}
  CatalogueTable(const CatalogueTable&) = delete;
  CatalogueTable& operator=(const CatalogueTable&) = delete;

  // The class name the table belongs to, for messages.
  std::string_view Name() const { return name_; }
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }

  // Records in the order they were inserted.
  auto begin() const { return rows_.cbegin(); }
  auto end() const { return rows_.cend(); }

  // The record stored under exactly `key`, or nullptr.
  const T* Find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second;
  }
  bool Contains(std::string_view key) const { return index_.contains(key); }

  // Stores `record` under its own key; a key already present raises CatalogueError and
  // leaves the table as it was.
  const T& Add(T record) {
    if (index_.contains(record.key)) {
      throw CatalogueError(std::string(name_) + ": duplicate catalogue key \"" + record.key + "\"");
    }
    const T& stored = rows_.emplace_back(std::move(record));
    index_.emplace(std::string_view(stored.key), &stored);
    return stored;
  }

  void Clear() {
    index_.clear();
    rows_.clear();
  }

 private:
  std::string_view name_;
  std::deque<T> rows_;
  std::unordered_map<std::string_view, const T*> index_;
};
