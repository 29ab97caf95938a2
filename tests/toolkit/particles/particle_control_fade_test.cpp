/*
 * Checks how particle systems are faded out, restored and cleaned up. FadeOut() lowers the
 * emission rates of an object and its child over two seconds, then stops the systems and raises
 * its callback; RecoveryRate() puts back the rates saved when the cycle began. The last two tests
 * cover AutoDestructParticleSystem, which makes a copy from a template and destroys it once its
 * system has ended.
 */
#include "toolkit/particles/particle_control_fade.h"

#include <gtest/gtest.h>

#include "tests/toolkit/particles/particles_fixture.h"
#include "toolkit/particles/auto_destruct_particle_system.h"

namespace particles_test {
namespace {

// The parent emits 100 a second and the child 40, so a rate that was scaled or saved for the wrong
// system shows up.
class ParticleControlFadeTest : public ParticlesTest {
 protected:
  ParticleControlFadeTest() {
    Templates({{"Two", R"({"name": "Two", "components": [{"type": "ParticleSystem", "rateOverTime": 100},
                  {"type": "ParticleControlFade"}],
                  "children": [{"name": "Child", "components": [{"type": "ParticleSystem", "rateOverTime": 40}]}]})"}});
    root = Make("Two");
    fade = root->GetComponent<ParticleControlFade>();
    own = root->GetComponent<eng::ParticleSystem>();
    child = root->FindChild("Child")->GetComponent<eng::ParticleSystem>();
  }
  eng::Object* root = nullptr;
  ParticleControlFade* fade = nullptr;
  eng::ParticleSystem* own = nullptr;
  eng::ParticleSystem* child = nullptr;
};

// The rates fall evenly with time: after 1 of 2 seconds, 100 becomes 50 and 40 becomes 20. The
// tolerances cover a few hundredths of a second of frame rounding.
TEST_F(ParticleControlFadeTest, HalfwayThroughATwoSecondFadeEveryRateIsHalved) {
  int calls = 0;
  fade->FadeOut([&] { ++calls; });
  Advance(1.0f);
  EXPECT_NEAR(own->EmissionRate(), 50, 1.5f);
  EXPECT_NEAR(child->EmissionRate(), 20, 0.6f);
  EXPECT_EQ(calls, 0);
  Advance(1.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_LT(own->EmissionRate(), 1.0f);
  EXPECT_TRUE(own->IsStopped());
}

// The second call finds rates near 50 and 20. Saving those would make the restore bring back half
// rates, so the saved ones stay until RecoveryRate() ends the cycle; after it, the next fade saves
// the new 80.
TEST_F(ParticleControlFadeTest, ASecondFadeBeforeARestoreKeepsTheFirstRates) {
  fade->FadeOut();
  Advance(1.0f);
  fade->FadeOut();  // rates are about half now; the first cycle's are kept
  Advance(2.2f);
  fade->RecoveryRate();
  EXPECT_EQ(own->EmissionRate(), 100);
  EXPECT_EQ(child->EmissionRate(), 40);
  // A new cycle saves again.
  own->SetEmissionRate(80);
  fade->FadeOut();
  Advance(2.2f);
  fade->RecoveryRate();
  EXPECT_EQ(own->EmissionRate(), 80);
}

TEST_F(ParticleControlFadeTest, ARestoreStopsRunningFadesAndSkipsSystemsThatWent) {
  int calls = 0;
  fade->FadeOut([&] { ++calls; });
  Advance(0.5f);
  rt().Destroy(&child->GetObject());
  // The frame lets the destruction take effect, so the restore meets a system that is really gone.
  Frames(1);
  fade->RecoveryRate();
  // Long enough for the cancelled fade to have ended, had it gone on: no callback comes and the
  // rate stays at 100.
  Advance(3.0f);
  EXPECT_EQ(own->EmissionRate(), 100);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(own->IsStopped());
}

// Without a fade before it, a restore has no saved rates and changes nothing.
TEST_F(ParticleControlFadeTest, RestoreActsOnlyAfterAFadeAndWakesTheObject) {
  own->SetEmissionRate(7);
  fade->RecoveryRate();
  EXPECT_EQ(own->EmissionRate(), 7);
  fade->FadeOut();
  Advance(2.2f);
  root->SetActive(false);
  fade->RecoveryRate();
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_EQ(own->EmissionRate(), 7);
  // A system whose emission is off keeps its rate.
  fade->FadeOut();
  Advance(2.2f);
  own->SetEmissionEnabled(false);
  fade->RecoveryRate();
  EXPECT_LT(own->EmissionRate(), 1.0f);
}

// The system emits for 1 second and its particles live 0.2, so it ends at about 1.2: still there
// at 1.0, gone by 2.0.
TEST_F(ParticlesTest, AutoDestructRaisesItsCallOnceAndGoesWhenTheSystemEnds) {
  Templates({{"Shot", R"({"name": "Shot", "components": [{"type": "ParticleSystem", "looping": false,
                "duration": 1, "startLifetime": 0.2}]})"}});
  eng::ParticleSystem* ps = AutoDestructParticleSystem::Generate("Shot", eng::Vec3(1, 2, 3));
  ASSERT_NE(ps, nullptr);
  const eng::Ref<eng::Object> shot(&ps->GetObject());
  EXPECT_EQ(shot->GetTransform().Position(), eng::Vec3(1, 2, 3));
  int calls = 0;
  shot->GetComponent<AutoDestructParticleSystem>()->DestroyCall.Add([&] { ++calls; });
  Advance(1.0f);
  EXPECT_TRUE(shot);
  Advance(1.0f);
  EXPECT_FALSE(shot);
  EXPECT_EQ(calls, 1);
}

// The old child is detached, not destroyed, leaving the new copy as the parent's only child. A
// missing template and one without a particle system both give null and a log line.
TEST_F(ParticlesTest, AutoDestructGenerateUnderAParentDetachesItsChildrenFirst) {
  Templates({{"Shot", R"({"name": "Shot", "components": [{"type": "ParticleSystem"}]})"},
             {"NoSystem", R"({"name": "NoSystem"})"}});
  eng::Object* parent = rt().CreateObject("Parent");
  parent->GetTransform().SetPosition(eng::Vec3(5, 0, 0));
  eng::Object* old = rt().CreateObject("Old");
  old->SetParent(parent, false);
  eng::ParticleSystem* ps = AutoDestructParticleSystem::Generate(parent, "Shot");
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(old->Parent(), nullptr);
  EXPECT_EQ(parent->ChildCount(), 1);
  EXPECT_EQ(ps->GetObject().GetTransform().Position(), eng::Vec3(5, 0, 0));
  EXPECT_EQ(AutoDestructParticleSystem::Generate(parent, "Missing", false), nullptr);
  EXPECT_EQ(Logged("AutoDestructParticleSystem.Generate: no template at \"Missing\""), 1u);
  EXPECT_EQ(AutoDestructParticleSystem::Generate(parent, "NoSystem", false), nullptr);
  EXPECT_EQ(Logged("AutoDestructParticleSystem.Generate: the template \"NoSystem\" has no particle system"), 1u);
}

}  // namespace
}  // namespace particles_test
