/*
 * Checks the flight of a ParabolaMove from the shot to its end. Shoot() makes the trails, at once
 * or after a delay starts the movement, and on arrival the flyer calls overCall, plays a sound and
 * leaves a burst at the target. What follows depends on the first trail: one that fades and
 * destroys itself takes the flyer with it, a plain one is just switched off. The tests step
 * simulated time and watch the arrival count, the objects and the log.
 */
#include "toolkit/particles/parabola_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/math/vector.h"
#include "tests/toolkit/particles/particles_fixture.h"
#include "toolkit/particles/auto_destruct_particle_system.h"
#include "toolkit/particles/particle_control_fade.h"

namespace particles_test {
namespace {

// Flyers are made under `holder`, which is also where their bursts are looked up. `arrivals` is
// shared by all flyers of a test, so a test with several flights has to reset it or count on.
class ParabolaMoveTest : public ParticlesTest {
 protected:
  // The two trails differ in what ends them: "Trail" carries the fade and self-destruction
  // components, "PlainTrail" has neither.
  ParabolaMoveTest() {
    Templates({{"Trail", FadingTrail(100)},
                {"PlainTrail", R"({"name": "PlainTrail", "components": [{"type": "ParticleSystem"}]})"},
                {"Boom", R"({"name": "Boom", "components": [{"type": "ParticleSystem", "looping": false}]})"}});
    holder = rt().CreateObject("Holder");
  }
  // A flyer at `from`, fixed speed 10, bend 5 upward, trail "Trail", burst "Boom".
  ParabolaMove* Flyer(eng::Vec3 from, const std::string& trail = "Trail") {
    // The trail name is spliced into the JSON array, and the template is written anew on each
    // call. The random switches are off so that speed, angle and bend direction are the same in
    // every run.
    Templates({{"Flyer", R"({"name": "Flyer", "components": [{"type": "ParabolaMove", "particleFly": [")" + trail +
                             R"("], "particleBoom": "Boom", "randomSpeed": false, "randomAngle": false,
                             "randomInverse": false, "moveSpeed": 10, "beginShootAngle": 5}]})"}});
    eng::Object* o = Make("Flyer", holder);
    o->GetTransform().SetPosition(from);
    auto* pm = o->GetComponent<ParabolaMove>();
    // Set before any shot, because a target within reach calls it from inside Shoot().
    pm->overCall = [this] { ++arrivals; };
    return pm;
  }
  eng::Object* holder = nullptr;
  int arrivals = 0;
};

TEST_F(ParabolaMoveTest, BendsUpwardOrDownwardThenStraightensAndArrivesWithBurstAndSounds) {
  for (bool down : {false, true}) {
    SCOPED_TRACE(down ? "inverse" : "upward");
    arrivals = 0;
    ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
    pm->inverse = down;
    pm->Shoot(eng::Vec3(0, 0, 10));
    const eng::Ref<eng::Object> flyer(&pm->GetObject());
    Frames(10);
    const float early = flyer->GetTransform().Position().y;
    EXPECT_GT(down ? -early : early, 0.01f);
    EXPECT_EQ(arrivals, 0);
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 200));
    EXPECT_EQ(arrivals, 1);
    // The flyer may stop up to 0.1 short of the target, but the burst is placed on the target
    // itself, hence the much tighter bound below.
    EXPECT_NEAR(eng::Distance(flyer->GetTransform().Position(), eng::Vec3(0, 0, 10)), 0, 0.1f);
    // The burst stands at the target under the flyer's parent.
    eng::Object* boom = holder->FindChild("Boom(Clone)");
    ASSERT_NE(boom, nullptr);
    EXPECT_NEAR(eng::Distance(boom->GetTransform().Position(), eng::Vec3(0, 0, 10)), 0, 1e-4f);
    // The burst of the first pass has to go, or the second pass could find it under the same name
    // and succeed without one of its own.
    rt().Destroy(boom);
    Frames(5);
    EXPECT_EQ(arrivals, 1);  // arrives once
  }
  // One sound of each kind for each of the two flights.
  EXPECT_EQ(CountOfSound(ParabolaMove::kShootSound), 2u);
  EXPECT_EQ(CountOfSound(ParabolaMove::kBoomSound), 2u);
}

// The lean is the starting angle times the distance left over the whole distance: with 10.5 of 20
// left, 30 degrees become 15.75. The tolerance of 3 degrees leaves room for the position and the
// heading being updated in steps.
TEST_F(ParabolaMoveTest, TheLeanShrinksWithTheShareOfTheDistanceLeft) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
  pm->beginShootAngle = 30;
  const eng::Vec3 target(0, 0, 20);
  pm->Shoot(target);
  eng::Transform& t = pm->GetObject().GetTransform();
  // Step until about half the distance is left; the heading then leans by about half the angle.
  ASSERT_TRUE(RunUntil([&] { return eng::Distance(t.Position(), target) < 10.5f; }, 200));
  const float d = eng::Distance(t.Position(), target);
  const eng::Vec3 to_target = eng::Normalize(target - t.Position());
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
  // clamp prevents that.
  const float lean = std::acos(std::clamp(eng::Dot(t.Forward(), to_target), -1.0f, 1.0f)) * eng::kRad2Deg;
  EXPECT_NEAR(lean, 30 * d / 20, 3.0f);
}

// No frame runs between the shot and the checks, so callers must expect overCall before Shoot()
// returns.
TEST_F(ParabolaMoveTest, ATargetWithinReachArrivesInsideShoot) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
  pm->Shoot(eng::Vec3(0, 0.05f, 0));
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(pm->isRunning);
}

// The sound switch is read when the flight begins and not when Shoot() is called, so turning it
// off during the delay silences both sounds. The two steps, 0.9 and 0.9 + 0.2 = 1.1, stand on
// either side of the one second delay.
TEST_F(ParabolaMoveTest, ADelayedShotWaitsAndTakesSettingsMadeMeanwhile) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
  pm->Shoot(eng::Vec3(0, 0, 5), 1.0f);
  pm->playSound = false;  // as the home scene does right after its delayed shot
  ASSERT_EQ(pm->tempPly.size(), 1u);  // the trails are made at once
  Advance(0.9f);
  EXPECT_FALSE(pm->isRunning);
  EXPECT_EQ(pm->GetObject().GetTransform().Position(), eng::Vec3(0, 0, 0));
  Advance(0.2f);
  EXPECT_TRUE(pm->isRunning);
  ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 100));
  EXPECT_EQ(CountOfSound(ParabolaMove::kShootSound), 0u);
  EXPECT_EQ(CountOfSound(ParabolaMove::kBoomSound), 0u);
}

// The minimum speed is the distance over kLongestFlight, so a flight takes at most about that
// long. moveSpeed keeps the drawn 0, and only FlightSpeed() shows the raised value. The arrival
// must fall between 0.9 and 1.1 times the longest flight.
TEST_F(ParabolaMoveTest, AZeroSpeedRangeStillArrivesAtTheMinimumSpeed) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
  pm->randomSpeed = true;
  pm->rangeSpeed = {0, 0};
  pm->Shoot(eng::Vec3(0, 0, 20));
  EXPECT_EQ(pm->moveSpeed, 0);
  EXPECT_FLOAT_EQ(pm->FlightSpeed(), 20 / ParabolaMove::kLongestFlight);
  EXPECT_EQ(Logged("ParabolaMove: \"Flyer(Clone)\" flies at 0.000000 a second; it takes the minimum speed"), 1u);
  Advance(ParabolaMove::kLongestFlight * 0.9f);
  EXPECT_EQ(arrivals, 0);
  Advance(ParabolaMove::kLongestFlight * 0.2f);
  EXPECT_EQ(arrivals, 1);
}

// Ranges with equal ends leave one possible result whatever the random source gives. The draws
// overwrite the template's speed of 10 and angle of 5.
TEST_F(ParabolaMoveTest, RandomDrawsStayInTheirRanges) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
  pm->randomSpeed = pm->randomAngle = true;
  pm->rangeSpeed = {12, 12};
  pm->rangeAngle = {30, 30};
  pm->Shoot(eng::Vec3(0, 0, 8));
  EXPECT_EQ(pm->moveSpeed, 12);
  EXPECT_EQ(pm->beginShootAngle, 30);
}

TEST_F(ParabolaMoveTest, FixAngleKeepsTheWorldRotation) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
  pm->fixAngle = true;
  // The target lies about 37 degrees off the forward axis; turning towards it would bring w down
  // to about 0.95, so w = 1 shows that the rotation was left alone.
  pm->Shoot(eng::Vec3(3, 0, 4));
  Frames(3);
  const eng::Quat q = pm->GetObject().GetTransform().Rotation();
  EXPECT_NEAR(q.w, 1, 1e-6f);
  // Without turning, it still flies towards the target (as the look-at of every step aims).
  ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 200));
}

TEST_F(ParabolaMoveTest, AtTheEndTheFlyerGoesWithItsFirstTrail) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "autoDestroy" : "deactivate");
    ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
    pm->autoDestroy = destroy;
    pm->fadeTime = 0.5f;
    pm->Shoot(eng::Vec3(0, 0, 2));
    // These references turn false once their object is destroyed, which lets the checks below ask
    // about objects that may be gone.
    const eng::Ref<eng::Object> flyer(&pm->GetObject());
    const eng::Ref<eng::Object> trail = pm->tempPly.front();
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 100));
    auto* fade = trail->GetComponent<ParticleControlFade>();
    EXPECT_TRUE(fade->fadeOuted);
    EXPECT_EQ(fade->fadeoutTime, 0.5f);
    // The fade stops the trail; its next look destroys it, and the flyer goes with it.
    Advance(0.6f);
    EXPECT_TRUE(flyer && flyer->ActiveSelf());
    Advance(0.6f);
    EXPECT_FALSE(trail);
    if (destroy)
      EXPECT_FALSE(flyer);
    else
      EXPECT_TRUE(flyer && !flyer->ActiveSelf());
    // Otherwise the second pass would see the old arrival and stop waiting at once.
    arrivals = 0;
  }
}

// The end of the first flight deactivates the flyer, so it must be activated before it is shot
// again. Its position is not set back, and the second flight starts about where the first ended.
// `arrivals` runs on, which is why it is compared with the flight number.
TEST_F(ParabolaMoveTest, AFlyerReusedFromAPoolEndsWithTheTrailOfItsNewFlight) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0));
  pm->fadeTime = 0.5f;
  for (int flight = 1; flight <= 2; ++flight) {
    SCOPED_TRACE("flight " + std::to_string(flight));
    pm->GetObject().SetActive(true);
    pm->Shoot(eng::Vec3(0, 0, 2));
    ASSERT_TRUE(RunUntil([&] { return arrivals == flight; }, 100));
    Advance(1.2f);  // the trail fades, dies, and takes the flyer out with it
    EXPECT_FALSE(pm->GetObject().ActiveSelf());
  }
}

// With no self-destruction to wait for, nothing takes the flyer out: it is still active 3 seconds
// later.
TEST_F(ParabolaMoveTest, AFirstTrailWithoutSelfDestructionIsSwitchedOffAndTheFlyerStays) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0), "PlainTrail");
  pm->Shoot(eng::Vec3(0, 0, 2));
  ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 100));
  EXPECT_FALSE(pm->tempPly.front()->ActiveSelf());
  Advance(3);
  EXPECT_TRUE(pm->GetObject().ActiveSelf());
}

// The trail list grows by one with each shot and is not emptied by the next.
TEST_F(ParabolaMoveTest, ShootingAgainAddsTrails) {
  ParabolaMove* pm = Flyer(eng::Vec3(0, 0, 0), "PlainTrail");
  pm->Shoot(eng::Vec3(0, 0, 1));
  pm->Shoot(eng::Vec3(0, 0, 2));
  EXPECT_EQ(pm->tempPly.size(), 2u);
}

// A missing trail is reported once in the log and the shot is dropped before the flight begins.
TEST_F(ParabolaMoveTest, WithoutTrailTemplatesNothingFlies) {
  eng::Object* o = rt().CreateObject("Bare");
  auto* pm = o->AddComponent<ParabolaMove>();
  pm->Shoot(eng::Vec3(0, 0, 0));
  EXPECT_FALSE(pm->isRunning);
  EXPECT_EQ(Logged("ParabolaMove: \"Bare\" has no trail"), 1u);
}

}  // namespace
}  // namespace particles_test
