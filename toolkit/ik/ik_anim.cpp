/*
 * Blends a solved bone chain with the animated pose. While playing, OnUpdateIK saves the animated
 * rotations in MotionRotation, puts LastRotation back as the solver's start, solves, and stores
 * the result in LastRotation for the next frame. After Stop, the same LastRotation is the pose
 * from which the chain eases back to the animation.
 */
#include "toolkit/ik/ik_anim.h"

#include <vector>

#include "engine/math/quaternion.h"

namespace VnIK {

void IKAnim::Describe(eng::TypeBuilder<IKAnim>& b) { b.Method("OnStartPlay", &IKAnim::OnStartPlay); }

void IKAnim::Play(float bufferTime, float delay) {
  if (mIsPlaying) return;
  mPlayIKTime = bufferTime;
  mPlayElapse = 0;
  mIsPlaying = true;
  CancelInvoke("OnStartPlay");
  Invoke("OnStartPlay", delay);
}

void IKAnim::Stop(float bufferTime) {
  CancelInvoke("OnStartPlay");
  if (!mIsPlaying) return;
  mIsPlaying = false;
  mStopIKTime = bufferTime;
  mStopElapse = 0;
}

void IKAnim::OnStartPlay() {
  for (Bone& bone : Bones)
    if (eng::Object* o = bone.Trans.Get()) bone.LastRotation = o->GetTransform().Rotation();
}

// Read before any is set: turning a bone turns the bones below it.
std::vector<eng::Quat> IKAnim::WorldRotations() const {
  // Missing bones keep the identity, so that indices match those of Bones.
  std::vector<eng::Quat> out(Bones.size(), eng::QuatIdentity());
  for (std::size_t i = 0; i < Bones.size(); ++i)
    if (const eng::Object* o = Bones[i].Trans.Get()) out[i] = o->GetTransform().Rotation();
  return out;
}

void IKAnim::OnUpdateIK() {
  const float dt = FrameTime();
  if (mIsPlaying) {
    for (Bone& bone : Bones)
      if (eng::Object* o = bone.Trans.Get()) bone.MotionRotation = o->GetTransform().Rotation();
    for (Bone& bone : Bones)
      if (eng::Object* o = bone.Trans.Get()) o->GetTransform().SetRotation(bone.LastRotation);
    Solve();
    // A buffer time of 0 goes straight to the else branch, which also avoids dividing by 0. With
    // 0.3, an elapsed time of 0.15 gives t = 0.5, halfway between the animated and solved
    // rotations.
    if (mPlayElapse < mPlayIKTime) {
      const float t = mPlayElapse / mPlayIKTime;
      const std::vector<eng::Quat> solved = WorldRotations();
      for (std::size_t i = 0; i < Bones.size(); ++i) {
        eng::Object* o = Bones[i].Trans.Get();
        if (o == nullptr) continue;
        const eng::Quat blended = eng::Slerp(Bones[i].MotionRotation, solved[i], t);
        o->GetTransform().SetRotation(blended);
        Bones[i].LastRotation = blended;
      }
      mPlayElapse += dt;
    } else {
      for (Bone& bone : Bones)
        if (eng::Object* o = bone.Trans.Get()) bone.LastRotation = o->GetTransform().Rotation();
    }
  } else if (mStopElapse < mStopIKTime) {
    // LastRotation stays fixed during the blend out: t = 0 shows the last solved pose, and as t
    // nears 1 the animation takes over. Once the time is up the bones are left alone.
    const float t = mStopElapse / mStopIKTime;
    const std::vector<eng::Quat> animated = WorldRotations();
    for (std::size_t i = 0; i < Bones.size(); ++i)
      if (eng::Object* o = Bones[i].Trans.Get())
        o->GetTransform().SetRotation(eng::Slerp(Bones[i].LastRotation, animated[i], t));
    mStopElapse += dt;
  }
}

}  // namespace VnIK
