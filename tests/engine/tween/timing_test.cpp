// The timeline of single tweens: first step, delay, ease, loops, time bases, callbacks.

#include <vector>

#include "engine/math/curve.h"
#include "tests/engine/tween/tween_fixture.h"

namespace eng {
namespace {

using testing::kFrame;

TEST_F(TweenTest, FirstStepAppliesTheStartThenTimeRunsToTheExactEnd) {
  Object* o = Make();
  o->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
  // y and z end where they start, so only x moves.
  Tween& t = tw().MoveLocal(o, Vec3(4, 2, 3), 0.5f).SetEase(Ease::Linear);
  TweenHandle h = t.Handle();
  Frames(1);  // made before this frame: its first step passes no time
  EXPECT_TRUE(h->HasStarted());
  EXPECT_FLOAT_EQ(X(o), 1.0f);
  Frames(15);
  EXPECT_NEAR(X(o), 2.5f, 1e-4f);
  // One frame short of the end: a tween that finished early would be caught here.
  Frames(14);
  EXPECT_FALSE(h->IsDone());
  Frames(1);  // 30 frames of 1/60 s after the first step
  EXPECT_TRUE(h->IsCompleted());
  // Compared with ==, since the last step has to set the end value itself and not a rounded blend.
  EXPECT_EQ(Pos(o), Vec3(4, 2, 3));
  EXPECT_EQ(tw().LiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Object* o = Make();
  tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.5f);
  Frames(16);
  EXPECT_NEAR(X(o), 0.75f, 1e-4f);  // 1 - (1 - 0.5)^2
}

// Taking the start late is what lets a delayed tween continue from wherever its target has been
// moved. From 6 to 10, half of the 1 s tween gives 8; a start taken at creation would give 5.
TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
  Object* o = Make();
  tw().MoveLocalAxis(o, TweenAxis::X, 10.0f, 1.0f).SetDelay(0.25f).SetEase(Ease::Linear).OnStart(Note("start"));
  Frames(1);
  o->GetTransform().SetLocalPosition(Vec3(6, 0, 0));  // moved while the tween waits
  // 14 timed frames, one short of the 0.25 s delay, so neither the start callback nor the tween
  // itself may have acted.
  Frames(14);
  EXPECT_TRUE(calls.Entries().empty());
  EXPECT_FLOAT_EQ(X(o), 6.0f);
  Frames(1);  // 15 frames: the delay is over
  EXPECT_EQ(calls.Joined(), "start");
  EXPECT_NEAR(X(o), 6.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(X(o), 8.0f, 1e-3f);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCarriesIntoTheTween) {
  Object* o = Make();
  tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 1.0f).SetDelay(0.1f).SetEase(Ease::Linear);
  // The first step passes no time however long its frame is; only the second 0.25 s counts, and
  // 0.1 s of it goes to the delay.
  Frames(1, 0.25f);
  Frames(1, 0.25f);  // 0.15 s past the delay
  EXPECT_NEAR(X(o), 0.15f, 1e-5f);
}

TEST_F(TweenTest, RelativeEndAndSnapping) {
  Object* o = Make();
  o->GetTransform().SetLocalPosition(Vec3(2, 0, 0));
  // Relative adds the given end to the start: (2, 0, 0) + (3, 1, 0) = (5, 1, 0), so a quarter of
  // the way x is 2.75.
  tw().MoveLocal(o, Vec3(3, 1, 0), 1.0f).SetRelative().SetEase(Ease::Linear);
  Object* s = Make("s");
  tw().MoveLocal(s, Vec3(10, 0, 0), 1.0f).SetSnapping().SetEase(Ease::Linear);
  Frames(1);
  Frames(15);  // a quarter
  EXPECT_NEAR(X(o), 2.75f, 1e-4f);
  EXPECT_EQ(X(s), 2.0f);  // 2.5 rounds to the even neighbour
  Frames(45);
  EXPECT_EQ(Pos(o), Vec3(5, 1, 0));
  EXPECT_EQ(X(s), 10.0f);
}

// One loop mode with the x expected after one and a half loops and at the end, for a move from 0
// to 1.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float after_one_and_a_half;
  float at_end;
};

TEST(TweenLoops, RestartYoyoIncremental) {
  // Halfway through the second loop, restart is on its way up again and yoyo on its way back, both
  // at 0.5, while incremental has moved its start to 1. Yoyo ends at the start after an even
  // number of loops and at the end after an odd one.
  const LoopCase cases[] = {
      {"restart", 3, LoopType::Restart, 0.5f, 1.0f},
      {"yoyo", 2, LoopType::Yoyo, 0.5f, 0.0f},
      {"yoyo odd", 3, LoopType::Yoyo, 0.5f, 1.0f},
      {"incremental", 3, LoopType::Incremental, 1.5f, 3.0f},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::EngineHarness h;
    TweenManager& tw = TweenManager::Of(h.rt());
    Object* o = h.rt().CreateObject("o");
    int steps = 0;
    TweenHandle t = tw.MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.5f)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnStepComplete([&] { ++steps; })
                        .Handle();
    h.Frames(1);
    h.Frames(45);  // one loop and a half
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, c.after_one_and_a_half, 1e-3f);
    EXPECT_EQ(steps, 1);
    // The remaining frames: 30 per loop less the 45 already run. Three loops leave 45, two leave
    // 15.
    h.Frames(15 * (2 * c.loops - 3));
    EXPECT_TRUE(t->IsCompleted());
    EXPECT_EQ(o->GetTransform().LocalPosition().x, c.at_end);
    // The step callback fires for the last loop as well, not only between loops.
    EXPECT_EQ(steps, c.loops);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Object* o = Make();
  TweenHandle t = tw().Scale(o, 2.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).Handle();
  // 599 timed frames at 6 per loop are 99 whole loops and most of another.
  Frames(600);
  EXPECT_FALSE(t->IsDone());
  EXPECT_EQ(t->CompletedLoops(), 99);
  EXPECT_TRUE(tw().IsTweening(o));
}

TEST_F(TweenTest, CallbacksRunInOrderAndCompletionSeesTheEndValues) {
  Object* o = Make();
  float seen = -1;
  // Two frames long, so with the untimed first step it updates three times. The fourth frame shows
  // that nothing fires after the kill.
  tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 2 * kFrame)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnStepComplete(Note("step"))
      .OnComplete([&] {
        // The end value has to be applied before completion is reported, so that code here can
        // build on it.
        seen = X(o);
        calls.Add("complete");
      })
      .OnKill(Note("kill"));
  Frames(4);
  EXPECT_EQ(calls.Joined(), "start update update update step complete kill");
  EXPECT_EQ(seen, 1.0f);
}

TEST_F(TweenTest, GameTimeFreezesAtTimeScaleZeroRealTimeRuns) {
  Object* game = Make("game");
  Object* real = Make("real");
  tw().MoveLocalAxis(game, TweenAxis::X, 1.0f, 0.5f).SetEase(Ease::Linear);
  tw().MoveLocalAxis(real, TweenAxis::X, 1.0f, 0.5f).SetEase(Ease::Linear).SetTimeBase(TimeBase::Real);
  clock().SetTimeScale(0);
  // The game-time tween still takes its untimed first step while frozen, so the 15 frames after
  // the scale returns to 1 all count and bring it to 0.5.
  Frames(16);
  EXPECT_EQ(X(game), 0.0f);
  EXPECT_NEAR(X(real), 0.5f, 1e-4f);
  clock().SetTimeScale(1);
  Frames(15);
  EXPECT_NEAR(X(game), 0.5f, 1e-4f);
  EXPECT_EQ(X(real), 1.0f);
}

TEST_F(TweenTest, PausedTweensHoldAndPlayOn) {
  Object* o = Make();
  TweenHandle t = tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.5f).SetEase(Ease::Linear).SetId("slide").Handle();
  // Six timed frames are 0.1 s of 0.5, so it is held at 0.2. The 24 frames after Play supply
  // exactly the missing 0.4 s, which shows that paused time is not made up.
  Frames(7);
  EXPECT_EQ(tw().Pause("slide"), 1);
  Frames(30);
  EXPECT_NEAR(X(o), 0.2f, 1e-4f);
  // Paused is not ended: the tween can still be found by its id.
  EXPECT_TRUE(tw().IsTweening("slide"));
  t->Play();
  Frames(24);
  EXPECT_TRUE(t->IsCompleted());
}

TEST_F(TweenTest, TweensRunOnInactiveTargets) {
  Object* o = Make();
  o->SetActive(false);
  tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.1f);
  // 0.1 s needs 7 frames including the first step; one is to spare.
  Frames(8);
  EXPECT_EQ(X(o), 1.0f);
}

TEST_F(TweenTest, EasesByNameAndByKeyedCurve) {
  Object* a = Make("a");
  Object* b = Make("b");
  tw().MoveLocalAxis(a, TweenAxis::X, 1.0f, 0.5f).SetEase("easeInQuad");
  // The middle key lies above 1. The value must pass the target, reaching 2 at half time, so an
  // ease result is not limited to the range 0 to 1.
  tw().MoveLocalAxis(b, TweenAxis::X, 1.0f, 0.5f).SetEase(Curve({{0, 0}, {0.5f, 2.0f}, {1, 1}}));
  Tween& bad = tw().Timer(1).SetEase(Ease::InBack).SetEase("Wobbly");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "unknown ease \"Wobbly\""));
  Frames(16);
  EXPECT_NEAR(X(a), 0.25f, 1e-4f);
  EXPECT_NEAR(X(b), 2.0f, 1e-3f);
  (void)bad;
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
  Object* o = Make();
  TweenHandle t = tw().Scale(o, Vec3(2, 3, 4), 0).OnComplete(Note("complete")).Handle();
  // Even with no duration nothing happens inside the creating call, which leaves room to attach
  // callbacks first.
  EXPECT_FALSE(t->IsDone());
  Frames(1);
  EXPECT_EQ(o->GetTransform().LocalScale(), Vec3(2, 3, 4));
  EXPECT_EQ(calls.Joined(), "complete");
}

TEST_F(TweenTest, TimerCompletesAfterItsSeconds) {
  TweenHandle t = tw().Timer(0.5f).OnComplete(Note("ring")).Handle();
  // 29 timed frames, one short of 0.5 s.
  Frames(30);
  EXPECT_TRUE(calls.Entries().empty());
  Frames(1);
  EXPECT_EQ(calls.Joined(), "ring");
  // The handle still answers after the timer has finished.
  EXPECT_EQ(t->Progress(), 1.0f);
}

}  // namespace
}  // namespace eng
