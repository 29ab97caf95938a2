#pragma once
// Per-runtime state of an engine module that the runtime does not hold as a member (the
// audio model, the effects services). It is made on first use and owned by the runtime's
// slot store as a hidden entity, so it lives exactly as long as its runtime, a test's
// Restart included, and no state leaks from one runtime to the next.
//
// T is constructed from the Runtime&. Its destructor runs while the runtime itself is
// being torn down, after every object is gone: it must not use the runtime.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace eng {

template <class T>
class RuntimeAttachment final : public Entity {
 public:
  // The runtime's T, made on first use.
  static T& Of(Runtime& rt) {
    if (T* found = Find(rt)) return *found;
    auto holder = std::unique_ptr<RuntimeAttachment>(new RuntimeAttachment(rt));
    auto* raw = static_cast<RuntimeAttachment*>(rt.Store().Insert(std::move(holder)));
    table_[raw->store_] = raw;
    return raw->value_;
  }
  // The runtime's T, or nullptr when nothing has asked for it yet.
  static T* Find(Runtime& rt) {
    auto it = table_.find(rt.Store().StoreId());
    return it == table_.end() ? nullptr : &it->second->value_;
  }

  ~RuntimeAttachment() override { table_.erase(store_); }
  const std::string& GetName() const override { return name_; }
  void SetName(std::string) override {}
  const char* KindName() const override { return "RuntimeAttachment"; }

 private:
  explicit RuntimeAttachment(Runtime& rt) : store_(rt.Store().StoreId()), value_(rt) {}

  // Keyed by the store id, which no later runtime reuses.
  inline static std::unordered_map<std::uint32_t, RuntimeAttachment*> table_;
  std::uint32_t store_;
  std::string name_ = "attachment";
  T value_;
};

}  // namespace eng
