// Spring bones: rest, frozen and disabled bones, colliders, radius scaling, the bone
// following its tip, the dynamic-ratio override and skeletons from content.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/noise.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "toolkit/spring_skeleton.h"
#include "toolkit/toolkit_types.h"

#include <fstream>

namespace {

using VENKO::ChangeSpring;
using VENKO::SpringBone;
using VENKO::SpringCollider;
using VENKO::SpringSkeleton;

void ExpectNear(eng::Vec3 a, eng::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class SpringTest : public eng::testing::EngineTest {
 protected:
  SpringTest() { RegisterToolkitTypes(rt().Types()); }

  // A hanging bone at the origin with its tip one unit below, on a skeleton object; the
  // skeleton component is added last, so it takes the rest pose of what is built.
  // `at` places the skeleton, `length` the tip below the bone.
  SpringSkeleton* Hanging(eng::Vec3 gravity = eng::Vec3(0.0f), eng::Vec3 at = eng::Vec3(0.0f), float length = 1) {
    eng::Object* root = rt().CreateObject("hair");
    root->SetActive(false);
    root->GetTransform().SetPosition(at);
    bone = rt().CreateObject("bone", root);
    tip = rt().CreateObject("tip", bone);
    tip->GetTransform().SetLocalPosition({0, -length, 0});
    auto* s = root->AddComponent<SpringSkeleton>();
    s->Gravity = gravity;
    SpringBone b;
    b.transform = bone;
    b.FixTransform = tip;
    s->mSpringBones.push_back(b);
    root->SetActive(true);  // created here: the rest pose is taken
    return s;
  }

  eng::Object* bone = nullptr;
  eng::Object* tip = nullptr;
};

TEST_F(SpringTest, ATipAtRestStaysAtRestWithoutForces) {
  SpringSkeleton* s = Hanging();
  EXPECT_FLOAT_EQ(s->SpringBones()[0].mInitialSpringLength, 1.0f);
  Frames(30);
  ExpectNear(s->SpringBones()[0].mCurrReferencePos, {0, -1, 0});
  EXPECT_TRUE(eng::ApproxEqual(bone->GetTransform().LocalRotation(), eng::Quat(1, 0, 0, 0)));
}

TEST_F(SpringTest, TheBoneTurnsToFollowItsTipUnderASidewaysPull) {
  SpringSkeleton* s = Hanging({0.01f, 0, 0});
  Frames(20);
  const SpringBone& b = s->SpringBones()[0];
  EXPECT_GT(b.mCurrReferencePos.x, 0.05f) << "the tip swung towards +x";
  EXPECT_NEAR(glm::length(b.mCurrReferencePos), 1.0f, 1e-4f) << "at its rest distance";
  ExpectNear(tip->GetTransform().Position(), b.mCurrReferencePos, 1e-3f);
}

TEST_F(SpringTest, TwoStepsFollowGravityStiffnessAndDragExactly) {
  SpringSkeleton* s = Hanging(eng::Vec3(0.0f), eng::Vec3(0.0f), 2.0f);
  SpringBone& b = s->mSpringBones[0];
  b.Stiffness = 2;
  b.Drag = 2;
  // Step 1: force (0.1, 0) + rest pull 2 x 0.05 down; no speed yet, so no drag; back to
  // the bone's length of 2.
  b.UpdateSpring(1, {0.1f, 0, 0}, 0.25f, 0.05f, {});
  ExpectNear(b.mCurrReferencePos, {0.0951303f, -1.9977363f, 0}, 1e-5f);
  // Step 2: the speed of step 1, half of it taken away by the drag (2 x 0.25).
  b.UpdateSpring(1, {0.1f, 0, 0}, 0.25f, 0.05f, {});
  ExpectNear(b.mCurrReferencePos, {0.2299772f, -1.9867336f, 0}, 1e-5f);
}

// The angle from straight down of where the bone points its rest direction.
float PointingAngle(const eng::Object& bone) {
  const eng::Vec3 d = eng::Rotate(bone.GetTransform().Rotation(), eng::Vec3(0, -1, 0));
  return std::atan2(d.x, -d.y);
}

TEST_F(SpringTest, TheDynamicRatioBlendsTheBonesTurnTowardsItsTip) {
  const eng::Vec3 at(3, 1, 0);  // away from the origin: the turn is taken from the bone
  SpringSkeleton* s = Hanging(eng::Vec3(0.0f), at);
  SpringBone& b = s->mSpringBones[0];
  b.DynamicRatio = 0.5f;  // times the skeleton's 1: half of the turn
  b.UpdateSpring(1, {0.1f, 0, 0}, 0.5f, 0.0f, {});
  const eng::Vec3 from_bone = b.mCurrReferencePos - at;
  const float tip_angle = std::atan2(from_bone.x, -from_bone.y);
  EXPECT_NEAR(tip_angle, std::atan(0.1f), 1e-5f);
  EXPECT_NEAR(PointingAngle(*bone), tip_angle / 2, 1e-4f);
  b.DynamicRatio = 1;
  b.UpdateSpring(1, {0.0f, 0, 0}, 0.0f, 0.0f, {});  // carries on at the same speed
  const eng::Vec3 later = b.mCurrReferencePos - at;
  EXPECT_NEAR(PointingAngle(*bone), std::atan2(later.x, -later.y), 1e-4f);
}

TEST_F(SpringTest, TheRandomGravityWandersWithTheNoiseAtItsSpeed) {
  SpringSkeleton* s = Hanging();
  s->RandomGravity = {0.3f, 0, 0};
  s->RandomGravitySpeed = 7;
  s->StiffnessScale = 0;
  Frames(1);
  const float noise = eng::PerlinNoise(clock().Time() * 7, 0.0f) - 0.5f;
  ASSERT_GT(std::abs(noise), 0.01f) << "a time at which the noise pulls sideways";
  ExpectNear(s->SpringBones()[0].mCurrReferencePos, eng::Normalize(eng::Vec3(0.3f * noise, -1, 0)), 1e-5f);
}

TEST_F(SpringTest, AZeroDynamicRatioFreezesTheBoneAsAnimationLeftIt) {
  for (bool on_skeleton : {true, false}) {
    eng::testing::EngineHarness h;
    RegisterToolkitTypes(h.rt().Types());
    eng::Object* root = h.rt().CreateObject("hair");
    eng::Object* b = h.rt().CreateObject("bone", root);
    eng::Object* t = h.rt().CreateObject("tip", b);
    t->GetTransform().SetLocalPosition({0, -1, 0});
    SpringBone bone_entry;
    bone_entry.transform = b;
    bone_entry.FixTransform = t;
    auto* s = root->AddComponent<SpringSkeleton>();
    s->mSpringBones.push_back(bone_entry);
    s->mSpringBones[0].ResetPosture();
    s->Gravity = {0.05f, 0, 0};
    if (on_skeleton)
      s->DynamicRatio = 0;
    else
      s->mSpringBones[0].DynamicRatio = 0;
    const eng::Quat posed = eng::QuatFromEuler({0, 0, 30});
    b->GetTransform().SetLocalRotation(posed);
    h.Frames(10);
    EXPECT_TRUE(eng::ApproxEqual(b->GetTransform().LocalRotation(), posed)) << on_skeleton;
    ExpectNear(s->mSpringBones[0].mCurrReferencePos, {0, -1, 0});
  }
}

// One step of the hanging bone beside a head of radius 0.5 centred at `head_at`.
eng::Vec3 StepBesideAHead(eng::testing::EngineHarness& h, SpringSkeleton* s, eng::Vec3 head_at) {
  eng::Object* head = h.rt().CreateObject("head");
  head->GetTransform().SetPosition(head_at);
  SpringCollider c;
  c.Radius = 0.5f;
  c.transform = head;
  s->mSpringColliders.push_back(c);
  SpringBone& b = s->mSpringBones[0];
  b.UpdateSpring(1, eng::Vec3(0.0f), 0.4f, 0.0f, s->SpringColliders());
  return b.mCurrReferencePos;
}

TEST_F(SpringTest, ATipInsideAColliderIsPushedToItsSurfaceThenBackToItsLength) {
  SpringSkeleton* s = Hanging();
  // Pushed to (0.3 - 0.55, -1, 0), then onto the unit sphere around the bone.
  ExpectNear(StepBesideAHead(*this, s, {0.3f, -1, 0}), eng::Normalize(eng::Vec3(-0.25f, -1, 0)));
  ExpectNear(s->mSpringBones[0].mPrevReferencePos, {0, -1, 0});
}

TEST_F(SpringTest, ATipOutsideTheCollidersReachIsLeftWhereItIs) {
  SpringSkeleton* s = Hanging();
  ExpectNear(StepBesideAHead(*this, s, {0.8f, -1, 0}), {0, -1, 0});  // 0.8 away; reach 0.05 + 0.5
}

TEST_F(SpringTest, SetScaleMultipliesEveryRadiusAgainAtEachCall) {
  SpringSkeleton* s = Hanging();
  s->mSpringColliders.push_back(SpringCollider{});
  s->SetScale(0.5f);
  s->SetScale(0.5f);
  EXPECT_FLOAT_EQ(s->SpringBones()[0].Radius, 0.05f / 4);
  EXPECT_FLOAT_EQ(s->SpringColliders()[0].Radius, 0.5f / 4);
}

TEST_F(SpringTest, DisabledBonesStayInTheirRestRotationWhileTheTipMoves) {
  SpringSkeleton* s = Hanging({0.01f, 0, 0});
  s->SetEnable(false);
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_TRUE(eng::ApproxEqual(bone->GetTransform().LocalRotation(), eng::Quat(1, 0, 0, 0))) << i;
  }
  EXPECT_GT(s->SpringBones()[0].mCurrReferencePos.x, 0.0f) << "still simulated";
  s->SetEnable(true);
  Frames(1);
  EXPECT_FALSE(eng::ApproxEqual(bone->GetTransform().LocalRotation(), eng::Quat(1, 0, 0, 0)));
}

TEST_F(SpringTest, ChangeSpringForcesItsRatioOnEverySkeletonBelow) {
  SpringSkeleton* s = Hanging();
  auto* other = rt().CreateObject("other", &s->GetObject())->AddComponent<SpringSkeleton>();
  auto* change = s->GetObject().AddComponent<ChangeSpring>();
  Frames(1);
  EXPECT_FLOAT_EQ(s->DynamicRatio, 0.3f);
  EXPECT_FLOAT_EQ(other->DynamicRatio, 0.3f);
  EXPECT_EQ(change->skeleton.size(), 2u);
  s->DynamicRatio = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(s->DynamicRatio, 0.3f) << "again every frame";
}

TEST_F(SpringTest, ASkeletonFromContentTakesItsRestPoseOnceItsReferencesAreResolved) {
  eng::testing::TempFolder root;
  std::ofstream(root / "Hair.template.json") << R"({"name": "Hair", "components": [{"type": "SpringSkeleton",
      "Gravity": [0, 0, 0],
      "mSpringBones": [{"transform": "Hair/Bone", "FixTransform": "Hair/Bone/Tip", "Radius": 0.1}],
      "mSpringColliders": [{"transform": "Hair/Head", "Radius": 0.2}]}],
    "children": [{"name": "Bone", "children": [{"name": "Tip", "position": [0, -2, 0]}]},
                 {"name": "Head", "position": [5, 0, 0]}]})";
  eng::Resources::Of(rt()).SetRoot(root.Path());
  eng::Object* hair = eng::Instantiate(rt(), "Hair");
  ASSERT_NE(hair, nullptr);
  auto* s = hair->GetComponent<SpringSkeleton>();
  ASSERT_EQ(s->SpringBones().size(), 1u);
  EXPECT_FLOAT_EQ(s->SpringBones()[0].mInitialSpringLength, 2.0f);
  ExpectNear(s->SpringBones()[0].mInitialLocalRecover, {0, -1, 0});
  EXPECT_FLOAT_EQ(s->SpringBones()[0].Radius, 0.1f);
  EXPECT_EQ(s->SpringColliders()[0].transform.Get(), hair->FindChild("Head"));
}

}  // namespace
