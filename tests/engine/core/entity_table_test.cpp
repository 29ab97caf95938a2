// The by-slot entity map against a plain hash map, with ids that share slots.

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/entity_table.h"

namespace eng {
namespace {

TEST(EntityTable, AgreesWithAHashMapWhenIdsShareSlotsAcrossGenerationsAndStores) {
  // Slots 0..5 of two stores over three generations, and the none id: most inserts land on
  // a slot that another id holds, so the overflow path is taken as often as the dense one.
  std::vector<EntityId> ids{EntityId{}};
  for (std::uint32_t store : {1u, 2u})
    for (std::uint32_t slot = 0; slot < 6; ++slot)
      for (std::uint32_t generation = 1; generation <= 3; ++generation) ids.push_back({store, slot, generation});
  EntityTable<int> table;
  std::unordered_map<EntityId, int, EntityIdHash> model;
  std::mt19937 random(7);
  for (int step = 0; step < 4000; ++step) {
    const EntityId& id = ids[random() % ids.size()];
    const int value = step;
    if (random() % 3 != 0) {
      auto [v, made] = table.Insert(id, value);
      auto [it, model_made] = model.try_emplace(id, value);
      ASSERT_EQ(made, model_made) << "step " << step;
      ASSERT_EQ(*v, it->second) << "step " << step;
      *v += 1;  // the pointer reaches the stored value
      it->second += 1;
    } else {
      table.Erase(id);
      model.erase(id);
    }
    ASSERT_EQ(table.size(), model.size()) << "step " << step;
    for (const EntityId& probe : ids) {
      const int* found = table.Find(probe);
      auto it = model.find(probe);
      ASSERT_EQ(found != nullptr, it != model.end()) << "step " << step << " slot " << probe.slot;
      if (found) {
        ASSERT_EQ(*found, it->second) << "step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace eng
