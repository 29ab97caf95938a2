#pragma once
// The eating date in the real game (or on a variant of its content): started from home, with
// its controller, the couple, the props and the talk box at hand, and the game clock to time
// them by.

#include <string>

#include "characters/animation/custom_animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/time/clock.h"
#include "framework/storage/game_progress_data.h"
#include "framework/timers/schedule.h"
#include "scenes/date/eat/eat_scene.h"
#include "scenes/date/eat/prince.h"
#include "scenes/date/eat/princess.h"
#include "scenes/home/damp_box.h"
#include "tests/app/game_fixture.h"

namespace eat_test {

class EatHarness : public game_testing::GameHarness {
 public:
  using GameHarness::GameHarness;

 protected:
  // Home, then the date; the scene controller once its start has run.
  void Enter() {
    StartToMain();
    Goto("EatScene");
    ASSERT_TRUE(RunUntil([&] {
      scene = ActiveScene() == "EatScene" ? EatScene::Find(rt()) : nullptr;
      return scene && scene->foodRoot;
    }));
    started = Now();
    ASSERT_TRUE(ReachScene("EatScene"));
  }
  // Enter, then wait for the meal to begin (the talk box open and tappable).
  void EnterToTable() {
    Enter();
    ASSERT_TRUE(RunUntil([&] { return scene->box && scene->box->check && !scene->box->s; }, 10.0f));
    Wait(0.5f);
  }
  float Now() { return rt().GetClock().Time(); }
  Princess* Her() { return scene->princess.Get(); }
  Prince* Him() { return scene->prince.Get(); }
  eng::Object* Food(const std::string& path) { return scene->foodRoot->FindPath(path); }
  static int EatOf(RoleBase* r) { return r->AnimatorInt(RoleBase::kEat); }

  EatScene* scene = nullptr;
  float started = 0;  // the game time of the scene's start
};

class EatTest : public ::testing::Test, public EatHarness {};

}  // namespace eat_test
