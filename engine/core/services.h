#pragma once
// Per-runtime services (the tween manager, resources, preferences, the native layer, ...):
// one instance of each type, made on first use or installed by whoever builds the
// runtime, destroyed in reverse order of creation after every object has gone.

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Runtime;

namespace services_detail {
// Each service type's number, given on its first look-up and the same in every runtime: a
// look-up is an index into a short table (services are asked for many times a frame).
inline std::size_t NextSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
template <class T>
std::size_t SlotOf() {
  static const std::size_t slot = NextSlot();
  return slot;
}
}  // namespace services_detail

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
  // None while the service is being destroyed by Clear.
  template <class T>
  T* Find() const {
    const std::size_t slot = services_detail::SlotOf<T>();
    if (slot >= by_slot_.size() || by_slot_[slot] == 0 || by_slot_[slot] > entries_.size()) return nullptr;
    return static_cast<T*>(entries_[by_slot_[slot] - 1].object);
  }
  // Replaces any existing service of type T.
  template <class T>
  T& Install(std::unique_ptr<T> service) {
    T* raw = service.get();
    const std::size_t slot = services_detail::SlotOf<T>();
    auto holder = std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); });
    if (slot >= by_slot_.size()) by_slot_.resize(slot + 1, 0);
    if (by_slot_[slot] != 0 && by_slot_[slot] <= entries_.size()) {
      entries_[by_slot_[slot] - 1] = Entry{raw, std::move(holder)};
    } else {
      entries_.push_back(Entry{raw, std::move(holder)});
      by_slot_[slot] = entries_.size();
    }
    return *raw;
  }
  void Clear() {
    while (!entries_.empty()) entries_.pop_back();  // newest first
    by_slot_.clear();
  }

 private:
  struct Entry {
    void* object;
    std::shared_ptr<void> holder;
  };
  std::vector<Entry> entries_;         // in the order of creation
  std::vector<std::size_t> by_slot_;   // a type's slot -> its entry's index + 1, or 0
};

}  // namespace eng
