// A NaN or an infinity from outside (a script, a native answer, a content file) is refused
// where it enters the clock, a transform or a tween, with an error; nothing hangs or spreads.

#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/testing/engine_test.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"

namespace eng {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class NonFiniteTest : public testing::EngineTest {};

TEST_F(NonFiniteTest, TheClockRefusesNonFiniteScalesStepsAndDeltasAndKeepsRunning) {
  // Set before the bad values, so each refusal can be seen to keep the last good scale.
  clock().SetTimeScale(0.5f);
  for (float bad : {kNaN, kInf, -kInf}) {
    // Cleared in each round, so the error found below belongs to this value and not to an earlier
    // one.
    log().Clear();
    clock().SetTimeScale(bad);
    EXPECT_EQ(clock().TimeScale(), 0.5f);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "time scale must be a finite number"));
    clock().SetFixedStep(bad);
    EXPECT_EQ(clock().FixedStep(), Clock::kDefaultFixedStep);
  }
  const auto steps = clock().FixedStepCount();
  Frames(3, kNaN);  // would never leave the fixed-step loop if it were taken
  EXPECT_TRUE(log().Contains(LogLevel::Error, "delta must be a finite number"));
  EXPECT_EQ(clock().FixedStepCount(), steps);
  // A NaN added to the running time would stay in it for good, since any sum with NaN is NaN.
  EXPECT_TRUE(std::isfinite(clock().TimeExact()));
  Frames(6, 0.02f);  // 6 x 0.01 s of game time at scale 0.5: three fixed steps
  EXPECT_EQ(clock().FixedStepCount(), steps + 3);
}

TEST_F(NonFiniteTest, ATransformKeepsItsValuesWhenGivenANonFiniteOne) {
  Object* parent = rt().CreateObject("Parent");
  Object* o = rt().CreateObject("Doll");
  o->SetParent(parent);
  Transform& t = o->GetTransform();
  t.SetLocalPosition(Vec3(1, 2, 3));
  t.SetLocalScale(Vec3(2, 2, 2));
  t.SetLocalEulerAngles(Vec3(0, 90, 0));
  // Read back from the transform, so the comparison below can be exact and needs no tolerance for
  // the conversion from angles.
  const Quat rotation = t.LocalRotation();
  // One bad axis must refuse the whole vector. The zeros differ from the stored 1 and 3, so a
  // setter that wrote only the good axes would show.
  const Vec3 bad(0, kNaN, 0);
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"local position", [&] { t.SetLocalPosition(bad); }},
      {"local scale", [&] { t.SetLocalScale(Vec3(kInf, 1, 1)); }},
      {"local rotation", [&] { t.SetLocalRotation(Quat(kNaN, 0, 0, 0)); }},
      {"local angles", [&] { t.SetLocalEulerAngles(bad); }},
      {"position", [&] { t.SetPosition(bad); }},
      {"rotation", [&] { t.SetRotation(Quat(1, 0, kInf, 0)); }},
      {"angles", [&] { t.SetEulerAngles(bad); }},
      {"translate", [&] { t.Translate(bad); }},
      {"rotate", [&] { t.Rotate(bad); }},
      {"rotate around", [&] { t.RotateAround(Vec3(0), Vec3(0, 1, 0), kNaN); }},
      {"look at", [&] { t.LookAt(bad); }},
  };
  // The cases share one transform, so a value that slips through in one of them would fail the
  // later ones too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log().Clear();
    c.set();
    EXPECT_EQ(t.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(t.LocalRotation(), rotation);
    // At least one, since a setter may log more than once. It is an ASSERT because back() on an
    // empty list is undefined.
    ASSERT_GE(log().Count(LogLevel::Error), 1u);
    // The context is the object's name, which tells a reader of the log whose transform was given
    // the bad value.
    EXPECT_EQ(log().Records().back().context, "Doll");
  }
}

TEST_F(NonFiniteTest, ATweenWithANonFiniteDurationOrDelayStillEnds) {
  Object* o = rt().CreateObject("o");
  TweenHandle endless = TweenManager::Of(rt()).MoveLocal(o, Vec3(4, 0, 0), kInf).Handle();
  TweenHandle late = TweenManager::Of(rt()).MoveLocal(o, Vec3(4, 0, 0), 0.1f).SetDelay(kInf).Handle();
  // One error for each tween: the first for its duration, the second for its delay. Both values
  // become 0 and the tweens stay usable.
  EXPECT_EQ(log().Count(LogLevel::Error), 2u);
  EXPECT_EQ(endless->Duration(), 0.0f);
  EXPECT_EQ(late->Delay(), 0.0f);
  // Has to cover the second tween's 0.1 s, which starts at once now that its delay is 0.
  Frames(10);
  EXPECT_TRUE(endless->IsCompleted());
  EXPECT_TRUE(late->IsCompleted());
  Sequence& s = TweenManager::Of(rt()).NewSequence();
  // The NaN interval adds nothing, so the total is 0 + 0.05 s, and the call still returns the
  // sequence for the next one in the chain.
  s.AppendInterval(kNaN).AppendInterval(0.05f);
  EXPECT_FLOAT_EQ(s.Duration(), 0.05f);
}

}  // namespace
}  // namespace eng
