#pragma once
// The bones of an inverse-kinematics chain and the solvers that pose them. A chain lists its
// root first; its last bone is the tail that reaches for the target.

#include <span>
#include <tuple>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "framework/data/record_field.h"

namespace VnIK {

struct Bone {
  eng::Ref<eng::Object> Trans;
  float Weight = 1;  // this bone's share of every step
  eng::Quat LastRotation{1.0f, 0.0f, 0.0f, 0.0f};    // world rotation kept from the last result
  eng::Quat MotionRotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation of the animated pose

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("Trans", &Bone::Trans), RecordMember("Weight", &Bone::Weight));
  }
};

class IKSolver {
 public:
  virtual ~IKSolver() = default;
  // Poses the chain towards `target`: iterationNum passes, each step scaled by the frame time
  // `deltaTime`. Returns the number of bones skipped for having no length (their tail side
  // sits on them), so that the caller can report them.
  virtual int Update(std::span<Bone> bones, float weightScale, eng::Vec3 target, int iterationNum,
                     float deltaTime) = 0;
};

// Cyclic coordinate descent: every bone but the tail, tail side first, turns a frame-time share
// of the way towards aiming the tail at the target, then its rotation limit applies.
class IKSolverCCD : public IKSolver {
 public:
  int Update(std::span<Bone> bones, float weightScale, eng::Vec3 target, int iterationNum,
             float deltaTime) override;
};

}  // namespace VnIK
