// The toolkit's registries: registration order through removals and re-additions, and
// passes that remove items as they go.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/testing/engine_test.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_registry.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

struct Item {
  EntityId id;
  const EntityId& Id() const { return id; }
};

std::vector<Item*> Listed(const UiRegistry<Item>& registry) { return {registry.begin(), registry.end()}; }

TEST(UiRegistry, KeepsTheOrderOfAnOrderedListThroughRandomAdditionsAndRemovals) {
  std::vector<Item> items(40);
  for (std::uint32_t i = 0; i < items.size(); ++i) items[i].id = EntityId{1, 3 * i + 1, 1};
  UiRegistry<Item> registry;
  std::vector<Item*> model;  // the plain ordered list it stands for
  std::mt19937 random(11);
  for (int step = 0; step < 3000; ++step) {
    Item* item = &items[random() % items.size()];
    const bool listed = std::find(model.begin(), model.end(), item) != model.end();
    // Removals outnumber additions for a while, then the reverse, so holes pile up past
    // half the list and get squeezed out.
    const bool add = random() % 100 < (step % 600 < 300 ? 35u : 65u);
    if (add) {
      ASSERT_EQ(registry.Add(item), !listed) << "step " << step;
      if (!listed) model.push_back(item);
    } else {
      ASSERT_EQ(registry.Remove(item), listed) << "step " << step;
      std::erase(model, item);
    }
    ASSERT_EQ(Listed(registry), model) << "step " << step;
    ASSERT_EQ(registry.size(), model.size());
    ASSERT_EQ(registry.Contains(item), add);
  }
}

TEST(UiRegistry, APassThatRemovesItemsSeesEveryItemThatStaysOnce) {
  std::vector<Item> items(6);
  for (std::uint32_t i = 0; i < items.size(); ++i) items[i].id = EntityId{1, i, 1};
  UiRegistry<Item> registry;
  for (Item& item : items) registry.Add(&item);
  std::vector<Item*> seen;
  for (Item* item : registry) {
    seen.push_back(item);
    if (item == &items[1]) {
      registry.Remove(item);       // itself
      registry.Remove(&items[3]);  // one still ahead
      registry.Remove(&items[0]);  // one behind
    }
    if (item == &items[5]) registry.Remove(item);  // the last
  }
  EXPECT_EQ(seen, (std::vector<Item*>{&items[0], &items[1], &items[2], &items[4], &items[5]}));
  EXPECT_EQ(Listed(registry), (std::vector<Item*>{&items[2], &items[4]}));
  // Re-added items go last; a later entity in a freed slot is a stranger to the registry.
  registry.Add(&items[1]);
  Item later{EntityId{1, 3, 2}};
  EXPECT_FALSE(registry.Contains(&later));
  registry.Add(&later);
  EXPECT_EQ(Listed(registry), (std::vector<Item*>{&items[2], &items[4], &items[1], &later}));
}

using UiRegistries = testing::EngineTest;

TEST_F(UiRegistries, CollidersAreListedInTheOrderTheyWereEnabled) {
  std::vector<UiCollider*> boxes;
  for (int i = 0; i < 5; ++i) boxes.push_back(rt().CreateObject("b" + std::to_string(i))->AddComponent<UiCollider>());
  boxes[1]->SetEnabled(false);
  boxes[3]->GetObject().SetActive(false);
  boxes[1]->SetEnabled(true);
  rt().Destroy(&boxes[0]->GetObject());
  Frames(1);
  const auto& list = UiSystem::Of(rt()).List<UiCollider>();
  EXPECT_EQ(std::vector<UiCollider*>(list.begin(), list.end()),
            (std::vector<UiCollider*>{boxes[2], boxes[4], boxes[1]}));
}

}  // namespace
}  // namespace eng
