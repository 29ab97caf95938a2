// Tray items: the event orders of the four gestures, the pull-out rule, a kept and a refused
// drop, the marks, the collision icon, copies of the icon, templates that lack children, and
// the template a run of items shares.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "framework/utils/scene_object_utils.h"
#include "tests/widgets/trays/tray_fixture.h"
#include "widgets/drag_object.h"
#include "widgets/trays/scroll_item.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using Events = std::vector<std::string>;

// The fixture turns an item's events into a list of words, so that a test can compare a whole
// gesture at once. The item lies in "page", a lifted icon moves under "pages", and Pull() leads
// finger 0 along a path; with false as its last argument the finger stays down.
class ScrollItemTest : public tray_test::TrayTest {
 protected:
  // The answer is what the item hears from OnMoveEnd: true keeps the icon where it was dropped,
  // false sends it back to the tray. The reported drop point is kept in dropped_at for tests that
  // check it.
  ScrollItem* Make(const ScrollItemTemplate& record, Vec2 dragValue, bool answer = false) {
    ScrollItem* item = ScrollItem::Generate(tray_test::kItemTemplate, &record, page, Vec3(0.0f), dragValue);
    EXPECT_NE(item, nullptr);
    item->OnTouchBegin.Add([this](ScrollItem*) { events.push_back("begin"); });
    item->OnTouchEnd.Add([this](ScrollItem*) { events.push_back("end"); });
    item->OnDragOut.Add([this](ScrollItem*) { events.push_back("dragOut"); });
    item->OnClick.Add([this](ScrollItem*) { events.push_back("click"); });
    item->OnMoving.Add([this](ScrollItem*, Vec3) { events.push_back("moving"); });
    item->OnMoveEnd.Add([this, answer](ScrollItem*, Vec3 pos) {
      events.push_back("moveEnd");
      dropped_at = pos;
      return answer;
    });
    item->OnReturnBack.Add([this](ScrollItem*) { events.push_back("returnBack"); });
    Frames(1);  // start and first redraw
    return item;
  }
  static eng::Object& IconOf(ScrollItem* item) { return item->Icon()->GetObject(); }

  Events events;
  Vec3 dropped_at{0.0f};
};

TEST_F(ScrollItemTest, EventOrdersOfTheFourGestures) {
  struct Case {
    const char* name;
    bool can_drag;
    bool answer;
    std::vector<Vec2> path;
    Events expected;
  };
  // The drag value (0, 30) asks for an upward pull, so the downward path scrolls and ends without
  // a click. A pulled item that cannot be dragged clicks at once and gets no "end". The step that
  // lifts gives "dragOut" and each later one "moving"; a kept drop closes with "returnBack", a
  // refused one with "moveEnd".
  const std::vector<Case> cases = {
      {"tap", true, false, {}, {"begin", "end", "click"}},
      {"scroll", true, false, {At(0, -40), At(0, -60)}, {"begin", "end"}},
      {"pull-click", false, false, {At(0, 40), At(0, 60)}, {"begin", "click"}},
      {"lift and kept drop", true, true, {At(0, 40), At(-100, 100), At(-200, 120)},
       {"begin", "dragOut", "moving", "moving", "end", "moveEnd", "returnBack"}},
      {"lift and refused drop", true, false, {At(0, 40), At(-100, 100)},
       {"begin", "dragOut", "moving", "end", "moveEnd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table.Clear();
    events.clear();
    ScrollItem* item = Make(Add(Record("Brow", 1, c.can_drag)), Vec2(0, 30), c.answer);
    Pull(At(0, 0), c.path);
    // Long enough for a refused icon to fly home, so that a late event would also land in the
    // list.
    Frames(40);
    EXPECT_EQ(events, c.expected);
    // A kept icon hangs under "pages", outside its item, so it is destroyed by itself before the
    // page is replaced.
    rt().DestroyImmediate(&IconOf(item));
    NewPage();
  }
}

// Drag value, record and state against one step of the finger from the press.
TEST_F(ScrollItemTest, PullOutRule) {
  struct Case {
    const char* name;
    Vec2 drag_value;
    bool can_drag;
    ScrollItem::State state;
    Vec2 step;
    bool lifted;
    bool clicked;
  };
  using S = ScrollItem::State;
  // The drag value gives axis, direction and distance: for (0, 30), 31 up passes and 29 up or 31
  // down does not; for (-40, 0), 41 to the left passes. Sideways travel must stay below 30 for an
  // item that lifts and below 25 for one that clicks instead; the limits themselves already fail.
  // A level-limited item clicks even though its record allows dragging.
  const std::vector<Case> cases = {
      {"up 31, sideways 29", {0, 30}, true, S::Normal, {29, 31}, true, false},
      {"up 31, sideways 30.5", {0, 30}, true, S::Normal, {30.5f, 31}, false, false},
      {"up 31, sideways 30", {0, 30}, true, S::Normal, {30, 31}, false, false},
      {"up 29", {0, 30}, true, S::Normal, {0, 29}, false, false},
      {"down 31 scrolls", {0, 30}, true, S::Normal, {0, -31}, false, false},
      {"selected lifts too", {0, 30}, true, S::Selected, {0, 31}, true, false},
      {"not draggable, sideways 24", {0, 30}, false, S::Normal, {24, 31}, false, true},
      {"not draggable, sideways 25.5", {0, 30}, false, S::Normal, {25.5f, 31}, false, false},
      {"not draggable, sideways 25", {0, 30}, false, S::Normal, {25, 31}, false, false},
      {"level limit clicks", {0, 30}, true, S::LevelLimit, {0, 31}, false, true},
      {"left 41 on x", {-40, 0}, true, S::Normal, {-41, 5}, true, false},
      {"left 39 on x", {-40, 0}, true, S::Normal, {-39, 5}, false, false},
      {"right 41 on x", {-40, 0}, true, S::Normal, {41, 0}, false, false},
      {"zero opens either way", {0, 0}, true, S::Normal, {-12, -3}, true, false},
      {"zero, too far sideways", {0, 0}, true, S::Normal, {40, -3}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table.Clear();
    events.clear();
    ScrollItem* item = Make(Add(Record("Brow", 1, c.can_drag)), c.drag_value);
    item->SetCurState(c.state);
    Pull(At(0, 0), {At(c.step.x, c.step.y)}, false);
    // Checked while the finger is still down. A lift shows both as the icon's move to "pages" and
    // as CanDragMove, and the two have to agree.
    EXPECT_EQ(IconOf(item).Parent() == pages, c.lifted);
    EXPECT_EQ(item->IconDrag()->CanDragMove, c.lifted);
    EXPECT_EQ(std::count(events.begin(), events.end(), "click"), c.clicked ? 1 : 0);
    in().ReleaseTouch(0);
    Frames(40);
    rt().DestroyImmediate(&IconOf(item));
    NewPage();
  }
}

TEST_F(ScrollItemTest, NonDraggablePulledTwiceClicksOnce) {
  ScrollItem* item = Make(Add(Record("Brow", 1, false)), Vec2(0, 30));
  Pull(At(0, 0), {At(0, 40)}, false);
  // The touch is gone: a second pull of the same finger reaches nothing.
  in().MoveTouch(0, At(0, 90));
  Frames(1);
  in().ReleaseTouch(0);
  Frames(30);
  EXPECT_EQ(events, (Events{"begin", "click"}));
  EXPECT_NEAR(IconOf(item).GetTransform().LocalScale().x, 1.0f, 1e-4f);  // the bounce was undone
}

TEST_F(ScrollItemTest, KeptDropSettlesWhereItWasDropped) {
  ScrollItemTemplate r = Record("Brow", 1);
  r.Collision = "(0, 20, 0)";
  ScrollItem* item = Make(Add(r), Vec2(0, 30), true);
  eng::Object& icon = IconOf(item);
  Pull(At(0, 0), {At(0, 40), At(-150, 60)}, false);
  Frames(15);  // the smooth steps reach the finger
  in().ReleaseTouch(0);
  Frames(1);
  EXPECT_EQ(icon.Parent(), pages);
  // The collider is off right after the release and is still off at the end, so the settled icon
  // does not take touches as it did in the tray.
  EXPECT_FALSE(icon.GetComponent<eng::UiCollider>()->Enabled());
  // The reported point is the "Collision" child, 20 units above the icon's centre.
  EXPECT_NEAR(dropped_at.y - icon.GetTransform().Position().y, 20.0f * icon.GetTransform().LossyScale().y, 1e-3f);
  Frames(20);
  EXPECT_LT(std::abs(icon.GetTransform().LocalScale().x - 1.0f), 1e-4f);
  const Vec3 settled = icon.GetTransform().LocalPosition();
  EXPECT_NEAR(settled.x, -150.0f, 1.0f);
  // Another 30 frames rule out a late flight home: a refused icon is back within 40 frames of its
  // release, as the next test shows.
  Frames(30);
  EXPECT_EQ(icon.Parent(), pages);
  EXPECT_FALSE(icon.GetComponent<eng::UiCollider>()->Enabled());
}

TEST_F(ScrollItemTest, RefusedDropFliesBackAndRestoresTheTrayLook) {
  ScrollItemTemplate r = Record("Eyeshadow", 1);
  r.IconDrag = "Icon_eyeshadow";
  // Sprite name and local position, parted by "|": the extra icon shows Icon_eyeshadow_01a at (0,
  // 141, 0).
  r.CollisionIcon = "Icon_eyeshadow_01a|(0, 141, 0)";
  ScrollItem* item = Make(Add(r), Vec2(0, 30), false);
  eng::Object& icon = IconOf(item);
  eng::UiPanel* page_panel = page->GetComponent<eng::UiPanel>();
  // The second round lifts the same icon again, which works only if the first return gave it back
  // its parent and collider. The extra icon has to be reused as well, or the child count would be
  // 4.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Pull(At(0, 0), {At(0, 40), At(-80, 50)}, false);
    EXPECT_EQ(item->Icon()->SpriteName(), "Icon_eyeshadow");
    // The sprite's panel has to follow its parent: the panel of "pages" while the icon is lifted,
    // and the page's own panel once it is home.
    EXPECT_EQ(item->Icon()->Panel(), pages->GetComponent<eng::UiPanel>());
    eng::Object* extra = YxUtilsSceneObjects::FindGameObjectByName(&icon, "collisionIcon");
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->ActiveSelf());
    EXPECT_EQ(extra->GetComponent<eng::UiSprite>()->SpriteName(), "Icon_eyeshadow_01a");
    EXPECT_EQ(extra->GetComponent<eng::UiSprite>()->Depth(), 2);
    EXPECT_EQ(extra->GetTransform().LocalPosition(), Vec3(0, 141, 0));
    EXPECT_EQ(icon.ChildCount(), 3);  // "Offset", "Collision" and one collision icon
    in().ReleaseTouch(0);
    Frames(40);
    EXPECT_EQ(icon.Parent(), &item->GetObject());
    EXPECT_LT(glm::length(icon.GetTransform().LocalPosition()), 1e-3f);
    EXPECT_EQ(item->Icon()->SpriteName(), "Icon_brow_01");
    EXPECT_EQ(item->Icon()->Panel(), page_panel);
    EXPECT_FALSE(extra->ActiveSelf());
    EXPECT_TRUE(icon.GetComponent<eng::UiCollider>()->Enabled());
  }
}

// Lifting leaves the icon where it stood, stops the page scrolling under the finger and aims
// the icon's grab point ("Offset", 49 units below its centre) at the finger.
TEST_F(ScrollItemTest, ALiftedIconLeavesThePageScrollAndHangsFromItsGrabPoint) {
  ScrollItemTemplate r = Record("Brow", 1);
  r.Offset = "(0, -49, 0)";
  ScrollItem* item = Make(Add(r), Vec2(0, 30));
  eng::Object& icon = IconOf(item);
  // Taken in world space, because the local position changes with the parent when the icon goes
  // under "pages".
  const Vec3 before = icon.GetTransform().Position();
  const float page_y = page->GetTransform().LocalPosition().y;
  Pull(At(0, 0), {At(0, 40)}, false);
  ASSERT_EQ(icon.Parent(), pages);
  EXPECT_LT(glm::length(icon.GetTransform().Position() - before), 1e-4f);
  const Vec3 aim = item->IconDrag()->RealPos();  // in the parent's ("Pages") units
  EXPECT_NEAR(aim.x, 0.0f, 0.5f);
  // For a point 49 below the centre to meet the finger, the centre has to aim 49 above it: 40 + 49
  // = 89.
  EXPECT_NEAR(aim.y, 40.0f + 49.0f, 1.5f);
  for (Vec2 p : {At(0, 90), At(0, 140), At(-50, 200)}) {
    in().MoveTouch(0, p);
    Frames(1);
  }
  // The finger went on from 40 to 200 upwards, which would have scrolled a page still tied to it.
  // The exact comparison allows no drift at all.
  EXPECT_EQ(page->GetTransform().LocalPosition().y, page_y);
  in().ReleaseTouch(0);
  Frames(40);
}

TEST_F(ScrollItemTest, ARecordWithoutADragIconKeepsItsTrayIconWhenLifted) {
  ScrollItemTemplate r = Record("Brow", 1);
  r.IconDrag = "";
  ScrollItem* item = Make(Add(r), Vec2(0, 30), false);
  Pull(At(0, 0), {At(0, 40), At(-80, 50)}, false);
  ASSERT_EQ(IconOf(item).Parent(), pages);  // lifted
  EXPECT_EQ(item->Icon()->SpriteName(), "Icon_brow_01");
  EXPECT_NE(item->Icon()->GetAtlasSprite(), nullptr);
  in().ReleaseTouch(0);
  Frames(40);
  EXPECT_EQ(item->Icon()->SpriteName(), "Icon_brow_01");
  // This goes through the whole log, so an error written at the lift or at the return fails the
  // test as well.
  for (const eng::LogRecord& rec : log().Records()) EXPECT_NE(rec.level, eng::LogLevel::Error) << rec.text;
}

// A finger that scrolls the page over an icon leaves it in the tray with its press bounce
// standing until the release sends it home; nothing is chosen.
TEST_F(ScrollItemTest, AScrollTouchKeepsTheIconPressedInItsTray) {
  ScrollItem* item = Make(Add(Record("Brow", 1)), Vec2(0, 30));
  eng::Object& icon = IconOf(item);
  const float page_y = page->GetTransform().LocalPosition().y;
  // Each step goes down, against the upward drag value, so the pull-out rule does not apply and
  // the page takes the movement.
  Pull(At(0, 0), {At(0, -40), At(0, -80), At(0, -120)}, false);
  Frames(10);  // past the press effect
  EXPECT_EQ(icon.Parent(), &item->GetObject());
  EXPECT_FALSE(item->IconDrag()->CanDragMove);
  EXPECT_NEAR(icon.GetTransform().LocalScale().x, 1.1f, 1e-3f);
  EXPECT_LT(page->GetTransform().LocalPosition().y, page_y - 20.0f);  // the page followed the finger
  EXPECT_EQ(item->IconDrag()->TouchId(), 0);  // the touch is still the icon's
  in().ReleaseTouch(0);
  Frames(40);
  EXPECT_NEAR(icon.GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(events, (Events{"begin", "end"}));
}

TEST_F(ScrollItemTest, MarksFadeOnTheFrameAfterAChange) {
  ScrollItemTemplate paint = Record("Lipstick", 2);
  paint.IsPaintbrush = true;
  paint.LevelCondition = "7";
  ScrollItem* item = Make(Add(Record("Brow", 1)), Vec2(0, 30));
  ScrollItem* brush = Make(Add(paint), Vec2(0, 30));
  const auto alpha = [](ScrollItem* it, const char* name) {
    return YxUtilsSceneObjects::FindComponent<eng::UiSprite>(&it->GetObject(), name)->Alpha();
  };
  EXPECT_EQ(alpha(item, "Selected"), 0.0f);
  item->SetCurState(ScrollItem::State::Selected);
  EXPECT_EQ(alpha(item, "Selected"), 0.0f);  // drawn on the next frame
  // One frame to draw the change and start the fade, then 18 more for the fade to finish.
  Frames(1);
  Frames(18);
  EXPECT_EQ(alpha(item, "Selected"), 1.0f);
  item->SetCurState(ScrollItem::State::New);
  Frames(20);
  EXPECT_EQ(alpha(item, "Selected"), 0.0f);
  EXPECT_EQ(alpha(item, "New"), 1.0f);
  // The item of a paintbrush record has its "Selected" mark switched off, so the lookup used here
  // has to be one that returns inactive children too.
  EXPECT_FALSE(YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&brush->GetObject(), "Selected")->ActiveSelf());
  brush->SetCurState(ScrollItem::State::LevelLimit);
  Frames(20);
  EXPECT_EQ(alpha(brush, "Level"), 1.0f);
  EXPECT_EQ(YxUtilsSceneObjects::FindComponent<eng::UiLabel>(&brush->GetObject(), "LevelLab")->Text(), "Lv.7");
}

TEST_F(ScrollItemTest, CloneIconWithEventsGrowsAndAnswersTouches) {
  ScrollItem* item = Make(Add(Record("Brow", 1)), Vec2(0, 30), true);
  eng::UiSprite* first = item->Icon();
  eng::UiSprite* marker = item->CloneIcon(false);
  // With false the copy is a plain picture: it has no DragObject, and the item keeps its own icon.
  // With true, further down, the copy becomes the item's icon and the old one stays in the scene.
  EXPECT_EQ(item->Icon(), first);
  EXPECT_EQ(marker->GetObject().GetComponent<DragObject>(), nullptr);
  rt().Destroy(&marker->GetObject());
  Pull(At(0, 0), {At(0, 40), At(-150, 60)});  // kept: the old icon stays in the scene
  eng::UiSprite* fresh = item->CloneIcon(true);
  EXPECT_EQ(item->Icon(), fresh);
  // The new icon starts with zero width and height and grows: it is partway after 10 frames and at
  // full size after 25.
  EXPECT_EQ(fresh->GetObject().GetTransform().LocalScale(), Vec3(0, 0, 1));
  Frames(10);
  EXPECT_GT(fresh->GetObject().GetTransform().LocalScale().x, 0.3f);
  EXPECT_LT(fresh->GetObject().GetTransform().LocalScale().x, 0.9f);
  Frames(15);
  EXPECT_NEAR(fresh->GetObject().GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(first->GetObject().GetComponent<eng::UiDragScrollView>(), nullptr);
  EXPECT_NE(fresh->GetObject().GetComponent<eng::UiDragScrollView>(), nullptr);
  // The first pull left its own events in the list, so they are cleared to compare the tap alone.
  // The handlers sit on the item, and the new icon reports through them without being wired again.
  events.clear();
  Pull(At(0, 0), {});
  EXPECT_EQ(events, (Events{"begin", "end", "click"}));
}

TEST_F(ScrollItemTest, MissingChildrenAndSpritesAreNamed) {
  eng::Object* bare = eng::AddChild(rt(), page, "Bare");
  bare->SetActive(false);
  auto* item = bare->AddComponent<ScrollItem>();
  // The key is set while the object is inactive, because the messages logged once it wakes name
  // the item by it.
  item->key = "Brow_01";
  bare->SetActive(true);
  Frames(1);
  EXPECT_EQ(Logged("ScrollItem Brow_01: the item template has no \"Icon\""), 1u);
  EXPECT_EQ(Logged("ScrollItem Brow_01: the item template has no \"LevelLab\""), 1u);
  item->SetCurState(ScrollItem::State::LevelLimit);
  Frames(2);  // redraws without marks

  ScrollItemTemplate r = Record("Brow", 2);
  r.Icon = "no_such_icon";
  // Make() also expects an item that is not null: an unknown sprite name is logged but does not
  // stop the item from being made.
  Make(Add(r), Vec2(0, 30));
  EXPECT_EQ(Logged("ScrollItem Brow_02: the atlas has no sprite \"no_such_icon\""), 1u);
  EXPECT_EQ(ScrollItem::Generate("UI/Prefabs/Tray/Missing", &r, page, Vec3(0.0f), Vec2(0.0f)), nullptr);
  EXPECT_EQ(Logged("ScrollItem: no item template at \"UI/Prefabs/Tray/Missing\""), 1u);
}

TEST_F(ScrollItemTest, ARunOfItemsLoadsItsTemplateOnceAndAgainWhenItHasGone) {
  eng::Resources& resources = eng::Resources::Of(rt());
  const std::string path = tray_test::kItemTemplate;
  const std::string kind = eng::TemplateAsset::AssetKind();
  ScrollItemPrefab prefab(path);
  const eng::TemplateAsset* first = prefab.Get();
  ASSERT_NE(first, nullptr);
  // The holder hands out the very asset that Resources finds under this path and kind, not a copy
  // of it.
  EXPECT_EQ(first, resources.Find(path, kind));
  const ScrollItemTemplate& record = Add(Record("Brow", 1));
  ASSERT_NE(ScrollItem::Generate(prefab, &record, page, Vec3(0.0f), Vec2(0.0f)), nullptr);
  EXPECT_EQ(prefab.Get(), first);

  // Released (an unload between two items): the next item loads it again, the gone one is
  // never used.
  resources.Release(const_cast<eng::TemplateAsset*>(first));
  // If the asset were still loaded, the checks below would pass without a reload, so the test
  // stops here in that case.
  ASSERT_EQ(resources.Find(path, kind), nullptr);
  ScrollItem* item = ScrollItem::Generate(prefab, &record, page, Vec3(0.0f), Vec2(0.0f));
  ASSERT_NE(item, nullptr);
  EXPECT_NE(resources.Find(path, kind), nullptr);
  // Compared with a fresh lookup and not with "first", which points to the asset that was
  // released.
  EXPECT_EQ(prefab.Get(), resources.Find(path, kind));
  ASSERT_NE(item->GetObject().FindChild("Icon"), nullptr);
  // The item's root alone takes its page's layer.
  const int ui = item->GetObject().FindChild("Icon")->Layer();
  // A layer that differs from the template's tells the two apart: the root must read ui + 1 while
  // "Icon" keeps ui.
  page->SetLayer(ui + 1);
  ScrollItem* moved = ScrollItem::Generate(prefab, &record, page, Vec3(0.0f), Vec2(0.0f));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetObject().Layer(), ui + 1);
  EXPECT_EQ(moved->GetObject().FindChild("Icon")->Layer(), ui);

  ScrollItemPrefab missing("UI/Prefabs/Tray/Missing");
  EXPECT_EQ(missing.Get(), nullptr);
}

}  // namespace
