// The UI root's scale, screen anchors, grids and springs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_springs.h"
#include "engine/ui/ui_anchor.h"
#include "ui_fixture.h"

namespace eng {
namespace {

using Layout = UiTest;

TEST_F(Layout, TheRootDecidesUiUnitsPerPixel) {
  struct Case {
    UiScaling style;
    // The manual height matters to the fixed size style alone; the pixel perfect cases leave it at
    // 0.
    int manual, screen_height;
    int active;
    float adjustment;
  };
  // Pixel perfect takes the screen height, held between 320 and 1536. The adjustment is active
  // height over screen height: 1536 / 2048 = 0.75, 320 / 200 = 1.6 and 1536 / 768 = 2.
  const Case cases[] = {
      {UiScaling::PixelPerfect, 0, 768, 768, 1.0f},
      {UiScaling::PixelPerfect, 0, 2048, 1536, 0.75f},  // above the maximum height
      {UiScaling::PixelPerfect, 0, 200, 320, 1.6f},     // below the minimum height
      {UiScaling::FixedSize, 1536, 768, 1536, 2.0f},
  };
  for (const Case& c : cases) {
    root().scaling_style = c.style;
    root().manual_height = c.manual;
    rt().Service<Screen>().SetSize(1024, c.screen_height);
    // The root takes up the new size in its frame update, so a frame has to pass before its scale
    // is read.
    Frames(1);
    EXPECT_EQ(root().ActiveHeight(), c.active);
    EXPECT_FLOAT_EQ(root().PixelSizeAdjustment(), c.adjustment);
    // With this scale the active height in UI units spans exactly two world units, whatever the
    // screen's size.
    EXPECT_FLOAT_EQ(root_object().GetTransform().LocalScale().y, 2.0f / float(c.active));
  }
}

TEST_F(Layout, TheNineAnchorsSitAtTheirSidesOfTheScreenAndFollowItsSize) {
  // The second screen is taller than wide, so both axes change between the passes.
  for (Vec2 screen : {Vec2(1024, 768), Vec2(800, 1280)}) {
    rt().Service<Screen>().SetSize(int(screen.x), int(screen.y));
    Frames(1);
    for (int i = 0; i < kAnchorSideCount; ++i) {
      // The loop relies on the sides being numbered from 0 without gaps up to kAnchorSideCount.
      auto side = static_cast<AnchorSide>(i);
      Object* a = rt().Find("UI Root/Screen_" + std::string(AnchorSideName(side)));
      ASSERT_NE(a, nullptr) << AnchorSideName(side);
      Vec3 s = ui_camera().WorldToScreenPoint(a->GetTransform().Position());
      // The fraction is taken per axis, so the top right side, (1, 1), gives the point (1024, 768)
      // on the first screen.
      Vec2 want = AnchorSideFraction(side) * screen;
      EXPECT_NEAR(s.x, want.x, 1e-2f) << AnchorSideName(side);
      EXPECT_NEAR(s.y, want.y, 1e-2f) << AnchorSideName(side);
    }
  }
}

// The camera's map is kept from frame to frame only while the camera stays as it was.
TEST_F(Layout, AnchorsFollowTheCameraAsItMovesZoomsAndChangesItsView) {
  Camera& cam = ui_camera();
  Object* top_right = rt().Find("UI Root/Screen_TopRight");
  auto expect_at_corner = [&](const char* what) {
    Frames(1);
    const Vec3 s = cam.WorldToScreenPoint(top_right->GetTransform().Position());
    // The camera's rect is a fraction of the screen, and its top right corner is position plus
    // size. For the last view that is (0.75 * 1024, 0.625 * 768) = (768, 480).
    const Vec2 want = (Vec2(cam.rect.x, cam.rect.y) + Vec2(cam.rect.width, cam.rect.height)) * Vec2(1024, 768);
    EXPECT_NEAR(s.x, want.x, 1e-2f) << what;
    EXPECT_NEAR(s.y, want.y, 1e-2f) << what;
  };
  expect_at_corner("at first");
  // Nothing changed since the last frame, so this one covers a map that was kept.
  expect_at_corner("still");
  // The three changes come one at a time with a single frame after each, so each has to be noticed
  // on its own and at once.
  cam.GetTransform().SetPosition(cam.GetTransform().Position() + Vec3(0.25f, -0.5f, 0));
  expect_at_corner("moved");
  // The size and the rect are written straight to fields, so no setter call announces the change.
  cam.orthographic_size *= 1.5f;
  expect_at_corner("zoomed out");
  cam.rect = Rect{0.25f, 0.125f, 0.5f, 0.5f};
  expect_at_corner("a smaller view");
}

// Anchors `first` (top right, 5 pixels in), `mover` (centre) and `last` (bottom left, at 40, 25),
// enabled in that order, then gives `mover` an offset so that the next pass moves it between
// the other two. Where `last` shows on the screen after that pass.
Vec2 LastAfterAMoveBetween(Object* first, Object* mover, Object* last) {
  auto anchor = [](Object* o, AnchorSide side, Vec2 offset) {
    o->SetLayer(o->GetRuntime().Find("UI Root")->Layer());  // where the UI camera looks
    auto* a = o->AddComponent<UiAnchor>();
    a->side = side;
    a->SetPixelOffset(offset);
    return a;
  };
  anchor(first, AnchorSide::TopRight, Vec2(-5, -5));  // asks for its parent's matrices first
  UiAnchor* moving = anchor(mover, AnchorSide::Center, Vec2(0, 0));
  anchor(last, AnchorSide::BottomLeft, Vec2(40, 25));
  moving->SetPixelOffset(Vec2(-100, 60));
  Runtime& rt = first->GetRuntime();
  rt.Step(testing::kFrame);
  return Vec2(UiCamera::Main(rt)->GetCamera()->WorldToScreenPoint(last->GetTransform().Position()));
}

// Anchors are placed in the order they were enabled; one that moves an ancestor of later
// anchors' parents must not leave them placed through that ancestor's old matrices.
TEST_F(Layout, AnAnchorThatMovesAnAncestorIsSeenByTheAnchorsPlacedAfterIt) {
  Object* panel = rt().CreateObject("panel", &root_object());
  panel->GetTransform().SetLocalScale(Vec3(2.0f));
  Object* inner = rt().CreateObject("inner", panel);
  inner->GetTransform().SetLocalPosition(Vec3(30, -20, 0));
  inner->GetTransform().SetLocalScale(Vec3(0.5f));
  Object* first = rt().CreateObject("first", inner);
  Object* last = rt().CreateObject("last", inner);
  const Vec2 s = LastAfterAMoveBetween(first, panel, last);
  EXPECT_NEAR(s.x, 40, 1e-2f);
  EXPECT_NEAR(s.y, 25, 1e-2f);
}

// The same when the anchor that moves is a root and the anchors before and after it share one
// parent below it, so that no other parent is asked for in between.
TEST_F(Layout, ARootAnchorMovedBetweenTwoSiblingAnchorsIsSeenByTheSecond) {
  Object* top = rt().CreateObject("top");
  Object* holder = rt().CreateObject("holder", top);
  holder->GetTransform().SetLocalScale(Vec3(0.01f));
  std::vector<Object*> anchored;  // made in this order: the order their anchors are enabled in
  for (const char* name : {"first", "last"}) anchored.push_back(rt().CreateObject(name, holder));
  EXPECT_LT(glm::distance(LastAfterAMoveBetween(anchored[0], top, anchored[1]), Vec2(40, 25)), 1e-2f);
}

// Anchors without a camera of their own follow the UI camera that shows their layer; a pass
// asks for each layer's camera again and again, in turns.
TEST_F(Layout, EachAnchorFollowsTheUiCameraThatShowsItsLayer) {
  constexpr int kSideLayer = 7;
  Object* side_object = rt().CreateObject("side camera", &root_object());
  auto* side = side_object->AddComponent<Camera>();
  side->orthographic = true;
  side->orthographic_size = 1.0f;
  side->near_clip = -10.0f;
  side->far_clip = 10.0f;
  // Shows the side layer alone, so it cannot be picked for anchors on the root's layer.
  side->culling_mask = 1 << kSideLayer;
  // Anchors look for a UI camera, so a Camera without this component would not be found.
  side_object->AddComponent<UiCamera>();
  std::vector<Object*> anchored;
  for (int i = 0; i < 4; ++i) {
    Object* o = rt().CreateObject("anchored " + std::to_string(i), &root_object());
    // Layers alternate, so each anchor in the pass needs another camera than the one before it. A
    // camera remembered without its layer would put the odd ones at the wrong edge.
    o->SetLayer(i % 2 == 0 ? root_object().Layer() : kSideLayer);
    o->AddComponent<UiAnchor>()->side = AnchorSide::TopRight;  // placed at once, on its own
    anchored.push_back(o);
  }
  side->rect = Rect(0.0f, 0.0f, 0.5f, 1.0f);  // the left half: only the pass can follow
  Frames(1);
  for (int i = 0; i < 4; ++i) {
    const bool on_side = i % 2 == 1;
    const Camera& cam = on_side ? *side : ui_camera();
    const Vec3 s = cam.WorldToScreenPoint(anchored[i]->GetTransform().Position());
    // The side camera's view ends at half the width, 0.5 * 1024 = 512, but keeps the full height
    // of 768.
    EXPECT_NEAR(s.x, on_side ? 512 : 1024, 1e-2f) << anchored[i]->GetName();
    EXPECT_NEAR(s.y, 768, 1e-2f) << anchored[i]->GetName();
  }
}

TEST_F(Layout, AnAnchorAddsItsPixelOffsetInPixelsWhateverTheUnits) {
  root().scaling_style = UiScaling::FixedSize;
  root().manual_height = 1536;  // two units per pixel
  auto* anchor = rt().Find("UI Root/Screen_TopRight")->GetComponent<UiAnchor>();
  anchor->SetPixelOffset(Vec2(-10, -20));
  // The pass has to overwrite x and y and leave the 7 in z alone.
  anchor->GetTransform().SetLocalPosition(Vec3(0, 0, 7));
  Frames(1);
  Vec3 local = anchor->GetTransform().LocalPosition();
  // Half of the 1024 pixel width is 512 pixels or 1024 units, and the offset of -10 pixels is -20
  // units. Vertically it is 768 units less 2 * 20.
  EXPECT_NEAR(local.x, 1024 - 20, 1e-2f);
  EXPECT_NEAR(local.y, 768 - 40, 1e-2f);
  EXPECT_NEAR(local.z, 7, 1e-3f) << "its distance from the camera stays";
  EXPECT_EQ(anchor->MatchingPivot(), Pivot::TopRight);
}

// An anchor that stays where its placement put it is left be until something it is placed
// from changes: its own position, its parent, its offsets or side, the camera, the screen.
TEST_F(Layout, ASettledAnchorIsPlacedAgainByWhateverChangesUnderIt) {
  Object* holder = AddChild(rt(), &root_object(), "holder");
  Object* badge = AddChild(rt(), holder, "badge");
  auto* anchor = badge->AddComponent<UiAnchor>();
  anchor->side = AnchorSide::TopRight;
  anchor->SetPixelOffset(Vec2(-10, -20));
  struct Step {
    const char* change;
    std::function<void()> apply;
    Vec2 screen;  // where the badge must show
  };
  Camera& cam = ui_camera();
  const Step steps[] = {
      {"as placed", [] {}, Vec2(1014, 748)},
      {"moved away by game code", [&] { badge->GetTransform().SetLocalPosition(Vec3(0, 0, 3)); }, Vec2(1014, 748)},
      {"its parent moved", [&] { holder->GetTransform().SetLocalPosition(Vec3(50, 50, 0)); }, Vec2(1014, 748)},
      {"its parent scaled", [&] { holder->GetTransform().SetLocalScale(Vec3(2.0f)); }, Vec2(1014, 748)},
      {"another pixel offset", [&] { anchor->SetPixelOffset(Vec2(-30, -40)); }, Vec2(994, 728)},
      {"a relative offset", [&] { anchor->relative_offset = Vec2(-0.5f, 0); }, Vec2(482, 728)},
      {"another side",
       [&] {
         anchor->side = AnchorSide::BottomLeft;
         anchor->relative_offset = Vec2(0.0f);
         anchor->SetPixelOffset(Vec2(30, 40));
       },
       Vec2(30, 40)},
      {"the camera moved", [&] { cam.GetTransform().Translate(Vec3(0.25f, -0.5f, 0), Space::World); }, Vec2(30, 40)},
      {"back to the top right", [&] { anchor->side = AnchorSide::TopRight; anchor->SetPixelOffset(Vec2(-30, -40)); },
       Vec2(994, 728)},
      {"only the side", [&] { anchor->side = AnchorSide::Right; }, Vec2(994, 344)},
      {"a smaller screen", [&] { rt().Service<Screen>().SetSize(800, 600); }, Vec2(770, 260)},
  };
  for (const Step& step : steps) {
    step.apply();
    for (const char* when : {"placed", "a frame later"}) {
      Frames(1);
      const Vec3 s = cam.WorldToScreenPoint(badge->GetTransform().Position());
      EXPECT_NEAR(s.x, step.screen.x, 1e-2f) << step.change << ", " << when;
      EXPECT_NEAR(s.y, step.screen.y, 1e-2f) << step.change << ", " << when;
    }
  }
  EXPECT_NEAR(badge->GetTransform().LocalPosition().z, 3, 1e-3f) << "its distance from the camera stays";
}

// The same for what lies farther from the anchor: an ancestor above its parent, a new parent,
// the camera it is given and that camera going, and changes made while it was disabled.
TEST_F(Layout, ASettledAnchorIsPlacedAgainByChangesAboveItsParentAndOfItsOwnCamera) {
  Object* outer = AddChild(rt(), &root_object(), "outer");
  Object* holder = AddChild(rt(), outer, "holder");
  Object* other = AddChild(rt(), &root_object(), "other holder");
  other->GetTransform().SetLocalPosition(Vec3(-200, 100, 0));
  other->GetTransform().SetLocalScale(Vec3(3.0f));
  Object* badge = AddChild(rt(), holder, "badge");
  auto* anchor = badge->AddComponent<UiAnchor>();
  anchor->side = AnchorSide::TopRight;
  anchor->SetPixelOffset(Vec2(-10, -20));
  // A second UI camera over the left half of the screen, for the anchor to be given.
  Object* side_object = AddChild(rt(), &root_object(), "side camera");
  auto* side = side_object->AddComponent<Camera>();
  side->orthographic = true;
  side->orthographic_size = 1.0f;
  side->near_clip = -10.0f;
  side->far_clip = 10.0f;
  side->culling_mask = 1 << 7;
  side->rect = Rect(0.0f, 0.0f, 0.5f, 1.0f);
  side_object->AddComponent<UiCamera>();
  Ref<Camera> side_ref(side);
  struct Step {
    const char* change;
    std::function<void()> apply;
    bool on_side;  // followed through the side camera
    Vec2 screen;   // where the badge must show through the camera it follows
  };
  const Step steps[] = {
      {"as placed", [] {}, false, Vec2(1014, 748)},
      {"the parent's parent moved", [&] { outer->GetTransform().SetLocalPosition(Vec3(70, -30, 0)); }, false,
       Vec2(1014, 748)},
      {"the parent's parent scaled", [&] { outer->GetTransform().SetLocalScale(Vec3(0.5f)); }, false, Vec2(1014, 748)},
      {"the parent's parent turned", [&] { outer->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 30)); }, false,
       Vec2(1014, 748)},
      {"moved under another parent", [&] { badge->SetParent(other, false); }, false, Vec2(1014, 748)},
      {"given its own camera", [&] { anchor->ui_camera = side_ref; }, true, Vec2(502, 748)},
      {"its own camera moved", [&] { side_object->GetTransform().Translate(Vec3(0.5f, 0.25f, 0), Space::World); },
       true, Vec2(502, 748)},
      {"its own camera gone", [&] { rt().DestroyImmediate(side_object); }, false, Vec2(1014, 748)},
      {"its parent moved while it was disabled",
       [&] {
         anchor->SetEnabled(false);
         other->GetTransform().SetLocalPosition(Vec3(150, -50, 0));
         Frames(1);
         anchor->SetEnabled(true);
       },
       false, Vec2(1014, 748)},
  };
  for (const Step& step : steps) {
    step.apply();
    for (const char* when : {"placed", "a frame later"}) {
      Frames(1);
      const Camera& cam = step.on_side ? *side_ref.Get() : ui_camera();
      const Vec3 s = cam.WorldToScreenPoint(badge->GetTransform().Position());
      EXPECT_NEAR(s.x, step.screen.x, 1e-2f) << step.change << ", " << when;
      EXPECT_NEAR(s.y, step.screen.y, 1e-2f) << step.change << ", " << when;
    }
  }
}

TEST_F(Layout, ARunOnceAnchorPlacesItselfAgainOnlyWhenReEnabled) {
  auto* anchor = rt().Find("UI Root/Screen_Right")->GetComponent<UiAnchor>();
  anchor->run_only_once = true;
  // Switching off and on places the anchor once with the flag already set, so the new screen size
  // that follows has to be ignored.
  anchor->SetEnabled(false);
  anchor->SetEnabled(true);
  // The height stays 768, so a unit stays one pixel and the right edge goes from 1024 / 2 = 512 to
  // 600 / 2 = 300.
  rt().Service<Screen>().SetSize(600, 768);
  Frames(1);
  EXPECT_NEAR(anchor->GetTransform().LocalPosition().x, 512, 1e-2f);
  anchor->SetEnabled(false);
  anchor->SetEnabled(true);
  // No frame has passed since the anchor was enabled again: enabling it does the placing.
  EXPECT_NEAR(anchor->GetTransform().LocalPosition().x, 300, 1e-2f);
}

TEST_F(Layout, GridsPlaceTheirChildrenInCellsWhenEnabledAndWhenAsked) {
  struct Case {
    GridArrangement arrangement;
    // 0 keeps all children in one line; 2 starts a new row, or a new column when vertical, after
    // two cells.
    int max_per_line;
    GridSorting sorting;
    const char* expected;  // "name:x,y" in placing order
  };
  // Rows grow downwards, so y is negative. In the third case a and b fill the first row and c
  // wraps to (0, -5); in the fourth b wraps to the second column at (10, 0).
  const Case cases[] = {
      {GridArrangement::Horizontal, 0, GridSorting::None, "c:0,0 a:10,0 b:20,0"},
      {GridArrangement::Vertical, 0, GridSorting::None, "c:0,0 a:0,-5 b:0,-10"},
      {GridArrangement::Horizontal, 2, GridSorting::Alphabetic, "a:0,0 b:10,0 c:0,-5"},
      {GridArrangement::Vertical, 2, GridSorting::None, "c:0,0 a:0,-5 b:10,0"},
  };
  for (const Case& c : cases) {
    Object* holder = AddChild(rt(), &root_object(), "grid");
    // Created out of alphabetical order, so sorted and unsorted cases give different results.
    for (const char* name : {"c", "a", "hidden", "b"}) AddChild(rt(), holder, name);
    // An inactive child takes no cell: b gets the third one, not the fourth.
    holder->FindChild("hidden")->SetActive(false);
    auto* grid = holder->AddComponent<UiGrid>();  // an active object: placed at once
    grid->cell_width = 10;
    grid->cell_height = 5;
    grid->arrangement = c.arrangement;
    grid->max_per_line = c.max_per_line;
    grid->sorting = c.sorting;
    // Adding the grid already placed the children with its default settings, so the values set
    // since then need this request, which the next frame carries out.
    grid->reposition_now = true;
    Frames(1);
    std::string got;
    for (Object* o : grid->ChildList()) {
      Vec3 p = o->GetTransform().LocalPosition();
      got += (got.empty() ? "" : " ") + o->GetName() + ":" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    EXPECT_EQ(got, c.expected);
    rt().DestroyImmediate(holder);
  }
}

TEST_F(Layout, AGridAddedAtRunTimePlacesItsChildrenBeforeAnyFrameHookReadsThem) {
  Object* holder = AddChild(rt(), &root_object(), "carousel");
  AddChild(rt(), holder, "first");
  AddChild(rt(), holder, "second");
  auto* grid = holder->AddComponent<UiGrid>();
  // No frame has run yet. 200 is the grid's default cell width, as nothing was set on it.
  EXPECT_EQ(holder->FindChild("second")->GetTransform().LocalPosition(), Vec3(200, 0, 0));
  int repositions = 0;
  // Set after the placing done by AddComponent, so that one is not counted.
  grid->on_reposition = [&] { ++repositions; };
  Frames(2);
  EXPECT_EQ(repositions, 1) << "once more at its start, then only when asked";
}

TEST_F(Layout, APositionSpringClosesTheDistanceExponentiallyThenSnapsAndFinishesOnce) {
  Object* o = AddChild(rt(), &root_object(), "sprung");
  auto* spring = SpringPosition::Begin(o, Vec3(100, 0, 0), 10);
  int finished = 0;
  spring->on_finished = [&] { ++finished; };
  Frames(1);  // the spring starts and takes its first step
  // Measured after the first step, so the ratio below does not depend on how far that step went.
  const float start = 100.0f - o->GetTransform().LocalPosition().x;
  Frames(30);
  float left = 100.0f - o->GetTransform().LocalPosition().x;
  // 30 frames are 0.5 s. At strength 10 the remaining distance shrinks by exp(-5), to about 0.7
  // percent.
  EXPECT_NEAR(left / start, std::exp(-10.0f * 0.5f), 1e-3f);
  EXPECT_TRUE(RunUntil([&] { return finished > 0; }, 300));
  // An exponential approach alone would not arrive exactly; the comparison holds because the
  // spring snaps to its target at the end.
  EXPECT_EQ(o->GetTransform().LocalPosition(), Vec3(100, 0, 0));
  EXPECT_FALSE(spring->Enabled());
  Frames(5);
  EXPECT_EQ(finished, 1);
  // A new start replaces target, strength and finish.
  SpringPosition::Begin(o, Vec3(0, 50, 0), 20);
  // Begin on the same object reuses its spring, so the old pointer stays good and the earlier
  // finish callback is gone. That is why the count is still 1 at the end.
  EXPECT_FALSE(static_cast<bool>(spring->on_finished));
  EXPECT_TRUE(RunUntil([&] { return !spring->Enabled(); }, 300));
  EXPECT_EQ(o->GetTransform().LocalPosition(), Vec3(0, 50, 0));
  EXPECT_EQ(finished, 1);
}

TEST_F(Layout, APanelSpringMovesTheContentWhileTheClipRegionStaysOnScreen) {
  Object* po = AddChild(rt(), &root_object(), "list");
  auto* panel = po->AddComponent<UiPanel>();
  panel->clipping = UiClipping::Clip;
  auto before = panel->WorldCorners();
  bool done = false;
  // The callback is set on the spring Begin returns, before any frame can finish it.
  SpringPanel::Begin(po, Vec3(-120, 40, 0), 13)->on_finished = [&] { done = true; };
  EXPECT_TRUE(RunUntil([&] { return done; }, 300));
  EXPECT_EQ(po->GetTransform().LocalPosition(), Vec3(-120, 40, 0));
  // The content moved by (-120, 40), so the clip offset has to change by (120, -40) for the
  // corners to stay where they were.
  auto after = panel->WorldCorners();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 1e-4f);
    EXPECT_NEAR(after[i].y, before[i].y, 1e-4f);
  }
}

}  // namespace
}  // namespace eng
