/*
 * Turns up to three bones towards a target point, each paired with the bone after it in Bones,
 * whose position marks where it is looking. TurnAll passes pair 0 and then pairs 2 and 4 to Turn,
 * which limits the turn and eases from the LastRotation it stored before. OnUpdateIK does this
 * each frame with a weight that rises while playing and falls after Stop.
 */
#include "toolkit/ik/ik_look_at.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace VnIK {

namespace {
constexpr float kPairSpeed = 10;
// Any speed this high covers the whole way in one frame; an immediate look takes the whole way
// outright, so that it also works between frames (where the frame time reads 0).
constexpr float kImmediateSpeed = 100000;
}  // namespace

void IKLookAt::Describe(eng::TypeBuilder<IKLookAt>& b) {
  b.Field("AngleLimit", &IKLookAt::AngleLimit)
      .Field("EyesAngleLimit", &IKLookAt::EyesAngleLimit)
      .Field("Tolerance", &IKLookAt::Tolerance)
      .Field("EyesTolerance", &IKLookAt::EyesTolerance)
      .Field("IKTransitionSpeed", &IKLookAt::IKTransitionSpeed)
      .Field("HeadIKUpdate", &IKLookAt::HeadIKUpdate)
      .Field("EyesIKUpdate", &IKLookAt::EyesIKUpdate);
}

void IKLookAt::OnStart() {
  // Gives the pairs' first bones a starting LastRotation, because Turn blends from it on its first
  // call.
  for (std::size_t i = 0; i < Bones.size() && i <= 4; i += 2)
    if (eng::Object* o = Bones[i].Trans.Get()) Bones[i].LastRotation = o->GetTransform().Rotation();
}

void IKLookAt::OnUpdateIK() {
  TurnAll(mLookAtIKWeight, kPairSpeed);
  const float step = FrameTime() * IKTransitionSpeed;
  // At weight 0 the wanted rotation is the current one, so after Stop the bones ease back to the
  // pose they are given.
  mLookAtIKWeight = mIsPlaying ? std::min(1.0f, mLookAtIKWeight + step) : std::max(0.0f, mLookAtIKWeight - step);
}

// Leaves mLookAtIKWeight unchanged, so the next OnUpdateIK goes on with its own weight.
void IKLookAt::LookAtImmediate() { TurnAll(1.0f, kImmediateSpeed); }

void IKLookAt::Stop() {
  mIsPlaying = false;
  if (const eng::Object* target = IKTailTarget.Get()) {
    // The position must be copied before the reference is cleared, so that the last target point
    // is kept while the weight falls.
    IKTailPos = target->GetTransform().Position();
    IKTailTarget = nullptr;
  }
}

void IKLookAt::TurnAll(float weight, float speed) {
  const eng::Vec3 target = TargetPoint();
  if (HeadIKUpdate) Turn(0, target, weight, AngleLimit, Tolerance, speed);
  if (EyesIKUpdate) {
    Turn(2, target, weight, EyesAngleLimit, EyesTolerance, speed);
    Turn(4, target, weight, EyesAngleLimit, EyesTolerance, speed);
  }
}

void IKLookAt::Turn(std::size_t index, eng::Vec3 target, float weight, float limit, float tolerance, float speed) {
  if (index + 1 >= Bones.size()) return;
  Bone& bone = Bones[index];
  eng::Object* b = bone.Trans.Get();
  const eng::Object* r = Bones[index + 1].Trans.Get();
  if (b == nullptr || r == nullptr) return;
  eng::Transform& t = b->GetTransform();
  const eng::Vec3 look = r->GetTransform().Position() - t.Position();
  const eng::Vec3 wanted = target - t.Position();
  if (eng::SqrMagnitude(look) <= 0.0f) {
    ReportOnce("IKLookAt: the reference bone of \"" + b->GetName() + "\" sits on it, so it has no direction to turn");
    return;
  }
  const float angle = eng::Angle(look, wanted);
  // With tolerance 5 and limit 30, an angle of 50 allows min(45, 30) = 30, and an angle of 3
  // allows no turn. The weight acts separately: 0.5 asks for 25 of the 50, which is within the 30.
  const float turn = std::min(std::max(0.0f, angle - tolerance), limit);
  const eng::Quat current = t.Rotation();
  const eng::Quat aimed = eng::FromToRotation(look, wanted) * current;
  const eng::Quat limited = eng::RotateTowards(current, eng::Slerp(current, aimed, weight), turn);
  // The share of the remaining way covered this frame: Weight 1, a frame of 0.02 and speed 10 give
  // 0.2. Capping it at 1 keeps a long frame from overshooting.
  const float share = speed >= kImmediateSpeed ? 1.0f : std::min(1.0f, Weight * FrameTime() * speed);
  const eng::Quat result = eng::Slerp(bone.LastRotation, limited, share);
  t.SetRotation(result);
  bone.LastRotation = result;
}

}  // namespace VnIK
