#include "toolkit/ik/ik_solver.h"

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"
#include "toolkit/ik/rotation_limit.h"

namespace VnIK {

namespace {
constexpr float kNoLength = 1e-12f;
}

int IKSolverCCD::Update(std::span<Bone> bones, float weightScale, eng::Vec3 target, int iterationNum,
                        float deltaTime) {
  const int n = static_cast<int>(bones.size());
  if (n < 2) return 0;
  eng::Object* tail = bones[n - 1].Trans.Get();
  if (tail == nullptr) return 0;
  // Turning a bone that holds the tail carries the tail about the bone's position, so in a
  // chain the tail is followed through each turn rather than recomputed down the hierarchy.
  bool chained = true;
  for (int j = 0; j < n - 1; ++j)
    if (const eng::Object* bone = bones[j].Trans.Get(); bone != nullptr && !tail->IsChildOf(bone)) chained = false;
  int skipped = 0;
  for (int pass = 0; pass < iterationNum; ++pass) {
    eng::Vec3 tailPos = tail->GetTransform().Position();
    for (int j = n - 2; j >= 0; --j) {
      eng::Object* bone = bones[j].Trans.Get();
      if (bone == nullptr) continue;
      eng::Transform& t = bone->GetTransform();
      if (!chained) tailPos = tail->GetTransform().Position();
      const eng::Vec3 p = t.Position();
      const eng::Vec3 toTail = tailPos - p;
      const eng::Vec3 toTarget = target - p;
      if (eng::SqrMagnitude(toTail) < kNoLength) {
        ++skipped;
        continue;
      }
      if (eng::SqrMagnitude(toTarget) < kNoLength) continue;  // the target sits on the bone
      const eng::Quat current = t.Rotation();
      const eng::Quat aimed = eng::FromToRotation(toTail, toTarget) * current;
      eng::Quat turned = eng::Slerp(current, aimed, eng::Clamp01(bones[j].Weight * weightScale * deltaTime));
      t.SetRotation(turned);
      if (auto* limit = bone->GetComponent<RotationLimit>()) {
        limit->Apply();
        turned = t.Rotation();
      }
      tailPos = p + eng::Rotate(turned * eng::Inverse(current), toTail);
    }
  }
  return skipped;
}

}  // namespace VnIK
