#pragma once
// A map from entity ids to small values, laid out by slot: the entities of one runtime
// have dense slot numbers, so a lookup is one array access (and a pass over entities in
// slot order walks memory in order) where a hash map would chase a node. An id whose slot
// is held by another id (a later entity that reuses the slot of one still listed, an
// entity of another store, or no entity) goes to a small overflow map.
//
// Pointers to values stay valid until the next Insert (Erase moves nothing else).

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {

template <class V>
class EntityTable {
 public:
  V* Find(const EntityId& id) {
    if (id.store != 0 && id.slot < cells_.size() && cells_[id.slot].id == id) return &cells_[id.slot].value;
    if (overflow_.empty()) return nullptr;
    auto it = overflow_.find(id);
    return it == overflow_.end() ? nullptr : &it->second;
  }
  const V* Find(const EntityId& id) const { return const_cast<EntityTable*>(this)->Find(id); }

  // The value under `id`, made from `init` when there is none; `second` says it was made.
  std::pair<V*, bool> Insert(const EntityId& id, V init) {
    if (V* v = Find(id)) return {v, false};
    ++size_;
    if (id.store != 0) {
      if (id.slot >= cells_.size()) cells_.resize(static_cast<std::size_t>(id.slot) + 1);
      Cell& c = cells_[id.slot];
      if (c.id.store == 0) {
        c.id = id;
        c.value = std::move(init);
        return {&c.value, true};
      }
    }
    return {&overflow_.emplace(id, std::move(init)).first->second, true};
  }

  void Erase(const EntityId& id) {
    if (id.store != 0 && id.slot < cells_.size() && cells_[id.slot].id == id) {
      cells_[id.slot] = Cell{};
      --size_;
    } else if (overflow_.erase(id) != 0) {
      --size_;
    }
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  struct Cell {
    EntityId id;  // store 0: empty
    V value{};
  };
  std::vector<Cell> cells_;  // by slot
  std::unordered_map<EntityId, V, EntityIdHash> overflow_;
  std::size_t size_ = 0;
};

}  // namespace eng
