// Atlas trays: which sprites become items and where they go, the pull-out rule of each side,
// the tap toggle of the pressed form, and a kept drop that grows a fresh icon.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/drag_object.h"
#include "widgets/trays/scroll_base.h"
#include "widgets/trays/scroll_item_normal.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using Dir = ScrollBase::Direction;

// Drives an atlas tray through item generation, layout, the pull-out rule and touches. Build only
// wires the atlas, tray, grid and item template together; a test then sets offset, direction,
// canMove or handlers and calls GenerateItems itself, because items are laid out from the values
// standing at that moment. Shown reads the result back as "name:sprite" pairs, and ScreenOf gives
// the touch tests the pixel to press. The atlas and tray fields hold the latest Build alone, so
// the test that builds repeatedly destroys the old tray first.
class ScrollBaseTest : public widget_test::WidgetTest {
 protected:
  // A tray on the right of the root: "Tray" (ScrollBase) > "Grid" (panel, scroll view) >
  // "Item" (the template, at (0, 100)) > "Icon" (sprite, collider, forwarder).
  ScrollBase* Build(const std::vector<eng::AtlasSprite>& sprites, const std::string& prefix) {
    atlas = eng::Atlas::Create(rt(), "Photos");
    for (const eng::AtlasSprite& s : sprites) atlas->AddSprite(s);
    eng::Object* tray_object = eng::AddChild(rt(), &Root(), "Tray");
    tray_object->AddComponent<eng::UiPanel>()->SetDepth(8);
    eng::Object* grid = eng::AddChild(rt(), tray_object, "Grid");
    grid->AddComponent<eng::UiPanel>()->SetDepth(2);
    auto* view = grid->AddComponent<eng::UiScrollView>();
    view->movement = eng::ScrollMovement::Vertical;
    eng::Object* item = eng::AddChild(rt(), grid, "Item");
    // The layout starts from this place, so the expected positions below are counted from y = 100.
    item->GetTransform().SetLocalPosition(Vec3(0, 100, 0));
    auto* icon = eng::AddWidget<eng::UiSprite>(item, 4, "Icon");
    icon->SetDimensions(40, 60);
    eng::AddWidgetCollider(&icon->GetObject());
    auto* forwarder = icon->GetObject().AddComponent<eng::UiDragScrollView>();
    icon->GetObject().AddComponent<DragObject>()->NoTouchEffect = true;
    tray = tray_object->AddComponent<ScrollBase>();
    auto* normal = item->AddComponent<ScrollItemNormal>();
    normal->icon = eng::Ref<eng::UiSprite>(icon);
    normal->drag = eng::Ref<eng::UiDragScrollView>(forwarder);
    normal->scroll = eng::Ref<ScrollBase>(tray);
    normal->rootWidget = eng::Ref<eng::Object>(tray_object);
    normal->prefix = prefix;
    tray->itemPrefab = eng::Ref<eng::Object>(item);
    tray->atlas = eng::Ref<eng::Atlas>(atlas);
    tray->scrollView = eng::Ref<eng::UiScrollView>(view);
    tray->prefix = prefix;
    return tray;
  }
  static eng::AtlasSprite Sprite(const std::string& name, int w = 40, int h = 60) {
    eng::AtlasSprite s;
    s.name = name;
    s.width = w;
    s.height = h;
    return s;
  }
  // Where the object shows on screen, in pixels.
  Vec2 ScreenOf(eng::Object& o) {
    const Vec3 local = Root().GetTransform().InverseTransformPoint(o.GetTransform().Position());
    return At(local.x, local.y);
  }
  // Walks the indexes upward until GetItemByIndex gives null, so the list ends at the first
  // missing item and needs no count.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (int i = 0; ScrollItemBase* item = tray->GetItemByIndex(i); ++i)
      out.push_back(item->GetObject().GetName() + ":" + item->icon->SpriteName());
    return out;
  }

  eng::Atlas* atlas = nullptr;
  ScrollBase* tray = nullptr;
};

TEST_F(ScrollBaseTest, EverySpriteOfThePrefixBecomesAnItem) {
  struct Case {
    const char* name;
    std::vector<std::string> sprites;
    std::vector<std::string> shown;
  };
  std::vector<std::string> twelve;
  std::vector<std::string> twelve_shown;
  // The numbers 10 to 12 give "photo010" to "photo012"; the first ends in 0 just as the bare
  // prefix "photo0" does, yet it must still become an item.
  for (int n = 1; n <= 12; ++n) {
    twelve.push_back("photo0" + std::to_string(n));
    twelve.push_back("photo0" + std::to_string(n) + "_a");
    twelve_shown.push_back("photo0" + std::to_string(n) + ":photo0" + std::to_string(n));
  }
  // Each expected entry pairs the item's object name with its normal sprite. In the first case
  // five sprites give two items: the two "_a" forms and the bare prefix are not counted.
  const std::vector<Case> cases = {
      {"bare prefix and pressed forms", {"photo01", "photo01_a", "photo02", "photo02_a", "photo0"},
       {"photo01:photo01", "photo02:photo02"}},
      {"numbers ending in 0", twelve, twelve_shown},
      {"other prefixes", {"bg", "photo01", "rdance_01", "photo02"}, {"photo01:photo01", "photo02:photo02"}},
      // Counted, but numbered: the second item asks for "photo02", which this atlas lacks.
      {"a name ending in a", {"photo01", "photo0a"}, {"photo01:photo01", "photo02:photo02"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<eng::AtlasSprite> sprites;
    for (const std::string& n : c.sprites) sprites.push_back(Sprite(n));
    Build(sprites, "photo0");
    tray->GenerateItems();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_FALSE(tray->itemPrefab->ActiveSelf());
    tray->GenerateItems();  // once only
    EXPECT_EQ(tray->itemList.size(), c.shown.size());
    rt().Destroy(&tray->GetObject());
    Frames(1);
  }
  // Just the last case asks for a sprite its atlas lacks, and the repeated GenerateItems call must
  // not report it again.
  EXPECT_EQ(Logged("ScrollBase Tray: the atlas \"Photos\" has no sprite \"photo02\""), 1u);
}

TEST_F(ScrollBaseTest, LayoutTakesTheFirstMatchingSpritesSize) {
  // "bg" stands first in the atlas but lacks the prefix; if its 300 by 10 were taken, the column
  // would step 10 + 30 = 40 instead of 60 + 30 = 90.
  Build({Sprite("bg", 300, 10), Sprite("photo01", 40, 60), Sprite("photo02", 40, 60), Sprite("photo03", 40, 60)},
        "photo0");
  tray->offset = 30;
  tray->GenerateItems();
  // A column going down from the template's place: 60 high plus 30 apart.
  EXPECT_EQ(tray->GetItemByIndex(2)->GetTransform().LocalPosition(), Vec3(0, 100 - 2 * 90, 0));
  // Without the clearing, a second GenerateItems would leave the old column in place, and the new
  // direction would not show.
  tray->ClearItems();
  tray->dir = Dir::Bottom;
  tray->GenerateItems();
  // A bottom tray runs sideways by width: 40 + 30 = 70 per item, so the third stands at x = 140
  // with y unchanged.
  EXPECT_EQ(tray->GetItemByIndex(2)->GetTransform().LocalPosition(), Vec3(2 * 70, 100, 0));
  EXPECT_EQ(tray->GetItemByIndex(3), nullptr);
  EXPECT_EQ(tray->GetItemByIndex(-1), nullptr);
  // The destroyed item keeps its slot: a list that closed up would return the third item at index
  // 1 instead of null.
  rt().DestroyImmediate(&tray->GetItemByIndex(1)->GetObject());
  EXPECT_EQ(tray->GetItemByIndex(1), nullptr);
  EXPECT_EQ(Logged("NO Item"), 1u);
}

TEST_F(ScrollBaseTest, PullOutRuleOfEachSide) {
  struct Case {
    Dir dir;
    Vec2 step;
    bool pulls;
  };
  // With an offset of 5, a step of 6 towards the pull side passes and 4 does not. The step across
  // it may reach 10 but not 11: Right with (-6, 4) pulls, (-6, 11) does not. Left mirrors Right,
  // and Top refuses even a step of 50.
  const std::vector<Case> cases = {
      {Dir::Right, {-6, 4}, true},   {Dir::Right, {-6, 11}, false}, {Dir::Right, {-4, 0}, false},
      {Dir::Right, {6, 0}, false},   {Dir::Bottom, {3, -6}, true},  {Dir::Bottom, {11, -6}, false},
      {Dir::Bottom, {0, 6}, false},  {Dir::Left, {6, 4}, true},     {Dir::Left, {-6, 4}, false},
      {Dir::Left, {6, 11}, false},   {Dir::LeftRignt, {6, -10}, true}, {Dir::Top, {0, 50}, false},
  };
  Build({Sprite("photo01")}, "photo0");
  tray->dragOffset = -5;  // the sign is the side's, not the scene data's
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dir));
    SCOPED_TRACE(c.step.x);
    tray->dir = c.dir;
    EXPECT_EQ(tray->PullsOut(c.step), c.pulls);
  }
  tray->dir = Dir::Right;
  EXPECT_EQ(tray->GetDragOffset(), -5.0f);
  tray->dir = Dir::Left;
  EXPECT_EQ(tray->GetDragOffset(), 5.0f);
}

TEST_F(ScrollBaseTest, TapTogglesThePressedFormWhenItemsStay) {
  Build({Sprite("rdance_01"), Sprite("rdance_01_a"), Sprite("rdance_02")}, "rdance_0");
  // Items that stay in the tray answer a tap by switching between the normal name and its "_a"
  // form.
  tray->canMove = false;
  tray->GenerateItems();
  Frames(1);
  ScrollItemBase* first = tray->GetItemByIndex(0);
  const Vec2 screen = ScreenOf(first->icon->GetObject());
  in().Tap(screen);
  Frames(3);
  EXPECT_EQ(first->icon->SpriteName(), "rdance_01_a");
  in().Tap(screen);
  Frames(3);
  EXPECT_EQ(first->icon->SpriteName(), "rdance_01");
}

TEST_F(ScrollBaseTest, AcceptedDropLeavesTheIconAndGrowsAFreshOne) {
  Build({Sprite("photo01"), Sprite("photo02")}, "photo0");
  tray->GenerateItems();
  std::vector<std::string> calls;
  tray->OnItemMoving = [&](ScrollItemBase*) { return true; };
  tray->OnItemMoveEnd = [&](ScrollItemBase* item) { calls.push_back("end " + std::to_string(item->index)); };
  Frames(1);
  ScrollItemBase* first = tray->GetItemByIndex(0);
  // Kept aside because the item's icon field is given a fresh sprite once this one is dropped.
  eng::UiSprite* dragged = first->icon.Get();
  const Vec2 p = ScreenOf(dragged->GetObject());
  in().PressTouch(0, p);
  Frames(1);
  in().MoveTouch(0, p + Vec2(-30, 2));
  Frames(1);
  // The tray is switched off from the pull until the release, so it is tested at both ends of the
  // drag.
  EXPECT_FALSE(tray->Enabled());
  in().MoveTouch(0, p + Vec2(-200, 40));
  Frames(1);
  in().ReleaseTouch(0);
  Frames(1);
  EXPECT_TRUE(tray->Enabled());
  EXPECT_EQ(calls, (std::vector<std::string>{"end 0"}));
  EXPECT_NEAR(ScreenOf(dragged->GetObject()).x, p.x - 200, 1.0f);  // stays where it was dropped
  ASSERT_NE(first->icon.Get(), dragged);
  EXPECT_EQ(first->icon->GetTransform().LocalScale(), Vec3(0, 0, 1));
  Frames(20);
  EXPECT_NEAR(first->icon->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(dragged->GetObject().GetComponent<eng::UiDragScrollView>(), nullptr);
  // A later tap without a drag step clones nothing.
  eng::UiSprite* fresh = first->icon.Get();
  in().Tap(p);
  Frames(30);
  EXPECT_EQ(first->icon.Get(), fresh);
}

}  // namespace
