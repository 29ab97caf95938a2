// The props under a real finger: a dish of three servings, the tea pot, which pours only into
// a drunk cup, the taker's, and counts a serving only when it pours, and a fresh drink's liquid.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/vector.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "scenes/date/eat/drink_tea.h"
#include "scenes/date/eat/fluid_ctrl.h"
#include "scenes/date/eat/normal_food.h"
#include "scenes/date/eat/tea_food.h"
#include "toolkit/effects/vn_fluid_wave.h"
#include "tests/scenes/date/eat/eat_fixture.h"

namespace {

class PropsTest : public eat_test::EatTest {
 protected:
  eng::Vec2 Screen(eng::Object* o) {
    const eng::Vec3 p = eng::Camera::Main(rt())->WorldToScreenPoint(o->GetTransform().Position());
    return eng::Vec2(p.x, p.y);
  }
  void DragOnto(eng::Object* prop, RoleBase* role) {
    eng::Object* look = role->GetObject().FindPath("Model/Look");
    rt().Service<eng::Input>().Drag(Screen(prop), Screen(look), 30);
    Frames(40);
  }
  // Carries the prop over the character and back to where it was, then lets go.
  void Hover(eng::Object* prop, RoleBase* role) {
    eng::Input& input = rt().Service<eng::Input>();
    const eng::Vec2 from = Screen(prop);
    const eng::Vec2 over = Screen(role->GetObject().FindPath("Model/Look"));
    input.PressTouch(0, from);
    Frames(1);
    for (int i = 1; i <= 40; ++i) {
      const float t = i <= 20 ? i / 20.0f : (40 - i) / 20.0f;
      input.MoveTouch(0, from + (over - from) * t);
      Frames(1);
    }
    input.ReleaseTouch(0);
    Frames(30);
  }
  std::vector<NormalFood*> Dishes() {
    std::vector<NormalFood*> out;
    for (eng::Object* child : scene->foodRoot->Children())
      if (auto* d = child->GetComponent<NormalFood>(); d && child->ActiveSelf()) out.push_back(d);
    return out;
  }
};

TEST_F(PropsTest, ADishOfThreeServingsLeavesACopyCarryingTheCountTwiceAndNoneAfterTheLast) {
  EnterToTable();
  for (int serving = 1; serving <= 3; ++serving) {
    SCOPED_TRACE(serving);
    ASSERT_EQ(Dishes().size(), 1u);
    DragOnto(&Dishes()[0]->GetObject(), Her());
    ASSERT_EQ(EatOf(Her()), 1);
    const std::vector<NormalFood*> left = Dishes();
    ASSERT_EQ(left.size(), serving < 3 ? 1u : 0u);
    if (serving < 3) {
      EXPECT_EQ(left[0]->currentEatTime, serving);
    }
    ASSERT_TRUE(RunUntil([&] { return Her()->canEat; }, 6.0f));
    Wait(0.5f);
  }
}

TEST_F(PropsTest, ThePotPoursOnlyIntoTheTakersDrunkCupAndCountsOnlyAPour) {
  EnterToTable();
  eng::Object* pot_object = Food("teapot");
  TeaFood* pot = pot_object->GetComponent<TeaFood>();
  // Both cups full: over the prince and back neither pours nor uses a serving up.
  Hover(pot_object, Him());
  EXPECT_FALSE(pot->IsPouring());
  EXPECT_EQ(pot->currentEatTime, 0);
  // The prince drinks his cup; it comes back empty on its anchor.
  DragOnto(Food("CupPlace2/cup_A"), Him());
  ASSERT_EQ(EatOf(Him()), 3);
  ASSERT_TRUE(RunUntil([&] { return Him()->canEat; }, 6.0f));
  DrinkTea* his = pot->cup2.Cup();
  ASSERT_NE(his, nullptr);
  EXPECT_TRUE(his->drunk);
  EXPECT_FALSE(pot->cup1.Cup()->drunk);
  // Over the princess: her cup is full, nothing moves.
  Hover(pot_object, Her());
  EXPECT_FALSE(pot->IsPouring());
  EXPECT_EQ(pot->currentEatTime, 0);
  // Onto the prince: his drunk cup is filled and one serving counts.
  DragOnto(pot_object, Him());
  EXPECT_TRUE(pot->IsPouring());
  EXPECT_EQ(pot->currentEatTime, 1);
  ASSERT_TRUE(RunUntil([&] { return !pot->IsPouring(); }, 4.0f));
  EXPECT_FALSE(his->drunk);
  EXPECT_LT(eng::Distance(pot_object->GetTransform().Position(), pot->originPos), 0.01f);
  // The refilled cup is drunk again and comes back empty again: a second pour works.
  Wait(0.5f);
  DragOnto(Food("CupPlace2/cup_A"), Him());
  ASSERT_TRUE(RunUntil([&] { return Him()->canEat && pot->cup2.Cup() && pot->cup2.Cup() != his; }, 6.0f));
  EXPECT_TRUE(pot->cup2.Cup()->drunk);
  Wait(0.5f);
  DragOnto(pot_object, Him());
  EXPECT_TRUE(pot->IsPouring());
  EXPECT_EQ(pot->currentEatTime, 2);
}

// A fresh drink's liquid rises from empty to full in 1 s and its five ripples stay small: the
// surface never stands above the glass.
TEST_F(PropsTest, AFreshDrinksLiquidRisesInASecondAndItsRipplesStayInsideTheGlass) {
  EnterToTable();
  DragOnto(Food("JuicePlace/drink"), Him());
  eng::Object* old = Food("JuicePlace/drink");
  ASSERT_TRUE(RunUntil([&] { return Food("JuicePlace/drink") && Food("JuicePlace/drink") != old; }, 6.0f));
  eng::Object* fresh = Food("JuicePlace/drink");
  auto* wave = fresh->FindPath("water")->GetComponent<VnFluidWave>();
  auto* ctrl = fresh->FindPath("water")->GetComponent<FluidCtrl>();
  auto* box = fresh->GetComponent<eng::BoxCollider>();
  ASSERT_TRUE(wave && ctrl && box);
  Frames(1);
  EXPECT_LT(wave->BaseHeight(), 0.2f * ctrl->height);
  EXPECT_EQ(wave->Waves().size(), static_cast<std::size_t>(FluidCtrl::kWaves));
  const float rim = fresh->GetTransform().Position().y + 0.5f * box->Size().y;
  float highest = -1e9f;
  for (int frame = 0; frame < 180; ++frame) {
    const eng::Transform& t = wave->GetTransform();
    for (const eng::Vec3& v : wave->GetMesh()->Vertices()) highest = std::max(highest, t.TransformPoint(v).y);
    if (frame == 60) {
      EXPECT_NEAR(wave->BaseHeight(), ctrl->height, 0.002f);
    }
    Frames(1);
  }
  EXPECT_LT(highest, rim);
}

}  // namespace
