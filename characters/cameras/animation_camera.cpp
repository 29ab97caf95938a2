/*
 * Scripted moves and presets both write the live Angle, Distance, Height and TargetOffset, and
 * placement turns those into a position and a view. A move resolves its ranges against the live
 * values, snaps to its start, then a scheduler timer interpolates the values and places the camera
 * at each step; the timer's completion starts the next follow-up by index. A preset writes the
 * values once and leaves the motion to the after-frame easing. mLastTargetPos passes from one
 * placement to the next, so an eased view carries on from where it last looked.
 */
#include "characters/cameras/animation_camera.h"


#include "characters/cameras/orbit_placement.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"
#include "engine/tween/tween_manager.h"
#include "framework/utils/game_utils_checks.h"
#include "framework/timers/scheduler_action.h"

namespace {

// Gives the first match or null. The pointer goes into the list's own storage, so it holds only
// until the list changes.
template <class List>
auto* FindNamed(List& list, const std::string& name) {
  for (auto& entry : list)
    if (entry.animationName == name) return &entry;
  // The cast gives both returns the same pointer type, which `auto*` needs. front() is only named
  // inside decltype and never runs, so an empty list is fine.
  return static_cast<decltype(&list.front())>(nullptr);
}

// The working range: the authored one, each end shifted by the current value when its flag is set.
RangeOfFloats Working(const RangeOfFloats& origin, const RangeOfBool& relative, float current) {
  // With 10 to 30 authored, only the Maximum flag set and a current value of 5, the result is 10
  // to 35.
  return {origin.Minimum + (relative.Minimum ? current : 0.0f), origin.Maximum + (relative.Maximum ? current : 0.0f)};
}

DoubleVector Working(const DoubleVector& origin, const RangeOfBool& relative, eng::Vec3 current) {
  return {origin.Minimum + (relative.Minimum ? current : eng::Vec3(0.0f)),
          origin.Maximum + (relative.Maximum ? current : eng::Vec3(0.0f))};
}

}  // namespace

void AnimationCamera::Describe(eng::TypeBuilder<AnimationCamera>& b) {
  b.Field("Target", &AnimationCamera::Target)
      .Field("TargetOffset", &AnimationCamera::TargetOffset)
      .Field("Height", &AnimationCamera::Height)
      .Field("Distance", &AnimationCamera::Distance)
      .Field("Angle", &AnimationCamera::Angle)
      .Field("OpenSmooth", &AnimationCamera::OpenSmooth)
      .Field("SmoothFactor", &AnimationCamera::SmoothFactor)
      .Field("CameraCanMove", &AnimationCamera::CameraCanMove)
      .Field("WatchMode", &AnimationCamera::WatchMode)
      .Field("animationList", &AnimationCamera::animationList)
      .Field("animationTargetList", &AnimationCamera::animationTargetList)
      .Method("Reach", &AnimationCamera::Reach);
}

// Seeds the eased view with the target's position; otherwise the first eased placement would swing
// the view in from the world origin.
void AnimationCamera::OnStart() {
  if (!GameUtilsChecks::ASSERT(Target.Alive(), "target null")) return;
  mLastTargetPos = Target->GetTransform().Position();
}

// A move whose openSmooth is on is placed here as well as by its timer steps. With OpenSmooth off,
// this leaves the transform alone.
void AnimationCamera::OnAfterFrame() {
  if (OpenSmooth) Place(GetRuntime().GetClock().DeltaTime());
}

// Dereferences Target, so callers check it first.
eng::Vec3 AnimationCamera::LookPoint() const { return Target->GetTransform().TransformPoint(TargetOffset); }

// Uses the values as they stand; clamping is left to Place. Distance is measured before Height is
// added, so 12 with a height of 8 leaves the camera about 14.4 from the look point.
eng::Vec3 AnimationCamera::Goal(eng::Vec3 look) const {
  const float d = Distance.Value;
  const eng::Vec3 up(0, Height.Value, 0);
  if (WatchMode) return look + up + eng::Rotate(Target->GetTransform().Rotation(), eng::Vec3(0, 0, -d));
  return look + up + characters::OrbitOffset(d, Angle.Value);
}

void AnimationCamera::Place(float dt) {
  if (!Target) return;
  const eng::Vec3 look = LookPoint();
  eng::Vec3 goal;
  if (CameraCanMove) {
    // The clamped values are written back, so a later relative move or preset starts from the
    // limited value, not from the overshoot.
    Height.Value = eng::Clamp(Height.Value, Height.Minimum, Height.Maximum);
    Distance.Value = eng::Clamp(Distance.Value, Distance.Minimum, Distance.Maximum);
    goal = Goal(look);
  }
  // A step of 0.02 s with SmoothFactor 1 covers 2% of the remaining gap; a product of 1 or more
  // lands on the goal. When the camera may not move, the null pointer keeps the unset goal from
  // being read.
  mLastTargetPos = characters::PlaceOrbit(GetTransform(), CameraCanMove ? &goal : nullptr, look, mLastTargetPos,
                                          OpenSmooth, eng::Clamp01(dt * SmoothFactor));
}

void AnimationCamera::Reach() {
  if (!Target) return;
  const eng::Vec3 look = LookPoint();
  const eng::Vec3 goal = Goal(look);
  // Passing `look` as the last look point too drops the old easing state. A Height of 12 with a
  // maximum of 10 is used as 12 here, and the next Place brings it down to 10.
  mLastTargetPos = characters::PlaceOrbit(GetTransform(), CameraCanMove ? &goal : nullptr, look, look, false, 1);
}

void AnimationCamera::StartMove(FAnimationOption& move, ED_Void done) {
  eng::LogInfo(move.animationName);
  OpenSmooth = move.openSmooth;
  SmoothFactor = move.smoothFactor;
  // Flagged ends build on the live values, so the ranges must be worked out before those values
  // are overwritten below. From angle 170, a range of 0 to 90 with only Minimum flagged turns from
  // 170 to 90.
  move.angle = Working(move.originAngle, move.useAngle, Angle.Value);
  move.distance = Working(move.originDistance, move.useDis, Distance.Value);
  move.height = Working(move.originHeight, move.useHeight, Height.Value);
  move.offset = Working(move.originOffset, move.useOffset, TargetOffset);
  Angle.Value = move.angle.Minimum;
  Distance.Value = move.distance.Minimum;
  Height.Value = move.height.Minimum;
  TargetOffset = move.offset.Minimum;
  // Shows the start pose at once, before any delay runs. It still uses the current Target; the
  // move's own target takes over at the first step.
  Reach();

  // An earlier move's timer would otherwise go on writing the same four values.
  SchedulerAction::stopAllAction(&GetObject());
  // The step works on a copy, so a list changed meanwhile cannot pull the move away.
  auto running = std::make_shared<const FAnimationOption>(move);
  eng::Ref<AnimationCamera> self(this);
  SchedulerAction* timer = SchedulerAction::runAction(
      &GetObject(),
      [self, running](float time) {
        AnimationCamera* me = self.Get();
        if (!me) return;
        float s = running->curve.HasKeys() ? running->curve.Evaluate(time) : time;
        // Clamped after the curve, so a curve that overshoots to 1.2 is held at 1. At 0.25, a
        // distance range of 12 to 4 gives 10.
        s = eng::Clamp01(s);
        if (running->target) me->Target = running->target;
        me->Angle.Value = eng::LerpUnclamped(running->angle.Minimum, running->angle.Maximum, s);
        me->Distance.Value = eng::LerpUnclamped(running->distance.Minimum, running->distance.Maximum, s);
        me->Height.Value = eng::LerpUnclamped(running->height.Minimum, running->height.Maximum, s);
        me->TargetOffset = eng::LerpUnclamped(running->offset.Minimum, running->offset.Maximum, s);
        // With openSmooth off this lands exactly on the interpolated pose; with it on the camera
        // trails behind and may still be short of the end when the timer finishes.
        me->Place(me->GetRuntime().GetClock().DeltaTime());
      },
      move.duration, move.delay);
  if (timer && done) timer->overCall.Add(std::move(done));
}

void AnimationCamera::DoAnimation(const std::string& name, ED_Void overCall, bool openSmooth) {
  // Holds only until StartMove puts the move's own flag in its place, so it matters while uEvent
  // runs or when no move is found.
  OpenSmooth = openSmooth;
  std::vector<AnimationOption>& moves = animationList.List;
  AnimationOption* move = FindNamed(moves, name);
  if (!move) {
    eng::LogError("NO ANIMATION" + name);
    if (overCall) overCall();
    return;
  }
  move->uEvent.Invoke();
  move = FindNamed(moves, name);  // uEvent may have changed the list
  if (!move) {
    eng::LogError("NO ANIMATION" + name);
    if (overCall) overCall();
    return;
  }
  // The completion keeps an index instead of a pointer, because the list may be reallocated while
  // the move runs. If the list is reordered meanwhile, the index picks whatever entry then stands
  // there.
  const std::size_t index = static_cast<std::size_t>(move - moves.data());
  eng::Ref<AnimationCamera> self(this);
  StartMove(moves[index], [self, index, overCall] {
    if (AnimationCamera* me = self.Get()) me->RunFollowUp(index, 0, overCall);
  });
}

// Reads the list afresh for each follow-up. With two of them it is entered with index 0, 1 and 2,
// and the last call finds the end and reports completion; a list that has shrunk ends the same
// way.
void AnimationCamera::RunFollowUp(std::size_t moveIndex, std::size_t index, ED_Void overCall) {
  std::vector<AnimationOption>& moves = animationList.List;
  if (moveIndex >= moves.size() || index >= moves[moveIndex].subList.size()) {
    if (overCall) overCall();
    return;
  }
  // The search below cannot come back empty, as the entry at `index` carries the name itself.
  std::vector<FAnimationOption>& subList = moves[moveIndex].subList;
  // Entries sharing a name all run as the first of that name.
  FAnimationOption* follow = FindNamed(subList, subList[index].animationName);
  eng::Ref<AnimationCamera> self(this);
  StartMove(*follow, [self, moveIndex, index, overCall] {
    if (AnimationCamera* me = self.Get()) me->RunFollowUp(moveIndex, index + 1, overCall);
  });
}

void AnimationCamera::DoAnimationTarget(const std::string& name) {
  AnimationTargetOption* preset = FindNamed(animationTargetList.List, name);
  if (!preset) {
    eng::LogError("NO ANIMATION");
    return;
  }
  preset->uEvent.Invoke();
  preset = FindNamed(animationTargetList.List, name);  // uEvent may have changed the list
  if (!preset) return;
  // Taken even when the preset has no target, which stops placement; a move replaces Target only
  // when its own is set.
  Target = preset->target;
  OpenSmooth = preset->openSmooth;
  SmoothFactor = preset->smoothFactor;
  WatchMode = preset->watchMode;
  // From angle 90, a preset of 30 gives 120 with the flag and 30 without. Nothing is placed here,
  // and a move still running writes over these four values at its next step.
  Angle.Value = preset->usingOriginAngle ? Angle.Value + preset->angle : preset->angle;
  Distance.Value = preset->usingOriginDistance ? Distance.Value + preset->distance : preset->distance;
  Height.Value = preset->usingOriginHeight ? Height.Value + preset->height : preset->height;
  TargetOffset = preset->usingOriginOffset ? TargetOffset + preset->targetOffset : preset->targetOffset;
}

void AnimationCamera::RandomAni(std::shared_ptr<std::set<int>> set,
                                std::shared_ptr<const std::vector<AnimationOption>> tempList) {
  const std::vector<AnimationOption>& list = tempList ? *tempList : animationList.List;
  if (list.empty()) {
    eng::LogError("AnimationCamera.RandomAni: " + GetName() + " has no moves to choose from");
    return;
  }
  // The completion below captures this set, so the record of used indices lasts from one pick to
  // the next.
  if (!set) set = std::make_shared<std::set<int>>();
  // The name is copied because DoAnimation searches with it again after uEvent, which may have
  // changed the list it came from.
  const std::string name = GameUtilsChecks::RandomListNotRepeat(list, *set).animationName;
  // A name with no move would complete at once and pick again from inside its own
  // completion, without end: the chain stops there instead.
  if (!FindNamed(animationList.List, name)) {
    eng::LogError("AnimationCamera.RandomAni: " + GetName() + " has no move \"" + name + "\"; the random moves stop");
    return;
  }
  eng::Ref<AnimationCamera> self(this);
  DoAnimation(name, [self, set, tempList] {
    if (AnimationCamera* me = self.Get()) me->RandomAni(set, tempList);
  }, false);
}

void AnimationCamera::MoveCamera(eng::Object* dest, float duration, ED_Void callback, eng::Ease ease) {
  if (!dest) {
    eng::LogError("AnimationCamera.MoveCamera: " + GetName() + " has no destination");
    return;
  }
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  tweens.Kill(eng::TweenId(&GetObject()), eng::TweenMatch::Target, false);
  tweens.Move(&GetObject(), dest->GetTransform().Position(), duration).SetEase(ease);
  // Both tweens share one duration and ease, so the end of the rotation also marks the arrival.
  eng::Tween& turn = tweens.Rotate(&GetObject(), dest->GetTransform().Rotation(), duration).SetEase(ease);
  if (callback) turn.OnComplete(std::move(callback));
}
