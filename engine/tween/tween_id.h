#pragma once
// TweenId: what a tween is known by (its id) or bound to (its target). It is a text, an
// entity (object, component or asset, compared by handle, so it never matches a later
// entity that reuses the slot) or an opaque pointer-sized key for anything else.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {

class TweenId {
 public:
  TweenId() = default;
  TweenId(std::string text) : value_(std::move(text)) {}  // NOLINT: ids read as plain values
  TweenId(std::string_view text) : value_(std::string(text)) {}  // NOLINT
  TweenId(const char* text) : value_(std::string(text ? text : "")) {}  // NOLINT
  TweenId(const Entity* entity) {  // NOLINT: an object or component is the common id
    if (entity) value_ = entity->Id();
  }
  TweenId(const EntityId& id) {  // NOLINT
    if (id.store != 0) value_ = id;
  }
  template <class T>
  TweenId(const Ref<T>& ref) : TweenId(ref.Id()) {}  // NOLINT
  // Any other thing, by its address.
  static TweenId Key(const void* pointer);

  bool IsNone() const { return value_.index() == 0; }
  bool IsText() const { return value_.index() == 1; }
  bool IsEntity() const { return value_.index() == 2; }
  // The entity's id, or nullptr when this is not an entity.
  const EntityId* AsEntity() const { return std::get_if<EntityId>(&value_); }
  // For messages: "\"text\"", the entity's own description, "key 0x..." or "none".
  std::string Describe() const;

  friend bool operator==(const TweenId&, const TweenId&) = default;
  std::size_t Hash() const;

 private:
  struct PointerKey {
    std::uintptr_t value = 0;
    friend bool operator==(const PointerKey&, const PointerKey&) = default;
  };
  std::variant<std::monostate, std::string, EntityId, PointerKey> value_;
};

struct TweenIdHash {
  std::size_t operator()(const TweenId& id) const { return id.Hash(); }
};

}  // namespace eng
