// Single-list trays: numbered items with the layer's tolerance, switching off, the pass over
// the whole list (an item without a record ends it), and the list without a scroll view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "tests/widgets/trays/tray_fixture.h"
#include "widgets/trays/scroll_layer.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using State = ScrollItem::State;

// Each test adds records to the table, assembles an inactive layer with Build, and then calls
// Wake, which activates it and runs a frame so that its items exist. The tests read those items
// back through GetScrollItems and compare their order, states and icon colliders with the records
// and with what the layer was told. Calls must keep that order, since Build hands the layer the
// table and its settings before it is switched on.
class ScrollLayerTest : public tray_test::TrayTest {
 protected:
  ScrollLayer* Build(const std::string& type, bool withScrollView = true) {
    layer_object = eng::AddChild(rt(), &Root(), "Layer");
    layer_object->SetActive(false);
    eng::Object* lists = eng::AddChild(rt(), layer_object, "Lists");
    lists->AddComponent<eng::UiPanel>()->SetDepth(6);
    eng::Object* list = eng::AddChild(rt(), lists, "ItemsList");
    list->AddComponent<eng::UiPanel>()->SetDepth(3);
    if (withScrollView) view = list->AddComponent<eng::UiScrollView>();
    // Stays null when no scroll view was asked for, provided no earlier Build in the same test
    // made one.
    if (view) view->movement = eng::ScrollMovement::Horizontal;
    layer = layer_object->AddComponent<ScrollLayer>();
    layer->ScrollItemPrefabPath = tray_test::kItemTemplate;
    layer->ScrollItemType = type;
    layer->ItemSpace = 40;
    layer->Records = &table;
    return layer;
  }
  void Wake() {
    layer_object->SetActive(true);
    Frames(1);
  }

  eng::Object* layer_object = nullptr;
  ScrollLayer* layer = nullptr;
  eng::UiScrollView* view = nullptr;
};

TEST_F(ScrollLayerTest, ItemsAreNumberedAndSwitchOffTogether) {
  for (int n = 1; n <= 10; ++n) {
    Add(Record("Dance", n));
    // A record of another type in the middle shows that numbering counts matching records only:
    // Dance_05 is the sixth record in the table but becomes item 4.
    if (n == 4) Add(Record("Particle", 1));
  }
  Build("Dance");
  Wake();
  const auto& items = layer->GetScrollItems();
  ASSERT_EQ(items.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(items[static_cast<std::size_t>(i)]->index, i);
    EXPECT_EQ(items[static_cast<std::size_t>(i)]->moveMinDistance, 10.0f);
    // Positions follow the index times the ItemSpace of 40 from Build, so item 3 sits at 120 and
    // item 9 at 360.
    EXPECT_EQ(items[static_cast<std::size_t>(i)]->GetTransform().LocalPosition(), Vec3(40.0f * static_cast<float>(i), 0, 0));
  }
  EXPECT_EQ(items[3]->key, "Dance_04");
  EXPECT_EQ(items[4]->key, "Dance_05");
  layer->SetEnabled(false);
  EXPECT_FALSE(layer->Enabled());
  EXPECT_FALSE(view->Enabled());
  for (ScrollItem* item : items) EXPECT_FALSE(item->Icon()->GetObject().GetComponent<eng::UiCollider>()->Enabled());
  layer->SetEnabled(true);
  EXPECT_TRUE(view->Enabled());
  for (ScrollItem* item : items) EXPECT_TRUE(item->Icon()->GetObject().GetComponent<eng::UiCollider>()->Enabled());
}

TEST_F(ScrollLayerTest, PassCoversTheListAndStopsAtAnItemWithoutRecord) {
  for (int n = 1; n <= 4; ++n) {
    ScrollItemTemplate r = Record("Dance", n);
    r.LevelCondition = "1";
    Add(r);
  }
  Build("Dance");
  std::vector<std::string> clicks;
  layer->OnItemClick.Add([&](ScrollItem* item) {
    clicks.push_back(item->key);
    ScrollLayer::SetIsNewSign(item->key, false);  // as the dance scene does
  });
  Wake();
  const auto& items = layer->GetScrollItems();
  for (ScrollItem* item : items) EXPECT_EQ(item->CurState(), State::New);
  in().Tap(At(0, 0));  // the first item's icon sits at the root's origin
  Frames(2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Dance_01"}));
  EXPECT_EQ(items[0]->CurState(), State::Normal);  // the pass ran right after the handler
  // With their signs cleared, these two would turn Normal if the pass reached them, as the first
  // item did. Their staying New therefore proves that it stopped at index 1.
  ScrollLayer::SetIsNewSign("Dance_03", false);
  ScrollLayer::SetIsNewSign("Dance_04", false);
  items[1]->Template = nullptr;
  layer->RefreshCurScrollList();
  EXPECT_EQ(Logged("Templete null plz fix it"), 1u);
  EXPECT_EQ(items[2]->CurState(), State::New);  // after the gap: untouched
  EXPECT_EQ(items[3]->CurState(), State::New);
}

TEST_F(ScrollLayerTest, ListWithoutScrollViewAndEmptyCategory) {
  Add(Record("Dance", 1));
  Add(Record("Dance", 2));
  Build("Dance", false);
  Wake();
  layer->SetEnabled(false);
  // Waking and switching off together account for two messages; the missing view does not keep the
  // colliders from being switched off.
  EXPECT_EQ(Logged("No Drag Component"), 2u);
  EXPECT_FALSE(layer->GetScrollItems()[1]->Icon()->GetObject().GetComponent<eng::UiCollider>()->Enabled());
  rt().Destroy(layer_object);
  Frames(1);
  // The table still holds just the two Dance records, so nothing matches this type and the list is
  // empty although the table is not.
  Build("Particle");
  Wake();
  EXPECT_TRUE(layer->GetScrollItems().empty());
  layer->SetEnabled(false);
  // The count runs over the whole test, so an unchanged 2 means that the second layer, which has a
  // view, added no message.
  EXPECT_EQ(Logged("No Drag Component"), 2u);
}

}  // namespace
