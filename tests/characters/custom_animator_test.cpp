// CustomAnimator: one completion per call, at the first fixed step whose elapsed seconds
// reach the current state's length (read at that step) plus transtionTime; a later call
// drops a pending completion; pausing holds it.

#include <vector>

#include "characters/animation/custom_animator.h"
#include "characters_fixture.h"
#include "framework/timers/schedule.h"

namespace characters_test {
namespace {

// Drives a CustomAnimator on the "Dancer" controller and checks the frame in which each completion
// callback fires. Callbacks log a tag and a frame into fired, and the tests compare that frame
// with the frame of the call plus FirstStepReaching of the expected wait. This works because one
// frame is one fixed step. The constructor steps once, so a current state with a length exists
// before a test plays anything.
class DancerHarness : public CharactersHarness {
 public:
  DancerHarness() {
    hero = Animated("Dancer");
    // The wrapper looks for its animator as it is added, so the animator must already be on the
    // object.
    wrapper = hero->AddComponent<CustomAnimator>();
    Step();  // the default state is entered
  }
  eng::Animator* animator() { return hero->GetComponent<eng::Animator>(); }
  // A callback that records the frame it fires in under `tag`.
  CustomAnimator::AnimatorCallBack Mark(std::string tag) {
    // The tag is held by value because the callback fires long after Mark has returned.
    return [this, tag](CustomAnimator* go) {
      EXPECT_EQ(go, wrapper);
      fired.push_back({tag, FrameNo()});
    };
  }
  eng::Object* hero = nullptr;
  CustomAnimator* wrapper = nullptr;
  std::vector<std::pair<std::string, int>> fired;
};

class CustomAnimatorTest : public ::testing::Test, public DancerHarness {};

TEST_F(CustomAnimatorTest, CompletionComesAtTheFirstStepPastTheCurrentStatesLengthPlusTheExtraTime) {
  struct Case {
    const char* name;
    int value;
    float transtionTime;
    float due;  // seconds the completion waits for
  };
  const Case cases[] = {
      {"Dance (2 s) at once", 1, 0.0f, 2.0f},
      {"Dance (2 s) plus 0.5 s", 1, 0.5f, 2.5f},
      // A 1.5 s transition towards Slow (3 s): the source Idle (1 s) is still current.
      {"during a long transition the old state counts", 2, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // A fresh harness for each case keeps the animator state and timers of one case out of the
    // next; the fixture's own members stay unused here.
    DancerHarness t;
    t.wrapper->transtionTime = c.transtionTime;
    const int called = t.FrameNo();
    bool in_transition = false;
    t.wrapper->PlayAnimation("Dance", c.value, [&](CustomAnimator* go) {
      t.fired.push_back({"done", t.FrameNo()});
      in_transition = go->animator->IsInTransition(0);
    });
    t.Step(200);
    ASSERT_EQ(t.fired.size(), 1u) << c.name;
    // The helper adds up the same float steps as the timer. Dividing 2.0 by 0.02 could be a frame
    // off where the sum falls just short.
    EXPECT_EQ(t.fired[0].second, called + FirstStepReaching(c.due)) << c.name;
    // Only the third case is still blending: its completion comes after 1 s of a 1.5 s transition.
    EXPECT_EQ(in_transition, c.value == 2) << c.name;
    EXPECT_EQ(t.wrapper->currentName, "Dance");
    EXPECT_TRUE(t.hero->GetComponents<Schedule>().empty()) << c.name << ": the timer goes with its completion";
  }
}

TEST_F(CustomAnimatorTest, ALaterCallReplacesThePendingCompletion) {
  wrapper->PlayAnimation("Dance", 1, Mark("first"));
  Step(10);
  wrapper->PlayAnimation("Dance", 1, Mark("second"));
  const int second = FrameNo();
  Step(300);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, "second");
  // The wait counts from the second call; the first completion, had it survived, would have come
  // 10 frames earlier.
  EXPECT_EQ(fired[0].second, second + FirstStepReaching(2.0f));

  fired.clear();
  wrapper->PlayAnimation("Dance", 0, Mark("dropped"));
  Step(5);
  wrapper->PlayAnimation("Dance", 0, nullptr);
  Step(300);
  EXPECT_TRUE(fired.empty()) << "a call without a callback cancels the pending one";
}

TEST_F(CustomAnimatorTest, ACallbackThatPlaysAgainTakesEffectAtOnceAndGetsItsOwnCompletion) {
  // A start value that neither play call sets, so the 0 checked below must have been read inside
  // the callback.
  int dance_in_callback = 99;
  wrapper->PlayAnimation("Dance", 1, [&](CustomAnimator* go) {
    fired.push_back({"first", FrameNo()});
    go->PlayAnimation("Dance", 0, Mark("again"));
    dance_in_callback = go->animator->GetInteger("Dance");
  });
  Step(300);
  EXPECT_EQ(dance_in_callback, 0);
  ASSERT_EQ(fired.size(), 2u) << "the finished timer does not fire again";
  EXPECT_EQ(fired[1].first, "again");
  // Back to Idle (1 s) at the next animator step; the new timer counts from its own start.
  EXPECT_EQ(fired[1].second, fired[0].second + FirstStepReaching(1.0f));

  fired.clear();
  wrapper->PlayAnimation("Dance", 1, [&](CustomAnimator* go) {
    fired.push_back({"first", FrameNo()});
    go->PlayAnimation("Dance", -4, nullptr);
  });
  Step(300);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(animator()->GetInteger("Dance"), -4);
}

TEST_F(CustomAnimatorTest, APauseHoldsTheCompletionAndTheObjectsOtherTimers) {
  int ticks = 0;
  wrapper->PlayAnimation("Dance", 1, Mark("done"));
  const int called = FrameNo();
  // Started after PlayAnimation, since a play call stops every timer on the object and would take
  // this one along.
  Schedule::schedule(hero, [&](float) { ++ticks; });  // another component's timer
  Step(50);
  wrapper->PauseAnimation();
  const int ticks_at_pause = ticks;
  const float time_at_pause = animator()->CurrentStateInfo(0).normalized_time;
  Step(250);  // 5 s
  EXPECT_EQ(ticks, ticks_at_pause);
  EXPECT_EQ(animator()->CurrentStateInfo(0).normalized_time, time_at_pause);
  EXPECT_TRUE(fired.empty());
  // Cleared so that the warning found below can only come from the resume.
  log().Clear();
  wrapper->ResumeAnimation();
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "you resume all shcedule "));
  EXPECT_EQ(animator()->Speed(), 1.0f);
  Step(200);
  ASSERT_EQ(fired.size(), 1u);
  // The 250 paused frames are added in full: the timer keeps the 50 steps it had counted and goes
  // on from there.
  EXPECT_EQ(fired[0].second, called + FirstStepReaching(2.0f) + 250);
  EXPECT_GT(ticks, ticks_at_pause) << "the other timer ran on after the resume";

  // Any play call stops every timer on the object, whoever started it.
  const int ticks_before = ticks;
  wrapper->PlayAnimation("Dance", 0, nullptr);
  Step(20);
  EXPECT_EQ(ticks, ticks_before);
}

TEST_F(CustomAnimatorTest, IsPlayingDuringACrossFadeIsTrueForBothStates) {
  // Half of Idle's 1 s is a fade of 0.5 s, or 25 frames: still running after the first step, over
  // after the 30 further steps.
  wrapper->CrossFade("Slow", 0.5f, nullptr);  // half of Idle's second
  Step();
  ASSERT_TRUE(animator()->IsInTransition(0));
  EXPECT_TRUE(wrapper->IsPlaying("Idle"));
  EXPECT_TRUE(wrapper->IsPlaying("Slow"));
  EXPECT_FALSE(wrapper->IsPlaying("Dance"));
  Step(30);
  EXPECT_FALSE(wrapper->IsPlaying("Idle"));
  EXPECT_TRUE(wrapper->IsPlaying("Slow"));
  EXPECT_EQ(wrapper->getCurrentInfo().name, "Slow");
  EXPECT_FLOAT_EQ(wrapper->getCurrentInfo().length, 3.0f);
}

TEST_F(CustomAnimatorTest, UnknownNamesAreReportedAndTheCompletionStillComes) {
  const int called = FrameNo();
  wrapper->PlayAnimation("Jump", 1, Mark("done"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "has no parameter \"Jump\""));
  // The null callback cancels the completion left pending by the unknown parameter, so only the
  // last call's can fire. All three calls share one frame, which keeps called valid for the last.
  wrapper->Play("Fly", nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "has no state \"Fly\""));
  wrapper->Play("Fly", Mark("done"));
  Step(100);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].second, called + FirstStepReaching(1.0f)) << "after the current Idle's second";
}

TEST_F(CharactersTest, AWrapperWithoutAnAnimatorSaysSoOnceAndStillCompletes) {
  eng::Object* rig = rt().CreateObject("Rig");
  auto* wrapper = rig->AddComponent<CustomAnimator>();
  // The error comes from adding the component, before any method is called.
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "animtor null"));
  EXPECT_FALSE(wrapper->IsPlaying("Idle"));
  int fired = 0;
  wrapper->PlayAnimation("Dance", 1, [&](CustomAnimator*) { ++fired; });
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "CustomAnimator.PlayAnimation: Rig has no animator"));
  // There is no state length to wait for, so the completion comes within these 0.2 s.
  Step(10);
  EXPECT_EQ(fired, 1);
}

TEST_F(CharactersTest, TheAnimatorIsFoundAmongTheChildren) {
  eng::Object* rig = rt().CreateObject("Rig");
  eng::Object* body = Animated("Dancer", "Body");
  // The child must be attached before the wrapper is added, because that is when the search runs.
  body->SetParent(rig);
  auto* wrapper = rig->AddComponent<CustomAnimator>();
  EXPECT_EQ(wrapper->animator.Get(), body->GetComponent<eng::Animator>());
}

}  // namespace
}  // namespace characters_test
