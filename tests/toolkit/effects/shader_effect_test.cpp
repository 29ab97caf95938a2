// The rim light: the effect material on every renderer, fades in and out (one at a time, out
// from where it is, stopping only its own timer), the curves, and materials without "_Rim".

#include "toolkit/effects/shader_effect.h"

#include <gtest/gtest.h>

#include "engine/math/curve.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

// Checks the rim light on a small model: a parent object that holds the effect and a child that
// holds the renderer. The constructor leaves the parent inactive, so a test can still change the
// material, flags and curves; Begin then activates it and runs one frame. From there RegulateRim
// or the curves change the effect material, and the tests read it back through the renderer.
// Running fades are counted as SchedulerAction components on the parent, which other timers may
// share.
class RimTest : public toolkit_test::ToolkitTest {
 protected:
  RimTest() {
    eng::RegisterRenderTypes(rt().Types());
    princess = rt().CreateObject("princess");
    princess->SetActive(false);
    eng::Object* body = rt().CreateObject("body", princess);
    body->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::Mesh::CreatePrimitive(rt(), eng::PrimitiveType::Box));
    renderer = body->AddComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterial(eng::Material::Create(rt(), eng::kUnlitShader, "skin"));
    effect = princess->AddComponent<ShaderEffect>();
    effect->targetMaterial = eng::Material::Create(rt(), eng::kRimLightShader, "rim");
    effect->RimEffect = true;
    effect->timeEffect = false;
  }
  void Begin() {
    princess->SetActive(true);
    Frames(1);
  }
  float Rim() { return renderer->GetMaterial()->GetFloat("_Rim"); }
  float Inside() { return renderer->GetMaterial()->GetFloat("_Inside"); }
  std::size_t Fades() { return princess->GetComponents<SchedulerAction>().size(); }

  eng::Object* princess = nullptr;
  eng::MeshRenderer* renderer = nullptr;
  ShaderEffect* effect = nullptr;
};

TEST_F(RimTest, ShowFadesInOnceAndHideFadesOutFromWhereItIs) {
  Begin();
  EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), "VnShader/Rim Light");
  effect->RegulateRim(true);
  // A second show while the first is running must not add another timer.
  effect->RegulateRim(true);
  EXPECT_EQ(Fades(), 1u);
  Advance(0.5f);
  // Halfway through a one second fade: rim has 0.6 of its 1.2 and inside 0.5 of its 1. One frame
  // moves rim by 0.02, within the tolerance.
  EXPECT_NEAR(Rim(), 0.6f, 0.03f);
  EXPECT_NEAR(Inside(), 0.5f, 0.03f);
  const float rim_now = Rim();
  effect->RegulateRim(false);  // cut short: out from here, not from 1.2
  Frames(4);  // the fade's first step sits at its start
  // A fade that began at 1.2 would still be far above rim_now, about 0.6, after four frames, and
  // one that jumped to 0 would fall below the lower bound.
  EXPECT_LT(Rim(), rim_now);
  EXPECT_GT(Rim(), rim_now - 0.1f);
  Advance(1.1f);
  EXPECT_NEAR(Rim(), 0.0f, 0.02f);
  EXPECT_NEAR(Inside(), 0.0f, 0.02f);
  Frames(2);
  EXPECT_EQ(Fades(), 0u);
}

TEST_F(RimTest, HideStopsOnlyItsOwnTimer) {
  Begin();
  int other_steps = 0;
  // This timer is the same component type on the same object as the fades, so a hide that removed
  // all of them would freeze other_steps.
  SchedulerAction::runAction(princess, [&](float) { ++other_steps; }, 5);
  effect->RegulateRim(true);
  Advance(1.2f);
  EXPECT_NEAR(Rim(), 1.2f, 0.03f);
  effect->RegulateRim(false);
  const int before = other_steps;
  Advance(0.2f);
  EXPECT_GT(other_steps, before);
}

TEST_F(RimTest, NothingFadesWithoutRimEffectOrWithoutAShowFirst) {
  Begin();
  effect->RegulateRim(false);
  EXPECT_EQ(Fades(), 0u);
  effect->RimEffect = false;
  effect->RegulateRim(true);
  EXPECT_EQ(Fades(), 0u);
  // The refused show must not be remembered as a show either.
  EXPECT_FALSE(effect->danceState);
}

TEST_F(RimTest, TheCurvesDriveTheValuesAtTheFixedClock) {
  effect->timeEffect = true;
  // A straight line of slope 1 from (0, 0) to (10, 10), so the curve's value equals the time it is
  // read at and Rim can be compared with the clock directly.
  effect->rimCurve = eng::Curve({{0, 0, 1, 1}, {10, 10, 1, 1}});
  Begin();
  Advance(1.0f);
  EXPECT_NEAR(Rim(), rt().GetClock().FixedTime(), 1e-4f);
  EXPECT_EQ(Inside(), 0.0f);  // a curve without keys leaves its property alone
}

TEST_F(RimTest, AMaterialWithoutRimIsReportedAndNotChanged) {
  effect->targetMaterial = eng::Material::Create(rt(), eng::kUnlitShader, "plain");
  effect->timeEffect = true;
  // The curve is 1 at its only key, so a value written by mistake would read as 1 and not as the 0
  // expected below.
  effect->rimCurve = eng::Curve({{0, 1, 0, 0}});
  Begin();
  Frames(2);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "No rim property in"));
  // The fade is a second way to write the property, so it is tried as well as the curve.
  effect->RegulateRim(true);
  Advance(0.3f);
  EXPECT_EQ(renderer->GetMaterial()->GetFloat("_Rim"), 0.0f);
}

}  // namespace
