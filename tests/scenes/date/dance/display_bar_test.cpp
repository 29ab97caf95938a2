// The move slot bar: taps fill the first free slot, drops make room, bar icons move, close and
// delete, and a full bar refuses with "ShowNullPop".

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tools.h"
#include "framework/utils/game_utils.h"
#include "scenes/date/dance/display_bar.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/buttons/bar_item.h"
#include "widgets/drag_object.h"

namespace {

// Builds a bar of four slots with a hidden close button by hand and plays taps, drops and drags on
// it. Icons are made outside the bar and handed over by direct calls or moved by simulated input;
// time must then advance for their animations to finish before the order is read. Events sent
// through GameUtils and preview callbacks collect in two lists, which the tests compare with what
// they expect.
class DisplayBarTest : public widget_test::WidgetTest {
 protected:
  DisplayBarTest() {
    rt().Types().Add<DisplayBar>();
    rt().Types().Add<GameUtils>();
    utils = rt().CreateObject("GameUtils")->AddComponent<GameUtils>();
    // Each listener stores its event's name, so the list keeps both which events came and their
    // order.
    for (const char* e : {"ShowNullPop", "showNextButton", "disableScroll", "enableScroll"})
      utils->addEvent(e, [this, e] { events.push_back(e); });
    eng::Object* top = rt().Find("UI Root/Screen_Top");
    if (!top) top = rt().CreateObject("Screen_Top", &Root());
    top->SetLayer(eng::LayerTable::kUI);
    bar_object = rt().CreateObject("Bar", top);
    bar_object->SetLayer(eng::LayerTable::kUI);
    for (int i = 0; i < 4; ++i) {
      auto* slot = eng::AddWidget<eng::UiWidget>(bar_object, 1, "Item" + std::to_string(i + 1));
      slot->SetDimensions(100, 100);
      // The slot centres lie 113 apart at x = -398, -285, -172 and -59; the tests work out their
      // expected positions from the same numbers.
      slot->GetTransform().SetLocalPosition(eng::Vec3(-398 + 113 * i, -60, 0));
      eng::AddWidgetCollider(&slot->GetObject());
      slot->GetObject().AddComponent<BarItem>();
    }
    auto* close = eng::AddWidget<eng::UiWidget>(bar_object, 9, "close");
    close->SetDimensions(30, 30);
    eng::AddWidgetCollider(&close->GetObject());
    close->GetObject().SetActive(false);
    bar = bar_object->AddComponent<DisplayBar>();
    bar->close = &close->GetObject();
    // The sign carries the reset flag: type 1 with reset is stored as 1, without it as -1. Type 0
    // would look the same both ways.
    bar->changeCallBack.Add([this](int type, bool reset) { previews.push_back(type * (reset ? 1 : -1)); });
    Frames(1);
  }
  eng::Object* Icon(int type) {
    // Placed under the root and not the bar, like an icon that has not been chosen yet.
    auto* icon = eng::AddWidget<eng::UiSprite>(&Root(), 5, "Icon" + std::to_string(type));
    icon->SetDimensions(80, 80);
    eng::AddWidgetCollider(&icon->GetObject());
    return &icon->GetObject();
  }
  // Screen point of slot i's centre.
  eng::Vec2 Slot(int i) {
    // The bar's parent may sit off the centre, so its position is added before converting to a
    // screen point.
    const eng::Vec3 top = bar_object->Parent()->GetTransform().LocalPosition();
    return At(top.x - 398 + 113.0f * i, top.y - 60);
  }
  void Tap(int type) {
    bar->changeItemClick(Icon(type), type);
    // Lets the icon grow to its full scale before the next action.
    Advance(0.3f);
  }
  void Drag(eng::Vec2 from, eng::Vec2 to) {
    in().Drag(from, to, 12);
    Advance(1.0f);
  }

  GameUtils* utils = nullptr;
  eng::Object* bar_object = nullptr;
  DisplayBar* bar = nullptr;
  std::vector<std::string> events;
  std::vector<int> previews;
};

TEST_F(DisplayBarTest, TapsFillTheFirstFreeSlotGrowingToTheirScale) {
  eng::Object* first = Icon(4);
  bar->changeItemClick(first, 4);
  // The icon takes its place at once and only its scale is animated, starting from 0.
  EXPECT_EQ(first->GetTransform().LocalPosition(), eng::Vec3(-398, -60, 0));
  EXPECT_EQ(first->GetTransform().LocalScale(), eng::Vec3(0));
  Advance(0.1f);
  // Read in the middle of the growth, so the value must lie strictly between nothing and the final
  // 0.8.
  const float half = first->GetTransform().LocalScale().x;
  EXPECT_GT(half, 0.1f);
  EXPECT_LT(half, 0.75f);
  Advance(0.2f);
  EXPECT_NEAR(first->GetTransform().LocalScale().x, 0.8f, 1e-4f);
  Tap(7);
  Tap(2);
  EXPECT_EQ(bar->getOrder(), (std::vector<int>{4, 7, 2}));
  EXPECT_EQ(bar->getCurrentItemNum(), 3);
  EXPECT_FALSE(bar->isFull());
  Tap(9);
  EXPECT_TRUE(bar->isFull());
  // The list is compared as a whole: filling all four slots raises this event once and no other.
  EXPECT_EQ(events, std::vector<std::string>{"ShowNullPop"});
  EXPECT_NE(first->FindChild("Close"), nullptr) << "every placed icon has its close button";
}

TEST_F(DisplayBarTest, DropsMakeRoomAtTheirSlotOrLandAfterTheLastIcon) {
  struct Case {
    std::vector<int> before;
    int slot;
    std::vector<int> after;
  };
  // Dropping 9 on slot 1 of {0, 1, 2} pushes 1 and 2 along and gives {0, 9, 1, 2}. Dropping it on
  // slot 3 of {0, 1} leaves no gap: it lands in slot 2.
  const Case cases[] = {
      {{0, 1, 2}, 1, {0, 9, 1, 2}},
      {{0, 1, 2}, 0, {9, 0, 1, 2}},
      {{0, 1}, 3, {0, 1, 9}},
      {{}, 2, {9}},
  };
  for (const Case& c : cases) {
    // Empties the bar between rows. The slot's node is cleared along with the icon, so the taps
    // below find every slot free.
    for (const eng::Ref<BarItem>& slot : bar->markList)
      if (slot->node) {
        rt().DestroyImmediate(slot->node.Get());
        slot->node = nullptr;
      }
    for (int type : c.before) Tap(type);
    bar->changeItem(Icon(9), bar->getMarkByIndex(c.slot), 9);
    Advance(0.8f);
    EXPECT_EQ(bar->getOrder(), c.after) << "dropped on slot " << c.slot;
    for (int i = 0; i < static_cast<int>(c.after.size()); ++i)
      EXPECT_EQ(bar->getNodeByIndex(i)->GetTransform().LocalPosition(), eng::Vec3(-398 + 113 * i, -60, 0))
          << "icons sit at their slots";
  }
}

TEST_F(DisplayBarTest, TheCloseButtonRemovesItsIconAndClosesTheGap) {
  for (int type : {5, 6, 7}) Tap(type);
  // This reference turns false once its object is destroyed, so it can be tested after the
  // removal.
  const eng::Ref<eng::Object> middle(bar->getNodeByIndex(1));
  in().Tap(Slot(1) + eng::Vec2(20, 40));  // the close button: (80 / 4, 80 / 2) from the centre, scaled 0.8
  Advance(1.0f);
  EXPECT_EQ(bar->getOrder(), (std::vector<int>{5, 7}));
  EXPECT_FALSE(middle) << "the removed icon is destroyed";
  // Icon 7 has slid from slot 2 to slot 1: -398 + 113 = -285.
  EXPECT_EQ(bar->getNodeByIndex(1)->GetTransform().LocalPosition(), eng::Vec3(-285, -60, 0));
  EXPECT_EQ(events, std::vector<std::string>{"showNextButton"});
}

TEST_F(DisplayBarTest, BarIconsStayWhenLeftInTheirSlotMoveToAnotherAndGoWhenDraggedOff) {
  for (int type : {1, 2, 3, 4}) Tap(type);
  // Pressed and let go in its own slot: back in place, no preview.
  Drag(Slot(2) - eng::Vec2(15, 15), Slot(2) - eng::Vec2(5, 10));
  // The press starts 15 left of and below the centre, away from the close button at the upper
  // right, so it drags the icon and does not close it.
  EXPECT_EQ(bar->getOrder(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(previews.empty());
  // From slot 0 onto slot 2 of the full bar: the gap closes and it goes in at slot 2.
  Drag(Slot(0) - eng::Vec2(15, 15), Slot(2) - eng::Vec2(15, 15));
  // Taking 1 out of {1, 2, 3, 4} leaves {2, 3, 4}; putting it in at index 2 gives {2, 3, 1, 4}.
  EXPECT_EQ(bar->getOrder(), (std::vector<int>{2, 3, 1, 4}));
  EXPECT_EQ(previews, std::vector<int>{1});
  // Off the bar: deleted, and the next button rule runs.
  events.clear();
  // Icon 4 sits in slot 3 after the last move, and the drag ends far from the bar.
  Drag(Slot(3) - eng::Vec2(15, 15), At(0, 300));
  EXPECT_EQ(bar->getOrder(), (std::vector<int>{2, 3, 1}));
  // Only the presence of the two events is checked, so their order and other events in between do
  // not matter.
  EXPECT_NE(std::find(events.begin(), events.end(), "showNextButton"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "enableScroll"), events.end());
}

}  // namespace
