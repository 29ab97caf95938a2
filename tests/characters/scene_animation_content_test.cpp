// The game's own animator content, driven the way the scenes drive it: the value of a
// selector parameter picks the state whatever came before, completions come after the state
// lengths the scenes' timings count on, clip events reach the character, and the dance
// overlay's clips move the screen overlay.

#include <string>
#include <vector>

#include "characters/animation/custom_animator.h"
#include "characters_fixture.h"
#include "toolkit/image_effects/screen_overlay.h"

namespace characters_test {
namespace {

// Records the clip events the eating couple's clips call.
class EventLog : public eng::Component {
  ENG_COMPONENT(EventLog, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<EventLog>& b) {
    b.Method("Eat", &EventLog::Eat).Method("DrinkJuice", &EventLog::DrinkJuice).Method("MagicBird", &EventLog::MagicBird);
  }
  void Eat(int state) { Note("Eat", state); }
  void DrinkJuice(int state) { Note("DrinkJuice", state); }
  void MagicBird(int state) { Note("MagicBird", state); }
  void Note(const char* what, int state) {
    calls.push_back(std::string(what) + "(" + std::to_string(state) + ")@" +
                    std::to_string(static_cast<int>(GetRuntime().GetClock().FrameCount())));
  }
  std::vector<std::string> calls;
};

class SceneAnimationContentTest : public ::testing::Test, public CharactersHarness {
 public:
  SceneAnimationContentTest() {
    eng::Resources::Of(rt()).SetRoot(tiara::source_tree::kContentDir);
    rt().Types().Add<EventLog>();
    rt().Types().Add<ScreenOverlay>();
  }

  // A character running the content's controller at `path`, with its animation control.
  CustomAnimator* Character(const std::string& path) {
    eng::Object* o = rt().CreateObject(path);
    auto* animator = o->AddComponent<eng::Animator>();
    animator->SetController(eng::Resources::Of(rt()).Load<eng::AnimatorController>(path));
    EXPECT_TRUE(animator->Controller()) << path;
    auto* control = o->AddComponent<CustomAnimator>();
    Step();
    return control;
  }
  static std::string Current(CustomAnimator* c, int layer = 0) {
    return c->animator.Get()->CurrentStateInfo(layer).name;
  }
  // Steps until the layer is out of transition (at most a second).
  void Settle(CustomAnimator* c) {
    for (int i = 0; i < 50 && c->animator.Get()->IsInTransition(0); ++i) Step();
  }
};

TEST_F(SceneAnimationContentTest, SelectorValuesPickTheirStatesFromAnyState) {
  struct Case {
    const char* controller;
    const char* parameter;
    std::vector<std::pair<int, const char*>> values;  // in the order set
  };
  const Case cases[] = {
      {"Anim/Eat/Princess", "eat", {{1, "EatFood"}, {0, "Idle"}, {10, "Gesture6"}, {3, "DrinkTea"}, {0, "Idle"}}},
      {"Anim/Dance/Prince", "Dance", {{-2, "Walk"}, {4, "Move05"}, {9, "Move10"}, {-3, "Finish"}, {10, "Watch"}, {11, "WalkDanceWait"}, {-4, "Idle"}}},
      {"Anim/Dance/Camera", "Dance", {{0, "Move01"}, {7, "Move08"}}},
      {"Anim/Photo/Princess", "eat", {{101, "Walk"}, {207, "PoseTake2"}, {202, "PoseHold2"}, {212, "PoseLeave2"}, {13, "Couple2"}, {-13, "CoupleHold2"}, {100, "Idle"}}},
      {"Anim/PrinceDressUp/Prince", "DressType", {{4, "aniCoat"}, {2, "aniShirt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    CustomAnimator* character = Character(c.controller);
    for (const auto& [value, state] : c.values) {
      character->PlayAnimation(c.parameter, value, nullptr);
      Step();
      Settle(character);
      EXPECT_EQ(Current(character), state) << c.parameter << " = " << value;
    }
  }
}

TEST_F(SceneAnimationContentTest, CompletionsComeAfterTheStateLengthsTheScenesCountOn) {
  struct Case {
    const char* controller;
    const char* parameter;
    int value;
    float seconds;  // the chosen state's length: the completion's time after the call
  };
  const Case cases[] = {
      {"Anim/Eat/Prince", "eat", 1, 4.5f},      // a dish outlasts its 3.5 s shrink
      {"Anim/Eat/Prince", "eat", 9, 3.0f},      // the magic gesture
      {"Anim/Dance/Princess", "Dance", 3, 3.6f},  // the fourth move, as "AniList" says
      {"Anim/Photo/Prince", "eat", 12, 3.0f},   // a couple pose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + " " + std::to_string(c.value));
    CustomAnimator* character = Character(c.controller);
    int fired_at = -1;
    const int called_at = FrameNo();
    character->PlayAnimation(c.parameter, c.value, [&](CustomAnimator*) { fired_at = FrameNo(); });
    Step(static_cast<int>(c.seconds / kStep) + 10);
    ASSERT_GE(fired_at, 0);
    EXPECT_NEAR((fired_at - called_at) * kStep, c.seconds, 2 * kStep);
  }
}

TEST_F(SceneAnimationContentTest, ARepeatedMoveGoesOnAndCompletesAgainAfterItsLength) {
  CustomAnimator* princess = Character("Anim/Dance/Princess");
  std::vector<int> fired;
  princess->PlayAnimation("Dance", 0, [&](CustomAnimator*) { fired.push_back(FrameNo()); });
  Step(160);  // 3.2 s: move 1 (3 s) has completed
  ASSERT_EQ(fired.size(), 1u);
  const int again = FrameNo();
  princess->PlayAnimation("Dance", 0, [&](CustomAnimator*) { fired.push_back(FrameNo()); });
  Step(5);
  EXPECT_EQ(Current(princess), "Move01");
  EXPECT_FALSE(princess->animator.Get()->IsInTransition(0));
  Step(160);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_NEAR((fired[1] - again) * kStep, 3.0f, 2 * kStep);
}

TEST_F(SceneAnimationContentTest, ACouplePoseReplaysAfterItsHold) {
  CustomAnimator* prince = Character("Anim/Photo/Prince");
  prince->PlayAnimation("eat", 11, nullptr);
  Step(100);
  prince->PlayAnimation("eat", -11, nullptr);
  Step(10);
  Settle(prince);
  EXPECT_EQ(Current(prince), "CoupleHold0");
  prince->PlayAnimation("eat", 11, nullptr);
  Step();
  Settle(prince);
  ASSERT_EQ(Current(prince), "Couple0");
  EXPECT_LT(prince->animator.Get()->CurrentStateInfo(0).normalized_time, 0.1f);
}

TEST_F(SceneAnimationContentTest, TheNailHandIsBackInItsIdleBeforeTheTrayHasSlidIn) {
  CustomAnimator* hand = Character("Anim/NailArt/Hand");
  hand->animator.Get()->SetInteger("HandState", 3);
  Step(2);
  EXPECT_EQ(hand->animator.Get()->NextStateInfo(0).name, "aniEnter");
  hand->animator.Get()->SetInteger("HandState", 0);  // the scene does so as the state begins
  Step(static_cast<int>(1.9f / kStep) - 2);
  EXPECT_EQ(Current(hand), "aniIdle");
  EXPECT_FALSE(hand->animator.Get()->IsInTransition(0));
}

TEST_F(SceneAnimationContentTest, TheSpaPrinceFollowsHisThreeSwitches) {
  CustomAnimator* prince = Character("Anim/Spa/Prince");
  eng::Animator* a = prince->animator.Get();
  auto after = [&](const char* name, bool value) {
    a->SetBool(name, value);
    Step();
    Settle(prince);
    return Current(prince);
  };
  EXPECT_EQ(after("Drier", true), "aniDrier");
  EXPECT_EQ(after("Drier", false), "aniIdle");
  EXPECT_EQ(after("Show", true), "aniShow");
  a->SetBool("Show", false);  // the cleanser tray's arrival sets both in one go
  EXPECT_EQ(after("CloseEyes", true), "aniCloseEyes");
  EXPECT_EQ(after("CloseEyes", false), "aniIdle");
}

TEST_F(SceneAnimationContentTest, TheEatingClipsCallTheirEventsAtTheirTimes) {
  CustomAnimator* prince = Character("Anim/Eat/Prince");
  auto* log = prince->GetObject().AddComponent<EventLog>();
  const int start = FrameNo();
  prince->PlayAnimation("eat", 2, nullptr);  // the juice
  Step(static_cast<int>(4.3f / kStep));
  // The drink's clip calls at 0.3 s and 0.3 s before its 4 s end, counted from the call
  // (the clip plays from the start of the transition into it, a step after the call).
  const std::vector<std::string> want = {"DrinkJuice(1)", "DrinkJuice(0)"};
  const float at[] = {0.3f, 3.7f};
  ASSERT_EQ(log->calls.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& call = log->calls[i];
    EXPECT_EQ(call.substr(0, call.find('@')), want[i]);
    EXPECT_NEAR(std::stoi(call.substr(call.find('@') + 1)) - start, at[i] / kStep, 3) << call;
  }
  log->calls.clear();
  prince->PlayAnimation("eat", 0, nullptr);
  Step(10);
  prince->PlayAnimation("eat", 9, nullptr);  // the magic gesture: the bird at half its 3 s
  Step(static_cast<int>(3.2f / kStep));
  ASSERT_EQ(log->calls.size(), 1u);
  EXPECT_EQ(log->calls[0].substr(0, log->calls[0].find('@')), "MagicBird(1)");
}

TEST_F(SceneAnimationContentTest, TheOverlayClipsDarkenAndClearTheScreenOverlay) {
  eng::Object* camera = rt().CreateObject("CameraSwitcher");
  auto* overlay = camera->AddComponent<ScreenOverlay>();
  overlay->intensity = 0;
  auto* animator = camera->AddComponent<eng::Animator>();
  animator->SetController(eng::Resources::Of(rt()).Load<eng::AnimatorController>("Anim/Dance/Overlay"));
  Step(30);  // the default state, "Light", ends clear
  EXPECT_FLOAT_EQ(overlay->intensity, 0);
  animator->Play("Black", 0, 0.0f);
  Step(30);
  EXPECT_FLOAT_EQ(overlay->intensity, 1);
  animator->Play("Light", 0, 0.0f);
  Step(12);
  EXPECT_GT(overlay->intensity, 0.2f);
  EXPECT_LT(overlay->intensity, 0.8f);
  Step(20);
  EXPECT_FLOAT_EQ(overlay->intensity, 0);
  EXPECT_EQ(log().Count(eng::LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace characters_test
