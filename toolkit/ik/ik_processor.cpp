/*
 * Supplies what the chain components have in common: picking the target point, running the solver
 * and warning about bones it had to skip. While playing, OnUpdateIK calls Solve, which hands the
 * bones to the derived class's solver with the weight, target, pass count and frame time. The
 * solver turns the bones in place, so nothing but the skip count comes back.
 */
#include "toolkit/ik/ik_processor.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/ik/rotation_limit.h"

namespace VnIK {

void IKProcessor::Describe(eng::TypeBuilder<IKProcessor>& b) {
  b.Field("Weight", &IKProcessor::Weight)
      .Field("IterationNum", &IKProcessor::IterationNum)
      .Field("IKTailPos", &IKProcessor::IKTailPos)
      .Field("IKTailTarget", &IKProcessor::IKTailTarget)
      .Field("TargetType", &IKProcessor::TargetType)
      .Field("Bones", &IKProcessor::Bones);
}

void IKProcessor::ResetBonesDefaultLocalRotation() {
  for (Bone& bone : Bones) {
    eng::Object* o = bone.Trans.Get();
    if (o == nullptr) continue;
    if (auto* limit = o->GetComponent<RotationLimit>()) limit->SetDefaultLocalRotation();
  }
}

eng::Vec3 IKProcessor::TargetPoint() const {
  const eng::Object* target = IKTailTarget.Get();
  if (TargetType != IKTailType::Position && target != nullptr) return target->GetTransform().Position();
  return IKTailPos;
}

float IKProcessor::FrameTime() const { return GetRuntime().GetClock().DeltaTime(); }

// One flag serves all texts: after the first report a different text is dropped as well, which
// keeps a per-frame condition from flooding the log.
void IKProcessor::ReportOnce(const std::string& text) {
  if (reported_) return;
  reported_ = true;
  eng::Log::Current().Write(eng::LogLevel::Warning, text, GetName());
}

void IKProcessor::Solve() {
  IKSolver* solver = GetIKSolver();
  // A null solver is legitimate: IKLookAt returns one and turns its bones itself. A single bone
  // would be a tail with nothing to turn.
  if (solver == nullptr || Bones.size() < 2) return;
  if (solver->Update(Bones, Weight, TargetPoint(), IterationNum, FrameTime()) > 0)
    ReportOnce("IKProcessor: a bone of \"" + GetName() + "\" has no length (its tail sits on it); it is left as it is");
}

void IKProcessor::OnUpdateIK() {
  if (mIsPlaying) Solve();
}

}  // namespace VnIK
