// The list with holes under the object lists and the toolkit's registries: every operation
// checked against a plain vector through long random runs, with holes piling up past half
// the list, index questions asked among them in the middle of a run, and insertions.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/hole_list.h"

namespace eng {
namespace {

struct Item {
  std::size_t place = 12345;  // never set yet: a stale value the list must not trust
};

struct InItem {
  std::size_t Get(const Item* item) const { return item->place; }
  void Set(Item* item, std::size_t i) const { item->place = i; }
};

using List = HoleList<Item, InItem>;

std::vector<Item*> Listed(const List& list) { return {list.begin(), list.end()}; }

TEST(HoleList, MatchesAPlainListThroughRandomAdditionsInsertionsRemovalsAndIndexQuestions) {
  std::vector<Item> items(30);
  List list;
  std::vector<Item*> model;
  std::mt19937 random(5);
  for (int step = 0; step < 4000; ++step) {
    Item* item = &items[random() % items.size()];
    const bool listed = std::find(model.begin(), model.end(), item) != model.end();
    const unsigned roll = random() % 100;
    // Removals outnumber additions for a while, then the reverse.
    const unsigned adds = step % 800 < 400 ? 30u : 60u;
    if (roll < adds && !listed) {
      if (roll % 3 == 0) {
        const std::size_t at = random() % (model.size() + 2);  // past the end clamps
        list.Insert(at, item);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min(at, model.size())), item);
      } else {
        list.PushBack(item);
        model.push_back(item);
      }
    } else if (roll < 95) {
      ASSERT_EQ(list.Remove(item), listed) << "step " << step;
      std::erase(model, item);
    } else if (!model.empty()) {
      // Either question may be the first among new holes (it makes the count), so each goes
      // first in turn.
      const std::size_t i = random() % model.size();
      if (step % 2 == 0) {
        ASSERT_EQ(list[i], model[i]) << "step " << step;
      }
      ASSERT_EQ(list.IndexOf(model[i]), i) << "step " << step;
      ASSERT_EQ(list[i], model[i]) << "step " << step;
      ASSERT_EQ(list.IndexOf(item) == List::kNone, !listed) << "step " << step;
    }
    // Nothing below squeezes: holes stay until an addition or an insertion.
    ASSERT_EQ(Listed(list), model) << "step " << step;
    ASSERT_EQ(list.size(), model.size());
    const bool now = std::find(model.begin(), model.end(), item) != model.end();
    ASSERT_EQ(list.Contains(item), now) << "step " << step;
  }
}

}  // namespace
}  // namespace eng
