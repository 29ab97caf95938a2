#pragma once
// Turns a head and two eyes towards the target within angle limits. Bones come in pairs: the
// head and a reference bone marking where it looks (entries 0 and 1), then each eye with its
// reference (2 and 3, 4 and 5). It evaluates every frame; its look-at weight rises towards 1
// while playing and falls to 0 when stopped, at IKTransitionSpeed per second.

#include "toolkit/ik/ik_processor.h"

namespace VnIK {

class IKLookAt : public IKProcessor {
  ENG_COMPONENT(IKLookAt, IKProcessor)
 public:
  static void Describe(eng::TypeBuilder<IKLookAt>& b);

  float AngleLimit = 45;
  float EyesAngleLimit = 30;
  float Tolerance = 0;
  float EyesTolerance = 15;
  float IKTransitionSpeed = 5;
  bool HeadIKUpdate = true;
  bool EyesIKUpdate = false;

  IKSolver* GetIKSolver() override { return nullptr; }
  void OnUpdateIK() override;
  // Stops; a target object's place becomes the fixed target, so the look fades out there.
  void Stop() override;
  // The turns of one update at full weight and speed: the bones jump to their limited look.
  void LookAtImmediate();
  float LookAtIKWeight() const { return mLookAtIKWeight; }

 protected:
  void OnStart() override;
  float mLookAtIKWeight = 0;

 private:
  void TurnAll(float weight, float speed);
  // Turns pair (bone, bone + 1); a pair missing from the list or the scene is skipped.
  void Turn(std::size_t bone, eng::Vec3 target, float weight, float limit, float tolerance, float speed);
};

}  // namespace VnIK
