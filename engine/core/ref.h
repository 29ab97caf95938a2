#pragma once
// Ref<T>: a generational handle to an entity. It reads as none once the entity is
// destroyed (after the end-of-frame flush). Using a dead handle through -> logs an
// error and throws DeadReferenceError, which the frame loop catches and logs: a fault
// in one hook, never a crash.

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/entity.h"
#include "engine/core/slot_store.h"

namespace eng {

class DeadReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowDeadReference(const char* type_name);

// The live entity of an id in the current store, or nullptr.
inline Entity* ResolveId(const EntityId& id) {
  SlotStore* store = SlotStore::Current();
  return store ? store->Resolve(id) : nullptr;
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* entity) {  // NOLINT: implicit from a live pointer is the common case
    if (entity) id_ = static_cast<const Entity*>(entity)->Id();
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.Id()) {}  // NOLINT: upcast

  // The entity, or nullptr when it is gone (or was never set).
  T* Get() const {
    // A live id always names the entity it was made from, so the cast is exact.
    return static_cast<T*>(ResolveId(id_));
  }
  bool Alive() const { return Get() != nullptr; }
  explicit operator bool() const { return Alive(); }
  T* operator->() const {
    T* p = Get();
    if (!p) ThrowDeadReference(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }

  const EntityId& Id() const { return id_; }
  bool IsNull() const { return id_.store == 0; }
  void Reset() { id_ = EntityId{}; }

  // Two handles are equal when they name the same live entity or when both read as none
  // (dead, empty or made from nullptr alike).
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.id_ == b.Id() || (!ResolveId(a.id_) && !ResolveId(b.Id()));
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  EntityId id_;
};

// A checked downcast: none when the entity is gone or is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.Get()));
}

struct EntityIdHash {
  std::size_t operator()(const EntityId& id) const {
    return std::hash<std::uint64_t>()((std::uint64_t(id.store) << 48) ^ (std::uint64_t(id.slot) << 20) ^ id.generation);
  }
};

}  // namespace eng
