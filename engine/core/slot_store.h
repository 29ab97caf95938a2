#pragma once
// Owns every entity of one runtime in generational slots; a freed slot bumps its
// generation so old handles to it read as none.

#include <memory>
#include <vector>

#include "engine/core/entity.h"

namespace eng {

class SlotStore {
 public:
  SlotStore();
  ~SlotStore();
  SlotStore(const SlotStore&) = delete;
  SlotStore& operator=(const SlotStore&) = delete;

  // Takes ownership and stamps the entity with its id and a fresh instance id.
  Entity* Insert(std::unique_ptr<Entity> entity);
  // Frees the slot (if the id is still live): handles read as none from here on. The
  // entity itself is destroyed at once, or at the end of the outermost HoldFrees.
  void Release(const EntityId& id);
  // While held, released entities stay in memory: code that is still running inside one of
  // them (a routine whose segment destroyed its own object) can finish its segment.
  void HoldFrees() { ++holds_; }
  void EndHoldFrees();
  Entity* Resolve(const EntityId& id) const {
    if (id.store != store_id_ || id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    return s.generation == id.generation ? s.entity.get() : nullptr;
  }
  std::uint32_t StoreId() const { return store_id_; }
  std::size_t LiveCount() const { return live_; }

  // The store that handles resolve through (the current runtime's).
  static SlotStore* Current();
  static void SetCurrent(SlotStore* store);

 private:
  struct Slot {
    std::unique_ptr<Entity> entity;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::unique_ptr<Entity>> held_;  // released while held
  int holds_ = 0;
  std::uint32_t store_id_;
  std::size_t live_ = 0;
  int next_instance_id_ = 1;
};

}  // namespace eng
