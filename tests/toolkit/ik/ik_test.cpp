// Inverse kinematics: the CCD chain per pass, limits inside the chain, the blend in and out
// of IKAnim, and the head and eye turns of IKLookAt.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "engine/testing/engine_test.h"
#include "toolkit/ik/ik_anim.h"
#include "toolkit/ik/ik_look_at.h"
#include "toolkit/ik/rotation_limit_angle.h"
#include "toolkit/toolkit_types.h"

namespace {

using namespace VnIK;
using eng::testing::kFrame;

// Stands for the animation: puts the bone back to identity in every frame, before the IK.
class HoldPose : public eng::Component {
  ENG_COMPONENT(HoldPose, eng::Component)
 protected:
  void OnFrame() override { GetTransform().SetLocalRotation(eng::QuatIdentity()); }
};

float Degrees(eng::Quat q) {
  float degrees = 0;
  eng::Vec3 axis;
  eng::ToAngleAxis(q, degrees, axis);
  return degrees;
}

class IKTest : public eng::testing::EngineTest {
 protected:
  IKTest() { RegisterToolkitTypes(rt().Types()); }

  // A root at the origin with its tail one unit up; the component is added inactive, so the
  // chain can be filled in before it is created.
  template <class T>
  T* Chain(eng::Vec3 target, int iterations = 1) {
    holder = rt().CreateObject("rig");
    holder->SetActive(false);
    root = rt().CreateObject("root");
    tail = rt().CreateObject("tail", root);
    tail->GetTransform().SetLocalPosition({0, 1, 0});
    auto* ik = holder->AddComponent<T>();
    ik->TargetType = IKProcessor::IKTailType::Position;
    ik->IKTailPos = target;
    ik->IterationNum = iterations;
    ik->Bones = {Bone{root, 1}, Bone{tail, 1}};
    holder->SetActive(true);
    return ik;
  }
  // The root's turn, read off where the tail points (finer than a quaternion's angle).
  float RootAngle() const {
    const eng::Vec3 d = tail->GetTransform().Position() - root->GetTransform().Position();
    return std::atan2(d.x, d.y) * eng::kRad2Deg;
  }

  eng::Object* holder = nullptr;
  eng::Object* root = nullptr;
  eng::Object* tail = nullptr;
};

TEST_F(IKTest, ATwoBoneChainTurnsAFrameTimeShareOfTheWayEachPass) {
  for (int iterations : {1, 4}) {
    SCOPED_TRACE(iterations);
    auto* ik = Chain<IKCCD>({1, 0, 0}, iterations);
    Frames(1);
    EXPECT_FLOAT_EQ(RootAngle(), 0.0f);  // not playing yet
    ik->Play();
    Frames(1);
    float expected = 0;
    for (int pass = 0; pass < iterations; ++pass) expected += (90.0f - expected) * kFrame;
    EXPECT_NEAR(RootAngle(), expected, 1e-3f);
    // It turns towards the target: the tail leans to +x.
    EXPECT_GT(tail->GetTransform().Position().x, 0.0f);
    ik->Stop();
    Frames(3);
    EXPECT_NEAR(RootAngle(), expected, 1e-3f);
  }
}

TEST_F(IKTest, AChainReachesItsTargetWithinTheBonesLimits) {
  auto* ik = Chain<IKCCD>({1, 0, 0});
  ik->Play();
  Frames(600);
  EXPECT_NEAR(tail->GetTransform().Position().x, 1.0f, 1e-3f);

  // Three bones with a bend in them reach a point they can reach.
  auto* three = Chain<IKCCD>({1.2f, 1.0f, 0.5f}, 2);
  eng::Object* end = rt().CreateObject("end", tail);
  end->GetTransform().SetLocalPosition({0, 1, 0});
  tail->GetTransform().SetLocalRotation(eng::QuatAngleAxis(30, {0, 0, 1}));
  three->Bones.push_back(Bone{end, 1});
  three->Play();
  Frames(1800);
  EXPECT_TRUE(eng::ApproxEqual(end->GetTransform().Position(), eng::Vec3(1.2f, 1.0f, 0.5f), 1e-3f))
      << end->GetTransform().Position().x << "," << end->GetTransform().Position().y << ","
      << end->GetTransform().Position().z;

  auto* limited = Chain<IKCCD>({1, 0, 0});
  auto* limit = root->AddComponent<RotationLimitAngle>();
  limit->axis = {0, 1, 0};
  limit->limit = 30;
  limited->Play();
  Frames(600);
  EXPECT_NEAR(RootAngle(), 30.0f, 1e-2f);
}

TEST_F(IKTest, BadChainsAreReportedAndLeftWithoutNaN) {
  auto* ik = Chain<IKCCD>({1, 0, 0});
  tail->GetTransform().SetLocalPosition({0, 0, 0});
  ik->Play();
  Frames(3);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "has no length"));
  EXPECT_EQ(log().Count(eng::LogLevel::Warning), 1u);
  EXPECT_TRUE(std::isfinite(root->GetTransform().Rotation().w));
  EXPECT_FLOAT_EQ(RootAngle(), 0.0f);

  ik->Bones.resize(1);
  Frames(1);
  ik->Bones.clear();
  Frames(1);
  EXPECT_FLOAT_EQ(RootAngle(), 0.0f);
}

TEST_F(IKTest, IKAnimBlendsInOverItsBufferTimeAndBackOutWhenStopped) {
  auto* ik = Chain<IKAnim>({1, 0, 0});
  root->AddComponent<HoldPose>();
  ik->Play();
  EXPECT_TRUE(ik->IsInvoking("OnStartPlay"));
  Frames(1);
  EXPECT_FLOAT_EQ(RootAngle(), 0.0f);  // blend 0: the animated pose

  // Each frame solves one step on from the last result, shown as far as the blend has come.
  float last = 0;
  int frame = 1;
  for (; frame * kFrame < 0.3f - 1e-4f; ++frame) {
    const float solved = last + (90.0f - last) * kFrame;
    const float shown = solved * (frame * kFrame / 0.3f);
    Frames(1);
    ASSERT_NEAR(RootAngle(), shown, 2e-3f) << "frame " << frame;
    last = shown;
  }
  for (int more = 0; more < 3; ++more) {
    const float solved = last + (90.0f - last) * kFrame;
    Frames(1);
    ASSERT_NEAR(RootAngle(), solved, 2e-3f);  // fully the solved pose
    last = solved;
  }

  ik->Stop();
  const float held = last;
  for (int k = 0; k < 18; ++k) {
    Frames(1);
    EXPECT_NEAR(RootAngle(), held * (1.0f - k * kFrame / 0.3f), 2e-3f) << "frame " << k;
  }
  Frames(1);
  EXPECT_FLOAT_EQ(RootAngle(), 0.0f);  // back to the animation
  EXPECT_FALSE(ik->IsInvoking("OnStartPlay"));
}

class LookAtTest : public IKTest {
 protected:
  // A head at the origin looking along +z at its reference, and two eyes likewise.
  IKLookAt* Head(eng::Vec3 target, int eyes = 2) {
    parts.clear();
    holder = rt().CreateObject("face");
    holder->SetActive(false);
    auto* look = holder->AddComponent<IKLookAt>();
    look->TargetType = IKProcessor::IKTailType::Position;
    look->IKTailPos = target;
    for (int part = 0; part <= eyes; ++part) {
      eng::Object* b = rt().CreateObject("part");
      b->GetTransform().SetPosition(kFace + eng::Vec3(part * 0.1f, 0, 0));
      eng::Object* r = rt().CreateObject("ref", b);
      r->GetTransform().SetLocalPosition({0, 0, 1});
      look->Bones.push_back(Bone{b, 1});
      look->Bones.push_back(Bone{r, 1});
      parts.push_back(b);
    }
    holder->SetActive(true);
    return look;
  }
  float Turn(int part) const { return Degrees(parts[part]->GetTransform().Rotation()); }
  // A point 10 units from the head, `degrees` about y off its look.
  static eng::Vec3 Off(float degrees) {
    return kFace + eng::Rotate(eng::QuatAngleAxis(degrees, {0, 1, 0}), {0, 0, 10});
  }
  static constexpr eng::Vec3 kFace{2, 1, -1};

  std::vector<eng::Object*> parts;
};

TEST_F(LookAtTest, TheHeadStaysInsideItsToleranceAndTurnsAtMostItsLimit) {
  auto* look = Head(Off(8));
  look->Tolerance = 10;
  look->Play();
  Frames(60);
  EXPECT_FLOAT_EQ(Turn(0), 0.0f);

  auto* far = Head(Off(80));
  far->LookAtImmediate();
  EXPECT_NEAR(Turn(0), 45.0f, 1e-2f);
  EXPECT_FLOAT_EQ(far->LookAtIKWeight(), 0.0f);
  EXPECT_FLOAT_EQ(Turn(1), 0.0f);  // the eyes are off by default
}

TEST_F(LookAtTest, TheWeightRampsAndAStoppedLookFadesOutWhereTheTargetWas) {
  auto* look = Head(Off(30));
  eng::Object* target = rt().CreateObject("target");
  target->GetTransform().SetPosition(Off(30));
  look->TargetType = IKProcessor::IKTailType::Transform;
  look->IKTailTarget = target;
  look->Play();
  Frames(6);
  EXPECT_NEAR(look->LookAtIKWeight(), 6 * kFrame * 5, 1e-5f);
  Frames(60);
  EXPECT_FLOAT_EQ(look->LookAtIKWeight(), 1.0f);
  EXPECT_GT(Turn(0), 25.0f);

  look->Stop();
  EXPECT_EQ(look->IKTailTarget.Get(), nullptr);
  EXPECT_TRUE(eng::ApproxEqual(look->IKTailPos, Off(30), 1e-5f));
  target->GetTransform().SetPosition(Off(-30));  // no longer followed
  Frames(11);
  EXPECT_GT(look->LookAtIKWeight(), 0.0f);
  Frames(1);
  EXPECT_NEAR(look->LookAtIKWeight(), 0.0f, 1e-6f);
  EXPECT_GT(Turn(0), 25.0f);
}

TEST_F(LookAtTest, EachFrameTheHeadCoversASixthOfItsTurnAtFullWeight) {
  auto* look = Head(Off(0));
  look->Play();
  Frames(15);  // the weight is 1
  look->IKTailPos = Off(40);
  Frames(1);
  // Weight 1 x 1/60 s x speed 10 of the 40 degrees.
  EXPECT_NEAR(Turn(0), 40.0f / 6.0f, 1e-2f);
}

TEST_F(LookAtTest, EyesTurnWithinTheirOwnLimitsAndMissingPairsAreSkipped) {
  auto* look = Head(Off(80));
  look->EyesIKUpdate = true;
  look->LookAtImmediate();
  EXPECT_NEAR(Turn(1), 30.0f, 0.5f);
  EXPECT_NEAR(Turn(2), 30.0f, 0.5f);

  auto* oneEye = Head(Off(80), 1);
  oneEye->EyesIKUpdate = true;
  oneEye->LookAtImmediate();
  Frames(2);
  EXPECT_NEAR(Turn(1), 30.0f, 0.5f);

  auto* headOnly = Head(Off(80), 0);
  headOnly->Bones.pop_back();  // the head's reference is missing too
  headOnly->EyesIKUpdate = true;
  headOnly->Play();
  Frames(2);
  EXPECT_FLOAT_EQ(Turn(0), 0.0f);
}

}  // namespace
