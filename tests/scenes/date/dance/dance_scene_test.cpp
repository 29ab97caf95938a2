// The dance scene in the real game: the mode choice, the dance clock's effect records and
// their replay, the capture after the middle move, a dance that always ends, the way home,
// and the snapshot's time stop.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/fx/nav_agent.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_collider.h"
#include "widgets/keep_side_widget.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/game_progress_data.h"
#include "framework/timers/schedule.h"
#include "scenes/date/dance/dance_scene.h"
#include "scenes/date/dance/director_auto.h"
#include "scenes/date/dance/director_manual.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/scene_manual.h"
#include "scenes/date/dance/user_control_ai.h"
#include "tests/app/game_fixture.h"
#include "toolkit/screen_capture.h"

namespace {

class DanceSceneTest : public game_testing::GameTest {
 protected:
  void Enter(int slot = -1) {
    StartToMain();
    GameProgressData::SetCurrentVideoIndex(slot);
    Goto("DanceScene");
    ASSERT_TRUE(ReachScene("DanceScene"));
  }
  DirectorManual* Manual() { return rt().FindComponent<DirectorManual>(); }
  DirectorAuto* Auto() { return rt().FindComponent<DirectorAuto>(); }
  bool Active(const char* path) { return rt().Find(path) != nullptr; }
};

TEST(DanceMode, DebugSwapsTheChoiceAndADebugRunWithoutASlotReplaysSlotZero) {
  struct Case {
    bool debug;
    int slot;
    bool replay;
    int slot_after;
  };
  const Case cases[] = {{false, -1, false, -1}, {false, 0, true, 0}, {false, 3, true, 3},
                        {true, -1, true, 0},    {true, 0, false, 0}, {true, 2, false, 2}};
  for (const Case& c : cases) {
    int slot = c.slot;
    EXPECT_EQ(DanceScene::IsReplay(c.debug, slot), c.replay) << c.debug << " " << c.slot;
    EXPECT_EQ(slot, c.slot_after) << c.debug << " " << c.slot;
  }
}

TEST_F(DanceSceneTest, EffectSwitchesAreRecordedWithTheirClockTimes) {
  Enter();
  DirectorManual* director = Manual();
  ASSERT_NE(director, nullptr);
  RoleXML* record = director->roleXML.Get();
  record->savedType.orderList = {9, 9};
  director->autoDance();
  Wait(0.5f);
  director->playParticle("show002");
  const float first = director->schedule->time;
  Wait(0.7f);
  director->playParticle("show002");
  director->playParticle("nothing");
  ASSERT_EQ(record->savedType.typeList.size(), 3u);
  EXPECT_EQ(record->savedType.typeList[0].time, first);
  EXPECT_GT(record->savedType.typeList[1].time, first + 0.6f);
  EXPECT_EQ(record->savedType.typeList[2].location, "nothing");
  EXPECT_TRUE(Logged("play show002"));
  EXPECT_TRUE(Logged("stop show002"));
  EXPECT_TRUE(Logged("Not Found Particle nothing"));
  const int steps = static_cast<int>(first / 0.02f + 0.5f);
  float clock = 0;
  for (int i = 0; i < steps; ++i) clock += 0.02f;
  EXPECT_EQ(first, clock) << "a time is the clock's sum of fixed steps";
}

TEST_F(DanceSceneTest, TheCaptureIsTakenAfterTheMiddleMoveAndIsTheDirectorsOwn) {
  Enter();
  DirectorManual* director = Manual();
  director->roleXML->savedType.orderList = {0, 0, 0, 0};  // 3 s each, plus 0.1 s of transition
  director->autoDance();
  Wait(8.8f);
  EXPECT_FALSE(director->captureTex) << "not before the third move has ended";
  Wait(1.0f);
  ASSERT_TRUE(director->captureTex);
  EXPECT_EQ(director->princessDanceIndex, 3);
  eng::Texture2D* own = director->captureTex.Get();
  YxUtils::ReleaseLastScreenshot();  // what closing a snapshot preview does
  YxUtils::CaptureScreen(false, -1);
  EXPECT_EQ(director->captureTex.Get(), own);
  EXPECT_GT(own->Width(), 0);
}

TEST_F(DanceSceneTest, AnEmptyOrderEndsAtOnceAndTheFireworksLeadHomeOnce) {
  Enter();
  Manual()->autoDance();
  EXPECT_TRUE(Logged("orderList is zero"));
  Wait(0.4f);
  EXPECT_FALSE(Active("FireWork"));
  Wait(0.2f);
  EXPECT_TRUE(Active("FireWork")) << "0.5 s after the dance's end";
  SceneManual* manual = rt().FindComponent<SceneManual>();
  manual->HideNextButton();
  Wait(1.4f);
  EXPECT_FALSE(Logged("Switch Failed FireworkCamera"));
  Wait(0.2f);
  // Without moves the cameras never left the first one, so its pair is not there.
  EXPECT_TRUE(Logged("Switch Failed FireworkCamera")) << "the fireworks' camera step comes 1.5 s later";
  EXPECT_GT(manual->nextBtn->GetObject().GetComponent<eng::UiCollider>()->size.x, 0) << "the next button is back";
  manual->state = SceneManual::DanceState::DANCE;
  manual->OnClickNext();
  manual->OnClickNext();
  EXPECT_EQ(GamePrefs().GetInt("LastScene", 0), 1);
  ASSERT_TRUE(ReachScene("Main"));
  const std::vector<std::string> loaded = ScenesLoaded();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Main"), 2) << "one press, one way home";
}

TEST_F(DanceSceneTest, AMoveWithoutAClipIsSkippedAndTheDanceStillEnds) {
  Enter();
  DirectorManual* director = Manual();
  director->roleXML->savedType.orderList = {12};
  director->autoDance();
  EXPECT_TRUE(RunUntil([&] { return Active("FireWork"); }, 15.0f));
  EXPECT_TRUE(Logged("no clip for the move 12"));
}

TEST_F(DanceSceneTest, ReplayedEntriesPlayOnceWithinHalfAStepAndNotWhilePaused) {
  Enter(1);  // no record in slot 1: the empty record
  EXPECT_TRUE(Logged("No XML files"));
  DirectorAuto* director = Auto();
  ASSERT_NE(director, nullptr);
  director->roleXML->savedType.typeList = {InnerType(0.4f, "show004"), InnerType(0.8f, "show004")};
  director->ReplayStep(0.39f);
  director->ReplayStep(0.4f);
  director->ReplayStep(0.41f);
  EXPECT_TRUE(director->roleXML->savedType.typeList[0].danced);
  EXPECT_FALSE(director->roleXML->savedType.typeList[1].danced);
  director->ReplayStep(0.8f);
  EXPECT_TRUE(director->roleXML->savedType.typeList[1].danced);
  EXPECT_TRUE(Logged("auto modeshow004 0.400000"));

  director->roleXML->savedType.orderList = {9};
  director->autoDance();
  Wait(0.5f);
  director->pauseDance(true);
  const float paused_at = director->schedule->time;
  Wait(1.0f);
  EXPECT_EQ(director->schedule->time, paused_at) << "the clock stands while paused";
  director->pauseDance(false);
  Wait(0.2f);
  EXPECT_GT(director->schedule->time, paused_at);
}

TEST_F(DanceSceneTest, EffectsThatWereOnPlayAgainWhenAReplayResumes) {
  Enter(1);
  DirectorAuto* director = Auto();
  Wait(0.5f);  // the effects are collected 0.3 s after the start
  director->playParticle("show003");
  eng::ParticleSystem* on = nullptr;
  eng::ParticleSystem* off = nullptr;
  for (const eng::Ref<eng::ParticleSystem>& p : director->particleList) {
    if (p->GetObject().GetName() == "show003") on = p.Get();
    if (p->GetObject().GetName() == "show006") off = p.Get();
  }
  ASSERT_TRUE(on && off);
  ASSERT_TRUE(on->IsPlaying());
  director->pauseDance(true);
  EXPECT_FALSE(on->IsPlaying());
  director->pauseDance(false);
  EXPECT_TRUE(on->IsPlaying()) << "its mark says it is on";
  EXPECT_FALSE(off->IsPlaying());
}

TEST_F(DanceSceneTest, TheBackKeyForgetsTheSlotAndRestoresTheClock) {
  Enter(2);
  rt().GetClock().SetTimeScale(0);
  TapKey(eng::key::kBack);
  Frames(2);
  EXPECT_EQ(GameProgressData::CurrentVideoIndex(), -1);
  EXPECT_EQ(rt().GetClock().TimeScale(), 1.0f);
  EXPECT_TRUE(ReachScene("Main"));
}

TEST_F(DanceSceneTest, ASnapshotClosedWithinASecondNeverFreezesTheGame) {
  Enter();
  DanceScene* scene = rt().FindComponent<DanceScene>();
  scene->CallMethod("DoSnapshot");
  Wait(0.5f);
  scene->OnNotifySnapshotClose();
  Wait(1.0f);
  EXPECT_EQ(rt().GetClock().TimeScale(), 1.0f);
  scene->CallMethod("DoSnapshot");
  Wait(1.1f);
  EXPECT_EQ(rt().GetClock().TimeScale(), 0.0f) << "an open preview stops the game after 1 s";
  scene->OnNotifySnapshotClose();
  EXPECT_EQ(rt().GetClock().TimeScale(), 1.0f);
}

}  // namespace

namespace {

class WalkerTest : public game_testing::GameTest {
 protected:
  WalkerTest() {
    StartToMain();
    eng::Object* o = rt().CreateObject("walker");
    o->AddComponent<eng::NavAgent>()->SetSpeed(0);  // stands still: only the rule moves
    walker = o->AddComponent<UserControlAI>();
    walker->agent = o->GetComponent<eng::NavAgent>();
    walker->walkCall.Add([this] { ++arrivals; });
    goal = rt().CreateObject("goal");
    Frames(1);
  }
  UserControlAI* walker = nullptr;
  eng::Object* goal = nullptr;
  int arrivals = 0;
};

TEST_F(WalkerTest, ANewDestinationOnlyBeyondTheToleranceAndArrivalFromTheDestination) {
  struct Case {
    eng::Vec3 last_destination;
    eng::Vec3 goal;
    eng::Vec3 walker;
    eng::Vec3 destination_after;
    bool arrived;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0.9f, 0, 0}, {5, 0, 0}, {0, 0, 0}, false},   // within 1 of the origin: no new path
      {{0, 0, 0}, {0.9f, 0, 0}, {1.4f, 0, 0}, {0, 0, 0}, true},  // and arrival counts from that old destination
      {{0, 0, 0}, {3, 0, 0}, {0, 0, 0}, {3, 0, 0}, false},       // beyond 1: walks there
      {{3, 0, 0}, {3, 0, 0.5f}, {2, 0, 0}, {3, 0, 0}, true},     // 1 from the destination: arrived
      {{3, 0, 0}, {3, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}, false},    // exactly 1.5 is not less than 1.5
  };
  for (const Case& c : cases) {
    arrivals = 0;
    walker->targetPos = c.last_destination;
    walker->GetTransform().SetPosition(c.walker);
    goal->GetTransform().SetPosition(c.goal);
    walker->target = goal;
    Frames(1);
    EXPECT_EQ(walker->targetPos, c.destination_after) << c.goal.x << "," << c.goal.z;
    EXPECT_EQ(arrivals, c.arrived ? 1 : 0) << c.goal.x << "," << c.goal.z;
    EXPECT_EQ(static_cast<bool>(walker->target), !c.arrived);
    walker->target = nullptr;
  }
}

TEST_F(WalkerTest, AHandlerRemovedInsideItsOwnCallIsNotCalledAgain) {
  auto id = std::make_shared<eng::Multicast<>::Id>(0);
  int once = 0;
  *id = walker->walkCall.Add([&, id] {
    ++once;
    walker->walkCall.Remove(*id);
  });
  for (int i = 0; i < 2; ++i) {
    walker->GetTransform().SetPosition(walker->targetPos);
    walker->target = goal;
    goal->GetTransform().SetPosition(walker->targetPos);
    Frames(1);
  }
  EXPECT_EQ(once, 1);
  EXPECT_EQ(arrivals, 2);
}

}  // namespace
