/*
 * Builds pointer keys and turns a tween's key into a hash for lookup or a text for messages,
 * branching on the kind it holds.
 */
#include "engine/tween/tween_id.h"

#include <cstdio>
#include <functional>

#include "engine/core/slot_store.h"

namespace eng {

// A null pointer gives the none id, which the manager does not index.
TweenId TweenId::Key(const void* pointer) {
  TweenId id;
  if (pointer) id.value_ = PointerKey{reinterpret_cast<std::uintptr_t>(pointer)};
  return id;
}

std::size_t TweenId::Hash() const {
  if (const auto* text = std::get_if<std::string>(&value_)) return std::hash<std::string>()(*text);
  // The differing constants keep an entity and a pointer key apart even when their inner hashes
  // are equal.
  if (const auto* entity = std::get_if<EntityId>(&value_)) return EntityIdHash()(*entity) ^ 0x9e3779b9u;
  if (const auto* key = std::get_if<PointerKey>(&value_)) return std::hash<std::uintptr_t>()(key->value) ^ 0x7f4a7c15u;
  return 0;
}

std::string TweenId::Describe() const {
  if (const auto* text = std::get_if<std::string>(&value_)) return "\"" + *text + "\"";
  if (const auto* entity = std::get_if<EntityId>(&value_)) {
    SlotStore* store = SlotStore::Current();
    // Without a current store the entity cannot be resolved and also reads as destroyed.
    if (const Entity* e = store ? store->Resolve(*entity) : nullptr) return e->Describe();
    return "a destroyed entity";
  }
  if (const auto* key = std::get_if<PointerKey>(&value_)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "key 0x%llx", static_cast<unsigned long long>(key->value));
    return buffer;
  }
  return "none";
}

}  // namespace eng
