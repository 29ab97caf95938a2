/*
 * Simulates spring bones and turns them after the animation. SpringSkeleton takes each bone's rest
 * pose on creation, then steps the bones in list order after each frame, passing them the shared
 * gravity, scales and colliders. The rest pose must be taken first, since a step starts from its
 * rotation, direction and length. ChangeSpring overrides the skeletons' dynamic ratio from
 * outside.
 */
#include "toolkit/spring_skeleton.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/math/noise.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace VENKO {

// Both reference points start at the tip, so the first step begins without velocity. The bone is
// also switched on, so a SetEnable(false) has to come after this.
void SpringBone::ResetPosture() {
  eng::Object* bone = transform.Get();
  eng::Object* tip = FixTransform.Get();
  if (!bone || !tip) return;
  mInitialLocalRotation = bone->GetTransform().LocalRotation();
  mInitialLocalRecover = eng::Normalize(tip->GetTransform().LocalPosition());
  const eng::Vec3 tip_position = tip->GetTransform().Position();
  mInitialSpringLength = glm::distance(bone->GetTransform().Position(), tip_position);
  mCurrReferencePos = mPrevReferencePos = tip_position;
  IsEnable = true;
}

void SpringBone::UpdateSpring(float dynamicRatio, eng::Vec3 gravity, float dragScale, float StiffnessScale,
                              std::span<const SpringCollider> colliders) {
  const float r = DynamicRatio * dynamicRatio;
  eng::Object* bone_object = transform.Get();
  // Returns before the rotation is reset, so the bone keeps its animated pose and the tip's stored
  // points stand still.
  if (r <= 0 || !bone_object) return;
  eng::Transform& bone = bone_object->GetTransform();
  // Last frame's turn is undone first; otherwise the rest direction would be measured from an
  // already bent bone and the turns would add up.
  bone.SetLocalRotation(mInitialLocalRotation);

  const eng::Vec3 origin = bone.Position();
  const eng::Vec3 force = gravity + (mPrevReferencePos - mCurrReferencePos) * Drag * dragScale +
                          eng::Rotate(bone.Rotation(), mInitialLocalRecover) * Stiffness * StiffnessScale;
  // Verlet step: the velocity is the difference of the last two points. With points 0.9 and 1.0,
  // Drag 1 and dragScale 0.4, the tip moves on by 0.1 - 0.04 = 0.06.
  eng::Vec3 p = mCurrReferencePos + (mCurrReferencePos - mPrevReferencePos) + force;
  const auto keep_length = [&] { p = origin + eng::Normalize(p - origin) * mInitialSpringLength; };
  keep_length();
  for (const SpringCollider& collider : colliders) {
    const eng::Object* sphere = collider.transform.Get();
    if (!sphere) continue;
    const eng::Vec3 centre = sphere->GetTransform().Position();
    const float reach = Radius + collider.Radius;
    const eng::Vec3 away = p - centre;
    if (glm::dot(away, away) < reach * reach) {
      p = centre + eng::Normalize(away) * reach;
      // Pushing out changes the length, so it is restored at once. The next collider tests the
      // point as this one left it, which makes the list order matter.
      keep_length();
    }
  }
  mPrevReferencePos = mCurrReferencePos;
  mCurrReferencePos = p;

  if (!IsEnable) return;
  const eng::Vec3 aim = bone.TransformVector(mInitialLocalRecover);
  const eng::Quat turn = eng::FromToRotation(aim, p - origin);
  const eng::Quat current = bone.Rotation();
  // The ratio blends only the visible turn, not the simulation: 0.3 turns the bone part of the way
  // to the tip, 1 or more all the way.
  bone.SetRotation(eng::Nlerp(current, turn * current, std::clamp(r, 0.0f, 1.0f)));
}

void SpringSkeleton::Describe(eng::TypeBuilder<SpringSkeleton>& b) {
  b.Field("Gravity", &SpringSkeleton::Gravity)
      .Field("RandomGravity", &SpringSkeleton::RandomGravity)
      .Field("RandomGravitySpeed", &SpringSkeleton::RandomGravitySpeed)
      .Field("StiffnessScale", &SpringSkeleton::StiffnessScale)
      .Field("DynamicRatio", &SpringSkeleton::DynamicRatio)
      .Field("DragScale", &SpringSkeleton::DragScale)
      .Field("mSpringColliders", &SpringSkeleton::mSpringColliders)
      .Field("mSpringBones", &SpringSkeleton::mSpringBones);
}

void SpringSkeleton::SetEnable(bool isEnable) {
  for (SpringBone& bone : mSpringBones) bone.IsEnable = isEnable;
}

void SpringSkeleton::SetScale(float scale) {
  for (SpringBone& bone : mSpringBones) bone.Radius *= scale;
  for (SpringCollider& collider : mSpringColliders) collider.Radius *= scale;
}

void SpringSkeleton::OnCreate() {
  for (SpringBone& bone : mSpringBones) bone.ResetPosture();
}

void SpringSkeleton::OnAfterFrame() {
  const float t = GetRuntime().GetClock().Time() * RandomGravitySpeed;
  // Subtracting 0.5 lets the random part act both ways: a noise value of 0.7 adds 0.2 of
  // RandomGravity, one of 0.3 takes 0.2 away.
  const eng::Vec3 gravity = Gravity + RandomGravity * (eng::PerlinNoise(t, 0.0f) - 0.5f);
  for (SpringBone& bone : mSpringBones) bone.UpdateSpring(DynamicRatio, gravity, DragScale, StiffnessScale, mSpringColliders);
}

void ChangeSpring::Describe(eng::TypeBuilder<ChangeSpring>& b) { b.Field("destDynamic", &ChangeSpring::destDynamic); }

// The list is rebuilt from the hierarchy at each call, so skeletons added below later are reached
// too, and a ratio set elsewhere is overwritten.
void ChangeSpring::Apply() {
  skeleton.clear();
  for (SpringSkeleton* s : GetObject().GetComponentsInChildren<SpringSkeleton>()) {
    skeleton.emplace_back(s);
    if (s->DynamicRatio != destDynamic) s->DynamicRatio = destDynamic;
  }
}

}  // namespace VENKO
