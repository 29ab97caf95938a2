#include "engine/core/slot_store.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<std::uint32_t> g_next_store_id{1};
SlotStore* g_current_store = nullptr;
}  // namespace

std::string Entity::Describe() const { return GetName() + " (" + KindName() + ")"; }

SlotStore::SlotStore() : store_id_(g_next_store_id++) {}

SlotStore::~SlotStore() {
  // Entities may reach other entities through handles while they go; clear slot by slot.
  for (auto& s : slots_) s.entity.reset();
  held_.clear();
}

Entity* SlotStore::Insert(std::unique_ptr<Entity> entity) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    // Room for every slot to be freed, taken while the store grows: growing the free list
    // during a mass destruction would ask the allocator for large blocks among thousands of
    // just-freed small ones, which makes it walk and merge all of them each time.
    if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
  }
  Slot& s = slots_[index];
  s.entity = std::move(entity);
  s.entity->id_ = EntityId{store_id_, index, s.generation};
  s.entity->instance_id_ = next_instance_id_++;
  ++live_;
  return s.entity.get();
}

void SlotStore::Release(const EntityId& id) {
  if (!Resolve(id)) return;
  Slot& s = slots_[id.slot];
  ++s.generation;  // handles read as none from here on, even during the entity's destructor
  std::unique_ptr<Entity> doomed = std::move(s.entity);
  free_.push_back(id.slot);
  --live_;
  if (holds_ > 0)
    held_.push_back(std::move(doomed));
  else
    doomed.reset();
}

void SlotStore::EndHoldFrees() {
  if (--holds_ > 0) return;
  // Destructors may release more (and hold again); take the list each round.
  while (!held_.empty()) {
    std::vector<std::unique_ptr<Entity>> doomed;
    doomed.swap(held_);
    doomed.clear();
  }
}

SlotStore* SlotStore::Current() { return g_current_store; }
void SlotStore::SetCurrent(SlotStore* store) { g_current_store = store; }

}  // namespace eng
