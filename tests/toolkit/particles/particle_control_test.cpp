/*
 * Checks the life of an emitter run by ParticleControl. Generate() makes a copy from a template
 * and adds a control if it has none; the control then waits, emits, finishes and, unless told not
 * to, destroys its object.
 */
#include "toolkit/particles/particle_control.h"

#include <gtest/gtest.h>

#include "engine/fx/particle_emitter.h"
#include "tests/toolkit/particles/particles_fixture.h"

namespace particles_test {
namespace {

class ParticleControlTest : public ParticlesTest {
 protected:
  ParticleControlTest() {
    // Generate() takes the short name and uses it twice in the path: "spark" is read from
    // "Particles/spark/spark".
    Templates({{"Particles/spark/spark",
                R"({"name": "spark", "components": [{"type": "ParticleEmitter"}, {"type": "ParticleControl"}]})"},
               {"Particles/bare/bare", R"({"name": "bare", "components": [{"type": "ParticleEmitter"}]})"}});
  }
};

// The delay ends at 0.5 and the emission at 0.5 + 3 = 3.5, so it is on at 3.4 and off at 3.7. The
// object goes 2 seconds after that end, between 5.5 and 5.8.
TEST_F(ParticleControlTest, EmitsForItsTimeAfterItsDelayThenGoesTwoSecondsLater) {
  eng::Object* parent = rt().CreateObject("Parent");
  parent->SetLayer(5);
  ParticleControl* pc = ParticleControl::Generate(parent, eng::Vec3(0, 1, 0), "spark");
  ASSERT_NE(pc, nullptr);
  const eng::Ref<eng::Object> spark(&pc->GetObject());
  EXPECT_EQ(spark->Parent(), parent);
  EXPECT_EQ(spark->Layer(), 5);
  EXPECT_EQ(spark->GetTransform().LocalPosition(), eng::Vec3(0, 1, 0));
  auto* emitter = spark->GetComponent<eng::ParticleEmitter>();
  EXPECT_FALSE(emitter->Emit()) << "off until the first frame";
  pc->StartDelayTime = 0.5f;
  pc->EmitTime = 3;
  Advance(0.4f);
  EXPECT_FALSE(emitter->Emit());
  Advance(0.2f);
  EXPECT_TRUE(emitter->Emit());
  EXPECT_EQ(pc->mState, ParticleControl::ParticleState::ParticleStateEmitting);
  // No time passes between pause and resume, so the schedule is not shifted.
  pc->Pause();
  EXPECT_FALSE(emitter->Emit());
  pc->Resume();
  Advance(2.8f);
  EXPECT_TRUE(emitter->Emit());
  Advance(0.3f);
  EXPECT_FALSE(emitter->Emit());
  EXPECT_EQ(pc->mState, ParticleControl::ParticleState::ParticleStateFinish);
  Advance(1.8f);
  EXPECT_TRUE(spark);
  Advance(0.3f);
  EXPECT_FALSE(spark);
}

TEST_F(ParticleControlTest, EndlessEmissionAndGeneratedControls) {
  ParticleControl* pc = ParticleControl::Generate(nullptr, eng::Vec3(0), "bare");
  ASSERT_NE(pc, nullptr) << "a control is added to a copy without one";
  pc->IsAutoDestroy = false;
  Advance(5);
  EXPECT_TRUE(pc->mEmiter->Emit()) << "EmitTime 0 emits without end";
  pc->Emit(0.5f);
  Advance(0.6f);
  EXPECT_FALSE(pc->mEmiter->Emit());
  EXPECT_EQ(ParticleControl::Generate(nullptr, eng::Vec3(0), "none"), nullptr);
  EXPECT_EQ(Logged("ParticleControl.Generate: no template at \"Particles/none/none\""), 1u);
}

}  // namespace
}  // namespace particles_test
