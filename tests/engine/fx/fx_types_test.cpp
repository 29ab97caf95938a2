// The effects module's component types by name, as content files make them.

#include <gtest/gtest.h>

#include "engine/fx/fx_types.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

using FxTypesTest = testing::EngineTest;

// These names are what content files write, so renaming a type or field breaks content even if the
// code still compiles. The lists need not be complete: a field missing here is not reported.
TEST_F(FxTypesTest, EveryTypeIsMadeByNameWithItsFields) {
  RegisterFxTypes(rt().Types());
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"ParticleSystem",
       {"duration", "looping", "startDelay", "startLifetime", "startSpeed", "startColor", "gravityModifier",
        "maxParticles", "shapeAngle", "playOnAwake", "emissionEnabled", "rateOverTime", "collisionEnabled",
        "collidesWith"}},
      {"ParticleEmitter", {"emit", "minEmission", "maxEmission", "minEnergy", "maxEnergy"}},
      {"SkeletonAnimation", {"animationName", "loop", "timeScale", "color"}},
      {"VideoPlayer", {"path", "playOnAwake", "looping", "mute"}},
      {"ObjectPool", {"poolName"}},
      {"NavAgent",
       {"speed", "angularSpeed", "acceleration", "stoppingDistance", "autoBraking", "fixedHeight", "floorHeight",
        "bounded", "floorMin", "floorMax"}},
  };
  // One object takes all the types in turn, so they must also be able to stand side by side.
  Object* o = rt().CreateObject("o");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Component* made = o->AddComponent(c.type);
    // Stops the test on an unknown type, since the lines below use the pointer; a missing field
    // only fails its own check.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Type().Name(), c.type);
    for (const char* field : c.fields) EXPECT_NE(made->Type().FindField(field), nullptr) << field;
  }
}

}  // namespace
}  // namespace eng
