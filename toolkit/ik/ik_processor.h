#pragma once
// The base of the inverse-kinematics components: a chain of bones (root first, the tail last),
// a target (an object, or a fixed point), an overall weight and a number of solver passes.
// After every frame, once animation has posed the skeleton, OnUpdateIK corrects the pose.
// Created not playing.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "toolkit/ik/ik_solver.h"

namespace VnIK {

class IKProcessor : public eng::Component {
  ENG_COMPONENT(IKProcessor, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<IKProcessor>& b);

  enum class IKTailType { Transform = 0, Position = 1 };

  float Weight = 1;
  int IterationNum = 1;
  eng::Vec3 IKTailPos{0.0f};
  eng::Ref<eng::Object> IKTailTarget;
  IKTailType TargetType = IKTailType::Transform;
  std::vector<Bone> Bones;

  virtual void Play() { mIsPlaying = true; }
  virtual void Stop() { mIsPlaying = false; }
  bool IsPlaying() const { return mIsPlaying; }
  // Every bone with a rotation limit takes its current local rotation as the limit's default.
  void ResetBonesDefaultLocalRotation();
  virtual IKSolver* GetIKSolver() = 0;
  virtual void OnUpdateIK();

  // The target object's position (unless the type is Position or there is none), else IKTailPos.
  eng::Vec3 TargetPoint() const;

 protected:
  void OnCreate() override { mIsPlaying = false; }
  void OnAfterFrame() override { OnUpdateIK(); }
  // The solver step over every bone; zero-length bones are reported once.
  void Solve();
  float FrameTime() const;
  // Logs `text` once for this component.
  void ReportOnce(const std::string& text);

  bool mIsPlaying = false;

 private:
  bool reported_ = false;
};

// The chain solved by cyclic coordinate descent.
class IKCCD : public IKProcessor {
  ENG_COMPONENT(IKCCD, IKProcessor)
 public:
  IKSolver* GetIKSolver() override { return &mSolver; }

 protected:
  IKSolverCCD mSolver;
};

}  // namespace VnIK
