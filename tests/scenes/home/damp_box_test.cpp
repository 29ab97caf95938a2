// The pop-out box: the spawn order, places and timing of a first opening, closing and
// re-opening, an opening cut short by a close, the forced toggles, taps and their throttle,
// and the wobble and hop curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"
#include "framework/utils/yx_utils.h"
#include "scenes/home/box_item.h"
#include "scenes/home/damp_box.h"
#include "scenes/home/jump_by.h"
#include "tests/scenes/home/home_fixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Puts a box of three items through opening, closing and tapping, and checks its list, positions
// and callbacks after set game times. The fixture builds one configured box whose callbacks fill
// `taps` and count `finished`, while RunNoting steps frames and fills `spawned`. Items are made
// from the highest index down, so a full list reads 2, 1, 0, and WorldOf finds an item only once
// it is in that list. The last two tests turn to the motion curves and to one item's wobble.
class DampBoxTest : public home_test::HomeTest {
 protected:
  // The object stays inactive while the component is added and filled in, so the box first becomes
  // active with its template, count and callbacks in place.
  DampBoxTest() {
    eng::Object* go = rt().CreateObject("Box");
    go->SetActive(false);
    box = go->AddComponent<DampBox>();
    box->boxItem = eng::AssetRef<eng::TemplateAsset>(
        eng::Resources::Of(rt()).Load<eng::TemplateAsset>("Prefabs/Home/BoxItem"));
    box->totalNum = 3;
    box->config = Vec2(2, 3);
    box->interval = 0.1f;
    box->clickCall = [this](int i) { taps.push_back(i); };
    box->OpenFinishEvent = [this] { ++finished; };
    go->SetActive(true);
    Frames(1);
  }
  std::vector<int> Indices() const {
    std::vector<int> out;
    // A dead reference is listed as -99, so it breaks the comparison with an expected list instead
    // of going unnoticed.
    for (const auto& item : box->itemList) out.push_back(item ? item->index : -99);
    return out;
  }
  // Steps frames until `done` holds, noting the game time of each new item; false after 5 s.
  bool RunNoting(const std::function<bool()>& done) {
    // `done` is tested before each frame, so a condition that already holds costs no frame. Items
    // made in the same frame get the same time.
    for (int i = 0; i < 300; ++i) {
      if (done()) return true;
      Frames(1);
      while (spawned.size() < box->itemList.size()) spawned.push_back(rt().GetClock().Time());
    }
    return false;
  }
  void OpenFully() {
    // `finished` is not reset between openings, so this waits only for a test's first one.
    box->ForceOpen();
    ASSERT_TRUE(RunNoting([&] { return finished > 0; }));
  }
  Vec3 WorldOf(int index) {
    for (const auto& item : box->itemList)
      if (item && item->index == index) return item->GetTransform().Position();
    return Vec3(99);
  }

  DampBox* box = nullptr;
  std::vector<int> taps;
  std::vector<float> spawned;
  int finished = 0;
};

TEST_F(DampBoxTest, AFirstOpeningMakesTheItemsTopToRightOneEveryRateThenFinishes) {
  box->ForceOpen();
  float finish_time = 0;
  ASSERT_TRUE(RunNoting([&] {
    // Caught at the first check after the finish, before another frame runs, so the clock still
    // shows the finishing frame's time.
    if (finished && finish_time == 0) finish_time = rt().GetClock().Time();
    return finished > 0;
  }));
  EXPECT_EQ(Indices(), (std::vector<int>{2, 1, 0}));
  ASSERT_EQ(spawned.size(), 3u);
  // The tolerance is a little over one frame (1/60 s, about 0.017), since a new item is noticed
  // only at a frame's end.
  EXPECT_NEAR(spawned[1] - spawned[0], 0.2f, 0.021f);
  EXPECT_NEAR(spawned[2] - spawned[1], 0.2f, 0.021f);
  EXPECT_NEAR(finish_time - spawned[2], 0.2f, 0.021f);
  EXPECT_EQ(finished, 1);
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = WorldOf(i);
    // The places lie on an ellipse with `config` as half-axes, `interval` of a full turn apart.
    // Item 1 is at 36 degrees: x = 2 * 0.809 = 1.618, y = 3 * 0.588 = 1.763.
    const float a = 2.0f * 3.14159265f * 0.1f * static_cast<float>(i);
    EXPECT_NEAR(p.x, 2 * std::cos(a), 1e-4f) << i;
    EXPECT_NEAR(p.y, 3 * std::sin(a), 1e-4f) << i;
    EXPECT_EQ(box->itemList[static_cast<std::size_t>(2 - i)]->GetObject().GetName(), "BoxItem_" + std::to_string(i));
  }
  EXPECT_TRUE(box->check);
  Advance(1.5f);
  EXPECT_EQ(finished, 1) << "the timer stopped";
}

TEST_F(DampBoxTest, ClosingHidesInOrderAndReopeningPopsTheSameItems) {
  OpenFully();
  std::vector<eng::Object*> objects;
  for (const auto& item : box->itemList) objects.push_back(&item->GetObject());
  box->ForceClose();
  EXPECT_FALSE(box->check);
  Advance(0.45f);  // the first item has shrunk and hidden, the last not yet
  EXPECT_FALSE(objects[0]->ActiveSelf());
  EXPECT_TRUE(objects[2]->ActiveSelf());
  Advance(1.0f);
  for (eng::Object* o : objects) EXPECT_FALSE(o->ActiveSelf());
  box->ForceOpen();
  Advance(0.3f);
  EXPECT_TRUE(objects[0]->ActiveSelf());
  EXPECT_FALSE(objects[2]->ActiveSelf()) << "in creation order";
  ASSERT_TRUE(RunNoting([&] { return finished == 2; }));
  EXPECT_EQ(Indices(), (std::vector<int>{2, 1, 0})) << "nothing new";
  for (eng::Object* o : objects) EXPECT_TRUE(o->ActiveSelf());
}

TEST_F(DampBoxTest, AnOpeningCutShortResumesWithTheIndicesStillMissing) {
  box->ForceOpen();
  // Indices 2 and 1 exist at this point, which leaves only 0 for the second opening to make.
  ASSERT_TRUE(RunNoting([&] { return box->itemList.size() == 2; }));
  box->ForceClose();  // as the launch sweep passes the box
  Advance(1.0f);
  box->ForceOpen();
  ASSERT_TRUE(RunNoting([&] { return finished > 0; }));
  EXPECT_EQ(Indices(), (std::vector<int>{2, 1, 0}));
  for (int i = 0; i < 3; ++i) {
    const float a = 2.0f * 3.14159265f * 0.1f * static_cast<float>(i);
    EXPECT_NEAR(WorldOf(i).x, 2 * std::cos(a), 1e-4f) << i;
  }
}

TEST_F(DampBoxTest, ForcedTogglesActOnlyOnAChange) {
  box->ForceClose();
  Advance(0.5f);
  EXPECT_TRUE(box->itemList.empty());
  // Closing a box that was never opened must not use up the count, or the opening below would make
  // too few items.
  EXPECT_EQ(box->totalNum, 3);
  OpenFully();
  box->ForceOpen();  // open already: no new opening, no second finish
  Advance(1.5f);
  EXPECT_EQ(finished, 1);
  box->Switch();
  EXPECT_FALSE(box->check);
  box->Switch();
  EXPECT_TRUE(box->check);
}

TEST_F(DampBoxTest, TapsReachTheBoxOnlyWhileOpenAndPassTheirOwnThrottle) {
  box->ForceOpen();
  ASSERT_TRUE(RunNoting([&] { return box->itemList.size() == 3; }));
  // TapWorld runs two frames, well inside the 0.2 s between the last item and the finish.
  TapWorld(WorldOf(1));
  EXPECT_TRUE(taps.empty()) << "not tappable before the opening finished";
  ASSERT_TRUE(RunNoting([&] { return finished > 0; }));
  // A throttled tap elsewhere in the scene does not swallow the choice.
  EXPECT_TRUE(YxUtils::CanClick(0.5f));
  TapWorld(WorldOf(1));
  TapWorld(WorldOf(0));  // within 0.5 s: ignored
  EXPECT_EQ(taps, (std::vector<int>{1}));
  Advance(0.6f);
  TapWorld(WorldOf(0));
  EXPECT_EQ(taps, (std::vector<int>{1, 0}));
  // Lets the throttle run out, so that the taps below are dropped because of the close and not
  // because of the 0.5 s.
  Advance(0.6f);
  const Vec3 at = WorldOf(2);
  box->ForceClose();
  TapWorld(at);  // colliders off at once
  Advance(1.5f);
  TapWorld(at);
  EXPECT_EQ(taps, (std::vector<int>{1, 0}));
}

TEST_F(DampBoxTest, TheWobbleAndTheHopFollowTheirCurves) {
  struct Case {
    float t, offset, expected;
  };
  // The expected values fit 1 - e^(-5u) * cos(20u) with u = t + offset, within the tolerance: for
  // t = 0 and offset 0.309 that is 1 - 0.213 * 0.995 = 0.788.
  for (const Case& c : {Case{0, 0.309f, 0.7878f}, Case{0, 0.204f, 1.2123f}, Case{1, 0.309f, 1.0001f},
                        Case{0.1f, 0.204f, 0.7853f}})
    EXPECT_NEAR(BoxItem::DampMotion(c.t, c.offset, 5, 20), c.expected, 2e-3f) << c.t << " " << c.offset;
  EXPECT_NEAR(BoxItem::DampMotion(0.3f, 0.309f, 5, 20) + BoxItem::DampMotionInverse(0.3f, 0.309f, 5, 20), 1, 1e-6f);
  // Two arcs of height 1 over a move by (4, 2): the top of the first arc at t = 0.25.
  const Vec3 p0(1, 1, 5);
  // The straight line has risen 2 * 0.25 = 0.5 by then and the arc adds its full height of 1. At t
  // = 0.5 the arcs meet, so only the line's y = 2 is left.
  EXPECT_NEAR(JumpBy::At(p0, Vec2(4, 2), 1, 2, 0.25f).y, 1 + 0.5f + 1, 1e-5f);
  EXPECT_NEAR(JumpBy::At(p0, Vec2(4, 2), 1, 2, 0.5f).y, 2, 1e-5f);
  EXPECT_NEAR(JumpBy::At(p0, Vec2(4, 2), 1, 2, 0.5f).x, 3, 1e-5f);
  EXPECT_EQ(JumpBy::At(p0, Vec2(4, 2), 1, 2, 0.75f).z, 5);
  eng::Object* hopper = rt().CreateObject("Hopper");
  hopper->GetTransform().SetLocalPosition(p0);
  bool landed = false;
  // The two times add up to 0.6 s, so the 0.65 s advanced below cover the whole hop.
  BoxItem::JumpBy(hopper, Vec2(4, 2), 1, 2, 0.5f, 0.1f, [&] { landed = true; });
  Advance(0.25f);  // in the first arc: above the straight line
  EXPECT_GT(hopper->GetTransform().LocalPosition().y, 1.5f + 0.5f);
  Advance(0.4f);
  EXPECT_TRUE(landed);
  EXPECT_EQ(hopper->GetTransform().LocalPosition(), Vec3(5, 3, 5));
}

TEST_F(DampBoxTest, AnItemWobblesOnceAtATimeAndShowsItsSprite) {
  OpenFully();
  // Needed because an item refuses a new wobble while one is running.
  Advance(1.2f);  // the opening's wobbles are over
  BoxItem* item = box->itemList[0].Get();
  EXPECT_NE(item->GetObject().GetComponent<eng::SpriteRenderer>()->sprite.Get(), nullptr) << "date3";
  item->RunAni(1, 0, {});
  Frames(3);
  const Vec3 scale = item->GetTransform().LocalScale();
  EXPECT_LT(scale.x, 0.95f);
  EXPECT_GT(scale.y, 1.05f);
  int calls = 0;
  // The refused call's callback is dropped, not kept for later: `calls` is still 0 after the
  // running wobble ends.
  item->RunAni(1, 0, [&] { ++calls; });  // refused while one runs
  Advance(1.2f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(item->runEffect);
}

}  // namespace
