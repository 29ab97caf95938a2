#pragma once
// AnimationCamera: keeps the camera at a height, a horizontal distance and an angle about the
// vertical axis around a look point on its target and looks at it, easing towards that goal
// after every frame while OpenSmooth is on. Named scripted moves run the four values between
// two ranges over a duration (through a curve when it has keys) on a normalised timer of the
// camera's object, then their follow-up moves, then one completion; named target presets set
// or shift the values in one step.
//
// Angle A = 180 puts the camera at -x of the look point, A = 90 at -z: the goal is
// P + (0, H, 0) + (D cos A, 0, -D sin A). Height and distance are clamped at every placement;
// the angle never is.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/cameras/animation_options.h"
#include "characters/cameras/camera_ranges.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "framework/timers/ed_callbacks.h"
#include "framework/behaviours/small_behaviours.h"

class AnimationCamera : public BehaviourBase {
  ENG_COMPONENT(AnimationCamera, BehaviourBase)
 public:
  static void Describe(eng::TypeBuilder<AnimationCamera>& b);

  eng::Ref<eng::Object> Target;
  eng::Vec3 TargetOffset{0.0f};  // in the target's local frame
  ValueOfFloats Height{0, 10, 8};
  ValueOfFloats Distance{0, 12, 12};
  ValueOfFloats Angle{-180, 0, 180};  // degrees; Value is never clamped
  bool OpenSmooth = true;
  float SmoothFactor = 1;    // easing rate per second
  bool CameraCanMove = true;  // false: only the view direction follows
  bool WatchMode = false;     // behind the target along its facing, Angle ignored
  RAnimationOption animationList;
  RAnimationTargetOption animationTargetList;

  // Runs the first move named `name`, its follow-up moves, then `overCall` once. A name with
  // no move logs "NO ANIMATION" + name and calls `overCall` before returning. A later move
  // stops this one: its completion never comes.
  void DoAnimation(const std::string& name, ED_Void overCall = nullptr, bool openSmooth = false);
  // Applies the first preset named `name`; none logs "NO ANIMATION" (without the name, unlike
  // DoAnimation) and changes nothing.
  void DoAnimationTarget(const std::string& name);
  // Plays random moves one after the other without end, none twice before all have played
  // (`set` records the indices used). The list is `tempList`, or the moves when none. An
  // empty list, or an entry with no move of its name, logs an error and ends the chain.
  void RandomAni(std::shared_ptr<std::set<int>> set, std::shared_ptr<const std::vector<AnimationOption>> tempList = {});
  // Puts the camera on its goal at once (no clamping, no easing) and looks at the look point.
  void Reach();
  // Tweens the camera to `dest`'s position and rotation; `callback` when the rotation ends.
  // The camera's running tweens are killed first, without completing.
  void MoveCamera(eng::Object* dest, float duration, ED_Void callback = nullptr, eng::Ease ease = eng::Ease::Linear);

 protected:
  void OnStart() override;
  void OnAfterFrame() override;

  eng::Vec3 mLastTargetPos{0.0f};

 private:
  // One placement with easing rate `dt` x SmoothFactor (the frame or the fixed step).
  void Place(float dt);
  eng::Vec3 LookPoint() const;
  eng::Vec3 Goal(eng::Vec3 look) const;
  // Starts `move`, calling `done` when its timer passes 1.
  void StartMove(FAnimationOption& move, ED_Void done);
  // Follow-up `index` of the move at `moveIndex` of the list, then the next, then `overCall`.
  void RunFollowUp(std::size_t moveIndex, std::size_t index, ED_Void overCall);
};
