// The dance scene in the real game: the mode choice, the dance clock's effect records and
// their replay, the capture after the middle move, the couple seen dancing their moves, a
// dance that always ends, saves that a quit or a kill leaves whole, the way home, and the
// snapshot's time stop.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "characters/cameras/animation_camera.h"
#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/fx/nav_agent.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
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
#include "toolkit/image_effects/screen_overlay.h"
#include "toolkit/screen_capture.h"

namespace {

// Boots the game to the main scene, picks a video slot, loads the dance and then drives its
// directors straight from the test. The slot is set before the scene loads, because it decides
// between a dance that records (-1) and the replay of a slot. After that the tests let game time
// pass and read the result from component state, the log, the prefs and the files on disk. Tests
// that quit or kill the host must look their objects up again after the launch. A second fixture
// checks the walking rule on a bare object, apart from the dance.
class DanceSceneTest : public game_testing::GameTest {
 protected:
  // A failed ASSERT in here returns from Enter only, and the calling test carries on. That is why
  // several tests check their director for null before using it.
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
  // Without debug, a slot of 0 or more means replay. Debug turns the answer round, so {true, 2}
  // records and leaves the slot at 2, while {true, -1} replays and has to move the slot to 0 to
  // have something to play.
  const Case cases[] = {{false, -1, false, -1}, {false, 0, true, 0}, {false, 3, true, 3},
                        {true, -1, true, 0},    {true, 0, false, 0}, {true, 2, false, 2}};
  for (const Case& c : cases) {
    // IsReplay may change the slot through its argument, so each row works on a copy and the
    // original stays for the messages.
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
  // The moves only keep the dance clock running while the effects are switched; nothing here
  // checks the moves themselves.
  record->savedType.orderList = {9, 9};
  director->autoDance();
  Wait(0.5f);
  director->playParticle("show002");
  // Read straight after the call with no frame in between, so it must equal the recorded time
  // exactly, without a tolerance.
  const float first = director->schedule->time;
  Wait(0.7f);
  // The same name a second time switches the effect off. Both switches go into the record under
  // the same name, so a replay tells on from off by their order.
  director->playParticle("show002");
  director->playParticle("nothing");
  // The unknown name counts as well: it is logged as not found and still recorded, which makes
  // three entries.
  ASSERT_EQ(record->savedType.typeList.size(), 3u);
  EXPECT_EQ(record->savedType.typeList[0].time, first);
  // 0.7 s were waited; asking for only 0.6 s leaves room for the rounding to frames and clock
  // steps.
  EXPECT_GT(record->savedType.typeList[1].time, first + 0.6f);
  EXPECT_EQ(record->savedType.typeList[2].location, "nothing");
  EXPECT_TRUE(Logged("play show002"));
  EXPECT_TRUE(Logged("stop show002"));
  EXPECT_TRUE(Logged("Not Found Particle nothing"));
  // Adding 0.5 before the cast rounds to the nearest step: a time of 0.48 gives 24 steps even if
  // the division comes out as 23.9999.
  const int steps = static_cast<int>(first / 0.02f + 0.5f);
  float clock = 0;
  // The steps are added one at a time because float rounding builds up; steps * 0.02f could differ
  // in the last bits and fail the exact comparison.
  for (int i = 0; i < steps; ++i) clock += 0.02f;
  EXPECT_EQ(first, clock) << "a time is the clock's sum of fixed steps";
}

TEST_F(DanceSceneTest, TheCaptureIsTakenAfterTheMiddleMoveAndIsTheDirectorsOwn) {
  Enter();
  DirectorManual* director = Manual();
  director->roleXML->savedType.orderList = {0, 0, 0, 0};  // 3 s each, plus 0.1 s of transition
  director->autoDance();
  // The third move ends a little after 9 s (three times 3 s and the transitions), so 8.8 s lies
  // before its end and 9.8 s after it.
  Wait(8.8f);
  EXPECT_FALSE(director->captureTex) << "not before the third move has ended";
  Wait(1.0f);
  ASSERT_TRUE(director->captureTex);
  // The index counts from 0: the fourth move is under way when the picture is there.
  EXPECT_EQ(director->princessDanceIndex, 3);
  eng::Texture2D* own = director->captureTex.Get();
  YxUtils::ReleaseLastScreenshot();  // what closing a snapshot preview does
  // A new capture after the release would show up here if the director held the shared screenshot
  // instead of a texture of its own.
  YxUtils::CaptureScreen(false, -1);
  EXPECT_EQ(director->captureTex.Get(), own);
  // Reading the width shows that the texture can still be used, which the pointer comparison alone
  // does not.
  EXPECT_GT(own->Width(), 0);
}

TEST_F(DanceSceneTest, AnEmptyOrderEndsAtOnceAndTheFireworksLeadHomeOnce) {
  Enter();
  // Enter leaves the order list empty, so this dance has no move to play.
  Manual()->autoDance();
  EXPECT_TRUE(Logged("orderList is zero"));
  Wait(0.4f);
  EXPECT_FALSE(Active("FireWork"));
  Wait(0.2f);
  EXPECT_TRUE(Active("FireWork")) << "0.5 s after the dance's end";
  SceneManual* manual = rt().FindComponent<SceneManual>();
  // Hidden on purpose, so that the check of the collider's width further down can only pass if the
  // fireworks brought the button back.
  manual->HideNextButton();
  Wait(1.4f);
  EXPECT_FALSE(Logged("Switch Failed FireworkCamera"));
  // The waits now add up to 0.4 + 0.2 + 1.4 + 0.2 = 2.2 s, past the 0.5 s before the fireworks and
  // the 1.5 s before their camera step.
  Wait(0.2f);
  // Without moves the cameras never left the first one, so its pair is not there.
  EXPECT_TRUE(Logged("Switch Failed FireworkCamera")) << "the fireworks' camera step comes 1.5 s later";
  EXPECT_GT(manual->nextBtn->GetObject().GetComponent<eng::UiCollider>()->size.x, 0) << "the next button is back";
  // The state is set by hand so that the press is handled as one made during the dance.
  manual->state = SceneManual::DanceState::DANCE;
  manual->OnClickNext();
  // The second press comes in the same frame, before the scene can change, and must not start
  // another load.
  manual->OnClickNext();
  EXPECT_EQ(GamePrefs().GetInt("LastScene", 0), 1);
  ASSERT_TRUE(ReachScene("Main"));
  const std::vector<std::string> loaded = ScenesLoaded();
  // One load is the start of the game and one the way home; a second press that counted would make
  // it three.
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Main"), 2) << "one press, one way home";
}

// The couple are flat figures that show their front only: both must face the camera in use
// and stand inside its picture.
void ExpectSeen(eng::Runtime& rt, const char* who, const std::string& when) {
  eng::Object* model = rt.Find(who);
  const eng::Camera* camera = eng::Camera::Main(rt);
  ASSERT_TRUE(model && camera) << who << " " << when;
  // Two units above the model's origin, in its own space, so the point follows every hop and lean.
  const eng::Vec3 chest = model->GetTransform().TransformPoint(eng::Vec3(0, 2, 0));
  const eng::Vec3 to_camera = glm::normalize(camera->GetTransform().Position() - chest);
  const eng::Vec3 front = -model->GetTransform().Forward();  // the pictures face the model's -z
  // A dot product of 0.8 allows the figure to be turned about 37 degrees from the camera.
  EXPECT_GT(glm::dot(front, to_camera), 0.8f) << who << " turns away from " << camera->GetName() << " " << when;
  // The picture spans 0 to 1 in x and y, and a positive z means in front of the camera. The bounds
  // keep the chest 5% away from each edge.
  const eng::Vec3 seen = camera->WorldToViewportPoint(chest);
  EXPECT_TRUE(seen.z > 0 && seen.x > 0.05f && seen.x < 0.95f && seen.y > 0.05f && seen.y < 0.95f)
      << who << " is outside the picture of " << camera->GetName() << " " << when;
}

TEST_F(DanceSceneTest, TheCoupleAreSeenFromEveryCameraOfTheDanceAndDanceEachMoveTheirOwnWay) {
  Enter();
  DirectorManual* director = Manual();
  director->startDance({1, 7}, -1);  // three hops (3.2 s), then a lean out to the side (4.4 s)
  // startDance plays an intro first; the schedule appearing marks the beginning of the moves, so
  // the sampling below starts in step with the first one.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(director->schedule); }, 40.0f)) << "the dance proper";
  eng::Object* princess = rt().Find("Princess/Facing/1001");
  eng::Object* prince = rt().Find("Prince/Facing/1002");
  ASSERT_TRUE(princess && prince);
  struct Pose {
    float highest = -1, roll_low = 0, roll_high = 0;
  };
  auto sample = [&](eng::Object* o, Pose& p) {
    p.highest = std::max(p.highest, o->GetTransform().LocalPosition().y);
    float roll = o->GetTransform().LocalEulerAngles().z;
    // Euler angles come back as 0 to 360, so a lean of -30 reads as 330; this brings it back to a
    // signed angle for the minimum and maximum.
    if (roll > 180) roll -= 360;
    p.roll_low = std::min(p.roll_low, roll);
    p.roll_high = std::max(p.roll_high, roll);
  };
  Pose hops, hops_prince, lean, lean_prince;
  // 15 samples 0.2 s apart cover 3.0 s and stay inside the 3.2 s of the hops.
  for (int i = 0; i < 15; ++i) {  // through the first move
    Wait(0.2f);
    sample(princess, hops);
    sample(prince, hops_prince);
    if (i % 5 == 0) {
      ExpectSeen(rt(), "Princess/Facing/1001", "in the hops");
      ExpectSeen(rt(), "Prince/Facing/1002", "in the hops");
    }
  }
  // Waiting for the index keeps the end of the hops out of the lean's samples, which would spoil
  // its highest point.
  ASSERT_TRUE(RunUntil([&] { return director->princessDanceIndex == 1; }, 2.0f));
  // 4.0 s of samples, again shorter than the move's 4.4 s.
  for (int i = 0; i < 20; ++i) {
    Wait(0.2f);
    sample(princess, lean);
    sample(prince, lean_prince);
  }
  EXPECT_GT(hops.highest, 0.35f) << "she leaves the floor";
  EXPECT_GT(hops_prince.highest, 0.35f);
  EXPECT_GT(hops.roll_low, -1.0f) << "the hops go straight up";
  EXPECT_LT(hops.roll_high, 1.0f);
  EXPECT_LT(lean.highest, 0.05f) << "the lean keeps her feet down";
  EXPECT_LT(lean.roll_low, -30.0f) << "she leans out to her side";
  EXPECT_GT(lean_prince.roll_high, 30.0f) << "he leans out to his, the other way";

  // Drawn, too: the picture without them differs from the one with them.
  const eng::Image with = eng::CaptureScreen(rt());
  // No game time is let pass between the two pictures, so the couple are what changes and not the
  // cameras or effects.
  rt().Find("Princess")->SetActive(false);
  rt().Find("Prince")->SetActive(false);
  const eng::Image without = eng::CaptureScreen(rt());
  const std::vector<eng::Color32> a = with.GetPixels32(), b = without.GetPixels32();
  std::size_t differ = 0;
  // Each comparison adds 0 or 1, so a pixel counts once however many of its channels differ; alpha
  // is left out.
  for (std::size_t i = 0; i < a.size(); ++i) differ += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
  EXPECT_GT(differ, a.size() / 50) << "the couple cover at least 2% of the screen";
}

TEST_F(DanceSceneTest, AQuitWaitsForASaveBeingWrittenAndKeepsAllOfIt) {
  Enter();
  DirectorManual* director = Manual();
  director->roleXML->savedType.orderList = {3, 1};
  ASSERT_TRUE(director->saveData());
  host().Quit();  // no frame has run since: what follows the writes is still to come
  host().Launch();
  Frames(1);
  // The default of -1 tells a key that was never written from one that holds 0.
  EXPECT_EQ(GamePrefs().GetInt("Data0", -1), 1);
  // Slot 0 has just been filled, so the next save goes to slot 1.
  EXPECT_EQ(GamePrefs().GetInt("SavedVideo", -1), 1);
  // The old scene's objects went with the first run, so a fresh component reads the record back
  // from disk.
  RoleXML* reader = rt().CreateObject("reader")->AddComponent<RoleXML>();
  ASSERT_TRUE(reader->LoadXML("SavedVideo0").has_value());
  EXPECT_EQ(reader->savedType.orderList, (std::vector<int>{3, 1}));
  EXPECT_TRUE(std::filesystem::exists(data() / "SavedDress0" / "role.plist"));
}

TEST_F(DanceSceneTest, AKillWhileASaveIsWrittenLeavesNoHalfWrittenSlot) {
  Enter();
  DirectorManual* director = Manual();
  director->roleXML->savedType.orderList = {6, 6, 2};
  ASSERT_TRUE(director->saveData());
  host().Kill();
  // Looked at before the launch, since the next start could tidy up and hide what the kill left
  // behind.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a write still under way after the kill: " << name;
    EXPECT_FALSE(name.ends_with(".new") || name.ends_with(".old")) << name;
  }
  host().Launch();
  Frames(1);
  std::error_code ec;
  // The kill may land before or after the record reaches its place, so both outcomes are allowed.
  // Only a record that exists has to be whole and have its dress folder.
  if (std::filesystem::exists(data() / "SavedVideo0.xml", ec)) {
    RoleXML* reader = rt().CreateObject("reader")->AddComponent<RoleXML>();
    ASSERT_TRUE(reader->LoadXML("SavedVideo0").has_value()) << "a whole record or none";
    EXPECT_EQ(reader->savedType.orderList, (std::vector<int>{6, 6, 2}));
    EXPECT_TRUE(std::filesystem::exists(data() / "SavedDress0" / "role.plist")) << "never a record without its look";
  }
  EXPECT_EQ(GamePrefs().GetInt("SavedVideo", -1), -1) << "the ring moves only once the slot is written";
}

TEST_F(DanceSceneTest, AMoveWithoutAClipIsSkippedAndTheDanceStillEnds) {
  Enter();
  DirectorManual* director = Manual();
  director->roleXML->savedType.orderList = {12};
  director->autoDance();
  // With its only move skipped the dance has nothing left to play, so reaching the fireworks shows
  // that the skip leads on to the normal end.
  EXPECT_TRUE(RunUntil([&] { return Active("FireWork"); }, 15.0f));
  EXPECT_TRUE(Logged("no clip for the move 12"));
}

TEST_F(DanceSceneTest, AReplayedRecordWithAMoveOutsideTheListStillEndsAndGoesHome) {
  ASSERT_NO_FATAL_FAILURE(StartToMain());
  // The stream is a temporary and closes at the end of this statement, so the whole record is on
  // disk before the scene loads it.
  ASSERT_TRUE(std::ofstream(data() / "SavedVideo2.xml")
              << "<SavedType><typeList /><orderList><int>12</int><int>0</int></orderList></SavedType>");
  GameProgressData::SetCurrentVideoIndex(2);
  Goto("DanceScene");
  ASSERT_TRUE(ReachScene("DanceScene"));
  // Nobody presses anything here: the replay has to skip move 12, dance move 0 and leave by
  // itself.
  EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "Main"; }, 60.0f)) << "the replay ends and goes home";
  EXPECT_TRUE(Logged("current order : 12 0"));
  EXPECT_EQ(GameProgressData::CurrentVideoIndex(), -1);
}

TEST_F(DanceSceneTest, AMissingCameraScriptIsLoggedByNameAndTheIntroGoesOn) {
  Enter();
  DirectorManual* director = Manual();
  director->followCamera->animationList.List.clear();  // no "DanceStart" on the camera
  // startDance is used instead of autoDance because the camera script belongs to the intro.
  director->startDance({0}, -1);
  EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(director->schedule); }, 40.0f)) << "the dance proper begins";
  EXPECT_TRUE(Logged("NO ANIMATIONDanceStart"));
}

TEST_F(DanceSceneTest, TheFlashAndTheBlackDarkenThroughAMultiplyAndTheOverlayAnimatorPlaysTheState) {
  Enter();
  AnimationCamera* camera = Manual()->followCamera.Get();
  ASSERT_NE(camera, nullptr);
  ScreenOverlay* overlay = camera->GetObject().GetComponentInChildren<ScreenOverlay>(true);
  ASSERT_NE(overlay, nullptr);
  const std::vector<eng::Animator*> animators = camera->GetObject().GetComponentsInChildren<eng::Animator>(true);
  ASSERT_EQ(animators.size(), 2u) << "the camera's own moves and its overlay";
  const struct {
    const char* state;
    OverlayBlendMode blend;
  } cases[] = {
      {"Light", OverlayBlendMode::AlphaBlend},
      {"CameraFlash", OverlayBlendMode::Multiply},
      {"CameraFlash2", OverlayBlendMode::AlphaBlend},
      {"Black", OverlayBlendMode::Multiply},
      {"Black2", OverlayBlendMode::AlphaBlend},
  };
  for (const auto& c : cases) {
    // Put back before each row, so that a Multiply can only come from this row's call and not from
    // the row before.
    overlay->blendMode = OverlayBlendMode::AlphaBlend;
    Manual()->PlayCameraAni(c.state);
    Frames(1);
    EXPECT_EQ(overlay->blendMode, c.blend) << c.state;
    EXPECT_TRUE(animators[1]->CurrentStateInfo(0).IsName(c.state))
        << c.state << ": the overlay shows " << animators[1]->CurrentStateInfo(0).name;
    EXPECT_FALSE(animators[0]->CurrentStateInfo(0).IsName(c.state)) << c.state << ": the camera's moves go on";
  }
  // A camera with one animator plays the state on that one.
  rt().DestroyImmediate(animators[1]);
  // Makes sure the later check cannot pass on a state that was already playing. From here on
  // animators[1] is destroyed and must not be touched.
  ASSERT_FALSE(animators[0]->CurrentStateInfo(0).IsName("Move03"));
  Manual()->PlayCameraAni("Move03");
  Frames(1);
  EXPECT_TRUE(animators[0]->CurrentStateInfo(0).IsName("Move03")) << animators[0]->CurrentStateInfo(0).name;
}

TEST_F(DanceSceneTest, ReplayedEntriesPlayOnceWithinHalfAStepAndNotWhilePaused) {
  Enter(1);  // no record in slot 1: the empty record
  EXPECT_TRUE(Logged("No XML files"));
  DirectorAuto* director = Auto();
  ASSERT_NE(director, nullptr);
  director->roleXML->savedType.typeList = {InnerType(0.4f, "show004"), InnerType(0.8f, "show004")};
  // The three times lie 0.01 s, half a clock step, around the first entry at 0.4 and far from the
  // second at 0.8. So the first gets marked and the second stays open.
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
  // Without this wait the particle list searched below would still be empty.
  Wait(0.5f);  // the effects are collected 0.3 s after the start
  director->playParticle("show003");
  eng::ParticleSystem* on = nullptr;
  eng::ParticleSystem* off = nullptr;
  for (const eng::Ref<eng::ParticleSystem>& p : director->particleList) {
    if (p->GetObject().GetName() == "show003") on = p.Get();
    // An effect never switched on serves as the counterpart: resuming must not start it.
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
  // Stands for a game stopped by an open preview; the back key has to work even then and set the
  // scale to 1 again.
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
  // 1.5 s have passed since the snapshot, so a stop still pending from it would have struck by
  // now.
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
    // The agent is linked by hand before the first frame runs, as there is no scene here to do it.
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
  // Positions are set before the target, and then exactly one frame runs, so the rule sees each
  // row complete and can report an arrival once at most.
  for (const Case& c : cases) {
    arrivals = 0;
    walker->targetPos = c.last_destination;
    walker->GetTransform().SetPosition(c.walker);
    goal->GetTransform().SetPosition(c.goal);
    walker->target = goal;
    Frames(1);
    EXPECT_EQ(walker->targetPos, c.destination_after) << c.goal.x << "," << c.goal.z;
    EXPECT_EQ(arrivals, c.arrived ? 1 : 0) << c.goal.x << "," << c.goal.z;
    // Arrival drops the target, which keeps it from being reported again in the next frame.
    EXPECT_EQ(static_cast<bool>(walker->target), !c.arrived);
    walker->target = nullptr;
  }
}

TEST_F(WalkerTest, AHandlerRemovedInsideItsOwnCallIsNotCalledAgain) {
  // The handler needs its own id, which exists only after Add returns. The shared pointer lets it
  // read the id later.
  auto id = std::make_shared<eng::Multicast<>::Id>(0);
  int once = 0;
  *id = walker->walkCall.Add([&, id] {
    ++once;
    walker->walkCall.Remove(*id);
  });
  for (int i = 0; i < 2; ++i) {
    walker->GetTransform().SetPosition(walker->targetPos);
    // Arrival cleared the target, so each round sets it again. Walker and goal both stand on the
    // last destination: the distance is 0 and no new path is chosen.
    walker->target = goal;
    goal->GetTransform().SetPosition(walker->targetPos);
    Frames(1);
  }
  EXPECT_EQ(once, 1);
  // The fixture's own handler still hears both arrivals, so the removal during the call took out
  // only the one handler.
  EXPECT_EQ(arrivals, 2);
}

}  // namespace
