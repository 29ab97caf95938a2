// Particle systems: the cycle (delay, duration, looping), emission, lifetimes, playback
// states across a family of systems, motion, collisions through the query seam, and the
// older emitter.

#include <gtest/gtest.h>

#include "engine/fx/fx_system.h"
#include "engine/fx/particle_emitter.h"
#include "engine/fx/particle_system.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Steps particle systems by hand with fixed time steps and compares particle counts, times and
// states with values worked out from rate, lifetime and duration. MakeSystem gives each test a
// stopped, empty system, so the test decides when time starts. ParticleCollisionTest adds a wall
// through the collision query of FxSystem and a component that receives the hit message. A few
// tests run whole frames instead, to cover game time and the play-on-awake start. The expected
// counts rest on one rule: a particle is born at age 0 at the end of its step, and starts to move
// and age in the next one.
class ParticleTest : public testing::EngineTest {
 protected:
  // A system the test steps by hand (not played on awake, its per-frame hook unused).
  ParticleSystem* MakeSystem(const char* name = "fx", Object* parent = nullptr) {
    Object* o = rt().CreateObject(name, parent);
    auto* ps = o->AddComponent<ParticleSystem>();
    // Adding the component has already started playback, so turning off the awake flag alone would
    // leave it running. The false argument limits both calls to this one system.
    ps->Stop(false);
    ps->Clear(false);
    ps->SetPlayOnAwake(false);
    return ps;
  }
  FxRecorder& recorder() { return FxSystem::Of(rt()).Recorder(); }
};

TEST_F(ParticleTest, ANonLoopingCycleEmitsAfterItsDelayAndEndsByItself) {
  ParticleSystem* ps = MakeSystem();
  ps->SetLooping(false);
  ps->SetStartDelay(0.5f);
  ps->SetDuration(1.0f);
  ps->SetStartLifetime(0.5f);
  ps->SetEmissionRate(8);
  ps->Play();

  struct Checkpoint {
    float at;  // seconds since Play, in steps of 0.25
    bool playing, emitting, alive;
    int count;
    float time;
  };
  // At rate 8 each emitting step of 0.25 s adds 2 particles, and each pair lives for two more
  // steps. At 1.25 s three steps have emitted 6 and the first pair has died, which leaves 4. At
  // 1.50 s the cycle reaches its duration, and the last two pairs need until 2.00 s to die, which
  // is when the system stops and its time returns to 0.
  const Checkpoint checkpoints[] = {
      {0.25f, true, false, true, 0, 0},       // in the delay
      {0.75f, true, true, true, 2, 0.25f},    // emitting
      {1.25f, true, true, true, 4, 0.75f},    // the oldest have died (lifetime 0.5)
      {1.50f, true, false, true, 4, 1.0f},    // the cycle is over, the last ones live out
      {1.75f, true, false, true, 2, 1.0f},
      {2.00f, false, false, false, 0, 0},     // stopped by itself
  };
  float now = 0;
  for (const Checkpoint& c : checkpoints) {
    // Steps of 0.25 add up exactly in floating point, so the clock lands on every checkpoint
    // without drift.
    while (now < c.at) {
      ps->Step(0.25f);
      now += 0.25f;
    }
    SCOPED_TRACE(c.at);
    EXPECT_EQ(ps->IsPlaying(), c.playing);
    EXPECT_EQ(ps->IsEmitting(), c.emitting);
    EXPECT_EQ(ps->IsAlive(), c.alive);
    EXPECT_EQ(ps->IsStopped(), !c.playing);
    EXPECT_EQ(ps->ParticleCount(), c.count);
    EXPECT_FLOAT_EQ(ps->Time(), c.time);
  }
}

TEST_F(ParticleTest, LoopingKeepsEmittingUpToTheCap) {
  ParticleSystem* ps = MakeSystem();
  ps->SetDuration(1.0f);
  ps->SetStartLifetime(2.0f);
  ps->SetEmissionRate(20);
  ps->Play();
  // Each step emits 20 x 0.25 = 5 particles and a particle lasts 8 steps, so the count settles at
  // 8 x 5 = 40.
  for (int i = 0; i < 20; ++i) ps->Step(0.25f);  // 5 s
  EXPECT_TRUE(ps->IsEmitting());
  EXPECT_EQ(ps->ParticleCount(), 40);  // rate x lifetime
  EXPECT_FLOAT_EQ(ps->Time(), 0);      // 5 s into cycles of 1 s
  ps->Step(0.25f);
  EXPECT_FLOAT_EQ(ps->Time(), 0.25f);
  ps->SetMaxParticles(10);
  ps->Clear();
  // Four steps would emit 20 particles, so the count of 10 comes from the cap alone.
  for (int i = 0; i < 4; ++i) ps->Step(0.25f);
  EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
  ParticleSystem* ps = MakeSystem();
  ps->SetStartLifetime(1.0f);
  ps->Play();
  ps->Step(0.5f);
  // The rate is left at its default, which has to be 10 a second for these 5 particles in half a
  // second.
  ASSERT_EQ(ps->ParticleCount(), 5);
  ps->Stop();
  EXPECT_TRUE(ps->IsStopped());
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  // The particles reach age 0.5 here and age 1.0, their lifetime, in the following step.
  ps->Step(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 5);  // no new ones, the old ones still there
  ps->Step(0.5f);
  EXPECT_FALSE(ps->IsAlive());

  // Play after Stop starts the time from 0, unlike Play after Pause, which goes on from where it
  // was.
  ps->Play();
  ps->Step(0.5f);
  EXPECT_FLOAT_EQ(ps->Time(), 0.5f);  // a new cycle
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsAlive());  // still playing
}

TEST_F(ParticleTest, PauseFreezesAndPlayContinues) {
  ParticleSystem* ps = MakeSystem();
  ps->Play();
  ps->Step(0.5f);
  ps->Pause();
  EXPECT_TRUE(ps->IsPaused());
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsStopped());
  Vec3 where = ps->Particles()[0].position;
  // A paused system has to ignore the step completely: no births, no ageing and no movement.
  ps->Step(1.0f);
  EXPECT_EQ(ps->ParticleCount(), 5);
  EXPECT_EQ(ps->Particles()[0].position, where);
  ps->Play();
  EXPECT_FLOAT_EQ(ps->Time(), 0.5f);  // continued, not restarted
  ps->Step(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(ParticleTest, EmissionSwitchRateAndStartColour) {
  ParticleSystem* ps = MakeSystem();
  ps->SetEmissionRate(4);
  EXPECT_FLOAT_EQ(ps->EmissionRate(), 4);
  ps->SetEmissionRate(-3);
  EXPECT_FLOAT_EQ(ps->EmissionRate(), 0);
  ps->SetEmissionRate(4);
  ps->SetEmissionEnabled(false);
  ps->Play();
  // The cycle runs on while emission is off, but the skipped second is not made up for later. The
  // two half-second steps below therefore give 2 + 2 = 4 particles, not 8.
  ps->Step(1.0f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsAlive());

  ps->SetEmissionEnabled(true);
  ps->SetStartColor(Color(1, 0, 0, 1));
  ps->Step(0.5f);
  ps->SetStartColor(Color(1, 1, 1, 0));
  ps->Step(0.5f);
  ASSERT_EQ(ps->ParticleCount(), 4);
  // Particles are listed oldest first, so index 0 comes from the first half second and index 3
  // from the second.
  EXPECT_EQ(ps->Particles()[0].color, Color(1, 0, 0, 1));  // kept their colour
  EXPECT_EQ(ps->Particles()[3].color, Color(1, 1, 1, 0));
}

TEST_F(ParticleTest, PlaybackReachesTheActiveFamilyOnlyWhenAsked) {
  ParticleSystem* root = MakeSystem("root");
  ParticleSystem* child = MakeSystem("child", &root->GetObject());
  ParticleSystem* grandchild = MakeSystem("grandchild", &child->GetObject());
  ParticleSystem* hidden = MakeSystem("hidden", &root->GetObject());
  hidden->GetObject().SetActive(false);

  root->Play(false);
  EXPECT_TRUE(root->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  // The root is already playing, but the call must still go on to its children.
  root->Play();
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_TRUE(grandchild->IsPlaying());
  EXPECT_FALSE(hidden->IsPlaying());

  root->Stop(false);
  // With false only the root's own state counts. Without it, any active descendant that plays or
  // still has particles keeps the answer true.
  EXPECT_FALSE(root->IsAlive(false));
  EXPECT_TRUE(root->IsAlive());  // the children still play
  root->Stop();
  EXPECT_FALSE(root->IsAlive());
  hidden->Play(false);
  EXPECT_FALSE(root->IsAlive());  // inactive systems do not count

  // Half a second at the default rate leaves particles behind after the stop, two levels below the
  // root, so IsAlive and Clear both have to search deeper than direct children.
  grandchild->Play(false);
  grandchild->Step(0.5f);
  grandchild->Stop(false);
  EXPECT_TRUE(root->IsAlive());  // its particles still live
  root->Clear();
  EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleTest, ParticlesFlyFromTheEmitterAlongItsForwardAxis) {
  ParticleSystem* ps = MakeSystem();
  Transform& t = ps->GetTransform();
  t.SetPosition(Vec3(1, 2, 3));
  t.SetEulerAngles(Vec3(0, 90, 0));  // forward is +x
  ps->SetStartSpeed(2);
  ps->SetEmissionRate(1);
  ps->Play();
  ps->Step(1.0f);  // born at the emitter
  ASSERT_EQ(ps->ParticleCount(), 1);
  EXPECT_EQ(ps->Particles()[0].position, Vec3(1, 2, 3));
  // Speed 2 for 0.5 s moves the particle by 1 along +x, from 1 to 2, while z stays at 3.
  ps->Step(0.5f);
  EXPECT_NEAR(ps->Particles()[0].position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(ps->Particles()[0].position.z, 3.0f, 1e-5f);

  ps->SetGravityModifier(1);
  // Clear removes the particle that was born without gravity but leaves the system playing, so the
  // next step gives birth to a fresh one. Half a second later that one falls at 0.5 x kGravity.
  ps->Clear();
  ps->Step(1.0f);
  ps->Step(0.5f);
  EXPECT_NEAR(ps->Particles()[0].velocity.y, -ParticleSystem::kGravity * 0.5f, 1e-4f);
}

TEST_F(ParticleTest, TheConeSpreadsWithinItsAngle) {
  ParticleSystem* ps = MakeSystem();
  ps->SetShapeAngle(30);
  ps->SetStartSpeed(1);
  ps->SetEmissionRate(200);
  ps->Play();
  ps->Step(1.0f);
  ASSERT_EQ(ps->ParticleCount(), 200);
  float widest = 0;
  for (const Particle& p : ps->Particles()) {
    // Rounding can push the dot product slightly past 1, where acos gives NaN, so it is clamped
    // first. The normalize call needs a velocity other than zero, which the start speed of 1
    // provides.
    float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(p.velocity), Vec3(0, 0, 1)), -1.0f, 1.0f)));
    EXPECT_LE(angle, 30.01f);
    widest = std::max(widest, angle);
  }
  // The upper limit alone would also pass if all particles flew straight ahead. With 200 samples,
  // some must come close to the edge of the cone.
  EXPECT_GT(widest, 20.0f);
}

// Receives the particle-collision message.
class HitProbe : public Component {
  ENG_COMPONENT(HitProbe, Component)
 public:
  // The message is delivered by name, so the handler has to be registered under the same constant
  // that the particle system sends.
  static void Describe(TypeBuilder<HitProbe>& b) { b.Method(ParticleSystem::kCollisionMessage, &HitProbe::OnHit); }
  void OnHit(Ref<Object> from) {
    // The name is noted before the hook runs, because the hook may destroy the sender.
    senders.push_back(from.Get() ? from->GetName() : "none");
    if (on_hit) on_hit();
  }
  std::vector<std::string> senders;
  std::function<void()> on_hit;
};

// A wall across the z axis at z = 2, on its object's layer.
class ParticleCollisionTest : public ParticleTest {
 protected:
  void SetUp() override {
    wall = rt().CreateObject("wall");
    wall->SetLayer(LayerTable::kWater);
    probe = wall->AddComponent<HitProbe>();
    // The query reports a hit when a segment starts before z = 2 and ends on or past it: 1.5 to 2
    // counts, 2 to 2.5 does not, so one crossing is not reported twice. The wall's layer bit must
    // also be in the mask. Each mask is stored before these checks, which lets a test see that the
    // query was called even when nothing was met.
    FxSystem::Of(rt()).SetCollisions([this](Vec3 from, Vec3 to, unsigned mask) -> std::optional<SegmentHit> {
      masks.push_back(mask);
      if (!wall_ref || !(mask & (1u << wall_ref->Layer())) || from.z >= 2 || to.z < 2) return std::nullopt;
      return SegmentHit{wall_ref.Get(), Vec3(to.x, to.y, 2)};
    });
    // The query reads this member when it is called, not when it is installed, so setting it
    // afterwards is early enough as long as no system has stepped.
    wall_ref = wall;
    ps = MakeSystem("water");
    ps->SetCollisionEnabled(true);
    ps->SetStartSpeed(1);
    ps->SetEmissionRate(2);
    ps->SetStartLifetime(10);
  }
  Object* wall = nullptr;
  Ref<Object> wall_ref;
  HitProbe* probe = nullptr;
  ParticleSystem* ps = nullptr;
  std::vector<unsigned> masks;
};

TEST_F(ParticleCollisionTest, EachParticleTellsTheColliderOnceAndEndsThere) {
  ps->SetCollidesWith(1u << LayerTable::kWater);
  ps->Play();
  // One particle is born per step and moves 0.5 per step. The one born at 0.5 s reaches z = 2 at
  // 2.5 s, the next at 3.0 s, and the third is still at 1.5.
  for (int i = 0; i < 6; ++i) ps->Step(0.5f);  // 3 s: the first two have crossed z = 2
  EXPECT_EQ(probe->senders, (std::vector<std::string>{"water", "water"}));
  for (const Particle& p : ps->Particles()) EXPECT_LT(p.position.z, 2.0f);
  ASSERT_FALSE(masks.empty());
  EXPECT_EQ(masks.back(), 1u << LayerTable::kWater);
}

TEST_F(ParticleCollisionTest, NothingIsMetOffTheMaskOrWithCollisionsOff) {
  ps->SetCollidesWith(1u << LayerTable::kUI);
  ps->Play();
  for (int i = 0; i < 6; ++i) ps->Step(0.5f);
  EXPECT_TRUE(probe->senders.empty());
  ps->SetCollidesWith(~0u);
  ps->SetCollisionEnabled(false);
  // Masks from the first half are dropped, so an empty list proves that the second half made no
  // query.
  masks.clear();
  for (int i = 0; i < 6; ++i) ps->Step(0.5f);
  EXPECT_TRUE(probe->senders.empty());
  EXPECT_TRUE(masks.empty());  // not even asked
}

TEST_F(ParticleCollisionTest, AReceiverMayDestroyTheSystemItIsToldAbout) {
  // At rate 4 two particles are born together and reach the wall in the same step, so the system
  // is destroyed while a second hit is still to be told.
  ps->SetEmissionRate(4);
  Ref<ParticleSystem> ref(ps);
  probe->on_hit = [this, ref] {
    if (ref) rt().DestroyImmediate(&ref->GetObject());
  };
  ps->Play();
  // The loop also ends once the reference is empty, since stepping a destroyed system is not
  // allowed.
  for (int i = 0; i < 6 && ref; ++i) ref->Step(0.5f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(probe->senders.size(), 2u);  // both of that step were told
}

TEST_F(ParticleTest, FramesStepOnGameTimeWhileActive) {
  ParticleSystem* ps = rt().CreateObject("fx")->AddComponent<ParticleSystem>();  // plays on awake
  ps->SetEmissionRate(60);
  // Thirty frames are half a second, which gives 30 births at rate 60. The tolerance of 1 covers
  // rounding in the summed frame times.
  Frames(30);
  EXPECT_NEAR(ps->ParticleCount(), 30, 1);
  clock().SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(ps->ParticleCount(), 30, 1);
  clock().SetTimeScale(1);
  // An inactive object is not stepped, so its particles neither age nor grow in number, but its
  // playing state is kept.
  ps->GetObject().SetActive(false);
  Frames(30);
  EXPECT_NEAR(ps->ParticleCount(), 30, 1);
  EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleTest, PlaysAndStopsAreRecordedWhenTheyChangeSomething) {
  Object* o = rt().CreateObject("sparkle");
  auto* ps = o->AddComponent<ParticleSystem>();  // plays on awake
  ps->Play();                                    // already playing
  ps->Pause();
  ps->Play();
  ps->Stop();
  ps->Stop();
  std::vector<std::string> seen;
  for (const FxRecord& r : recorder().Records()) seen.push_back(std::string(FxEventName(r.event)) + ":" + r.object);
  // The first play comes from awaking. The explicit Play right after it and the second Stop change
  // no state and leave no record.
  EXPECT_EQ(seen, (std::vector<std::string>{"play:sparkle", "pause:sparkle", "play:sparkle", "stop:sparkle"}));
  EXPECT_EQ(recorder().Count(FxEvent::Play, "sparkle"), 2u);
  EXPECT_EQ(recorder().Records()[0].object_id, o->InstanceId());
}

TEST_F(ParticleTest, TheOlderEmitterFollowsItsSwitch) {
  auto* e = rt().CreateObject("trail")->AddComponent<ParticleEmitter>();
  e->SetEmission(8, 12);  // 10 a second
  e->SetEnergy(1, 1);
  e->SetEmit(false);
  e->SetEmit(true);
  // The rate is the middle of 8 and 12, so a step owes 2.5 particles. The fraction has to carry
  // over between steps to reach exactly 10.
  for (int i = 0; i < 4; ++i) e->Step(0.25f);
  EXPECT_EQ(e->ParticleCount(), 10);
  e->SetEmit(false);
  EXPECT_TRUE(e->IsAlive());
  // Particles born at 0.25 s and 0.5 s, 5 in total, have reached their energy of 1 s by now. The
  // other 5 go in the next step.
  e->Step(0.5f);
  EXPECT_EQ(e->ParticleCount(), 5);
  e->Step(0.5f);
  EXPECT_FALSE(e->IsAlive());
  // The emitter starts switched on, so the SetEmit(false) during setup counts as the first of the
  // two switch-offs.
  EXPECT_EQ(recorder().Count(FxEvent::EmitOff, "trail"), 2u);
  EXPECT_EQ(recorder().Count(FxEvent::EmitOn, "trail"), 1u);

  e->SetEnergy(3, 1);  // put in order
  EXPECT_FLOAT_EQ(e->MinEnergy(), 1);
  EXPECT_FLOAT_EQ(e->MaxEnergy(), 3);
}

}  // namespace
}  // namespace eng
