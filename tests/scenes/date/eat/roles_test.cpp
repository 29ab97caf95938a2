// The seated couple: who reopens the talk box after a meal, the prince's bird at half his
// gesture 5, and a character without its plate or fork still ending its meal.

#include <gtest/gtest.h>

#include "scenes/date/eat/drink_food.h"
#include "scenes/date/eat/normal_food.h"
#include "scenes/date/eat/role_animation_event.h"
#include "tests/scenes/date/eat/eat_fixture.h"

namespace {

class RolesTest : public eat_test::EatTest {
 protected:
  NormalFood* Dish() {
    eng::Object* o = Food("dish");
    return o ? o->GetComponent<NormalFood>() : nullptr;
  }
  DrinkFood* Juice() {
    eng::Object* o = Food("JuicePlace/drink");
    return o ? o->GetComponent<DrinkFood>() : nullptr;
  }
};

// Her dish (4.5 s) with his juice (4 s) at once: he ends while she eats and the box stays
// shut until she ends. Her tea (4 s) 1 s before his juice: she ends first and opens it.
TEST_F(RolesTest, ThePrincessReopensTheBoxAfterEveryMealThePrinceOnlyWhileSheIsNotEating) {
  EnterToTable();
  struct Case {
    const char* hers;
    float lead;
    bool openAfterHis;
  };
  for (const Case& c : {Case{"dish", 0.0f, false}, Case{"CupPlace1/cup_A", 1.0f, true}}) {
    SCOPED_TRACE(c.hers);
    eng::Object* hers = Food(c.hers);
    DrinkFood* juice = Juice();
    ASSERT_TRUE(hers && juice);
    hers->GetComponent<::Food>()->Eat(Her());
    Wait(c.lead);
    juice->Eat(Him());
    EXPECT_FALSE(scene->box->check);
    bool his_end_seen = false;
    ASSERT_TRUE(RunUntil([&] {
      if (!Him()->IsEating() && !his_end_seen) {
        his_end_seen = true;
        EXPECT_EQ(scene->box->check, c.openAfterHis);
      }
      return !Her()->IsEating() && !Him()->IsEating();
    }, 8.0f));
    EXPECT_TRUE(scene->box->check);
    Wait(1.5f);
  }
}

TEST_F(RolesTest, GestureFiveMakesOneBirdAtHalfItsLengthAndHidesTheFlower) {
  EnterToTable();
  auto birds = [&] {
    int n = 0;
    for (eng::Object* child : Him()->GetObject().Children())
      if (child->GetName() == "bird(Clone)" && child->ActiveSelf()) ++n;
    return n;
  };
  const float start = Now();
  Him()->Communicate(Prince::kBirdGesture);
  Frames(2);
  EXPECT_TRUE(Him()->flower->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return birds() > 0; }, 3.0f));
  // Half of the 3-s gesture, at the fixed step that reaches it.
  EXPECT_GE(Now() - start, 1.5f);
  EXPECT_LT(Now() - start, 1.6f);
  EXPECT_FALSE(Him()->flower->ActiveSelf());
  Wait(3.0f);
  EXPECT_EQ(birds(), 1);
  EXPECT_EQ(EatOf(Him()), 0);
}

TEST_F(RolesTest, AMealWithoutPlateOrForkIsLoggedByNameAndTheDateGoesOn) {
  EnterToTable();
  Her()->plate = nullptr;
  Her()->fork = nullptr;
  NormalFood* dish = Dish();
  ASSERT_NE(dish, nullptr);
  dish->Eat(Her());
  EXPECT_TRUE(Logged("EatScene: Princess has no plate for dish"));
  ASSERT_TRUE(RunUntil([&] { return !Her()->IsEating(); }, 6.0f));
  EXPECT_TRUE(scene->box->check);
  Wait(0.4f);
  EXPECT_TRUE(Her()->canEat);
}

TEST_F(RolesTest, AClipEventWithoutItsRoleIsLoggedByNameAndTheMealStillEnds) {
  EnterToTable();
  auto* events = Her()->GetObject().FindPath("Model")->GetComponent<RoleAnimationEvent>();
  ASSERT_NE(events, nullptr);
  events->mRole = nullptr;
  Dish()->Eat(Her());
  ASSERT_TRUE(RunUntil([&] { return !Her()->IsEating(); }, 6.0f));
  EXPECT_TRUE(Logged("EatScene: Model has no role (mRole) for the clip event Eat"));
  EXPECT_TRUE(scene->box->check);
}

}  // namespace
