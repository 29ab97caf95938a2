#pragma once
// Per-runtime services (the tween manager, resources, preferences, the native layer, ...):
// one instance of each type, made on first use or installed by whoever builds the
// runtime, destroyed in reverse order of creation after every object has gone.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class Runtime;

class Services {
 public:
  Services() = default;
  ~Services() { Clear(); }
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The service of type T, made on first use with T(Runtime&) or T().
  template <class T>
  T& Get(Runtime& rt) {
    if (T* t = Find<T>()) return *t;
    if constexpr (std::is_constructible_v<T, Runtime&>)
      return Install(std::make_unique<T>(rt));
    else
      return Install(std::make_unique<T>());
  }
  template <class T>
  T* Find() const {
    auto it = index_.find(std::type_index(typeid(T)));
    return it == index_.end() ? nullptr : static_cast<T*>(entries_[it->second].object);
  }
  // Replaces any existing service of type T.
  template <class T>
  T& Install(std::unique_ptr<T> service) {
    T* raw = service.get();
    auto key = std::type_index(typeid(T));
    auto holder = std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); });
    auto it = index_.find(key);
    if (it != index_.end()) {
      entries_[it->second] = Entry{raw, std::move(holder)};
    } else {
      index_[key] = entries_.size();
      entries_.push_back(Entry{raw, std::move(holder)});
    }
    return *raw;
  }
  void Clear() {
    while (!entries_.empty()) entries_.pop_back();  // newest first
    index_.clear();
  }

 private:
  struct Entry {
    void* object;
    std::shared_ptr<void> holder;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::type_index, std::size_t> index_;
};

}  // namespace eng
