#pragma once
// PhotoPose: what the photo scene's prince and princess share. Every pose is a value of
// the animator integer "eat" (100 idle, 101 walking, 205 + i taking single pose i, 200 + i
// holding it, 210 + i leaving it, 11 + i couple pose i and -(11 + i) its hold between
// repeats). A drag walks the character to the floor point under the finger; a single pose
// is taken again after the walk; a couple pose repeats until another value is set.
//
// Each character keeps one waiting routine (the hold after taking a pose, or the pause
// between two couple-pose repeats). It is stopped whenever "eat" is set by any other way, so
// a pose never comes back after a drag, a cancel, a walk or a partner's reset.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class CustomAnimator;
class CustomSubScroll;
class DragObject;
class PhotoPose;
namespace eng {
class NavAgent;
class Object;
}  // namespace eng

// The photo scene's character components (PhotoPrince, PhotoPrincess) as their poses,
// the partner and the pose events reach them.
class PhotoPoser {
 public:
  virtual ~PhotoPoser() = default;
  virtual PhotoPose& Pose() = 0;
  // The scene data of the character.
  virtual unsigned WalkLayer() const = 0;
  virtual CustomSubScroll* SubScroll() const = 0;
  // The character component on `object`, or none.
  static PhotoPoser* Of(eng::Object* object);
};

// Where the twins differ.
struct PhotoPoseTraits {
  const char* who;           // for the log
  const char* arrowOwner;    // the object whose child "arrow" is the walk arrow; null: its own
  const char* partnerPath;
  eng::Vec3 couplePlace;
  bool repostClearedOnDragBegin;  // during a couple pose
  bool repostClearedOnDragStep;   // during a couple pose
  bool waitIsStateLength;         // else the base layer's clip count, as seconds
};

class PhotoPose {
 public:
  static constexpr int kIdle = 100;
  static constexpr int kWalk = 101;
  static constexpr int kNoPose = -10;
  static constexpr int kCoupleContent = 3;  // the couple poses' key in the sub-list's choices
  static constexpr float kCoupleRepeatPause = 0.5f;
  static constexpr float kArrowPulse = 0.5f;
  static constexpr const char* kParameter = "eat";

  PhotoPose(eng::Component& owner, const PhotoPoseTraits& traits) : owner_(owner), traits_(traits) {}

  void Start();
  void RegistAgent();
  void TakePhoto(int index);
  void CancelTakePhoto(int index);
  void GroupPhoto(int index);
  void ReturnAnimation(int num);
  void GoIdle(int num, bool isStop);
  bool DragBegin(DragObject* sender);
  bool OnDragMove(DragObject* sender, eng::Vec2 delta);
  bool TouchEnd(DragObject* sender);

  // Sets "eat" (stopping the waiting routine); `then` runs once the new state has played.
  void SetEat(int value, std::function<void()> then = {});
  // The current "eat" (idle without an animator).
  int Eat() const;
  static bool IsCouplePose(int eat) { return (eat >= 11 && eat <= 15) || (eat <= -11 && eat >= -15); }

  int rePostIndex = kNoPose;
  bool isGoOn = false;
  eng::Ref<CustomAnimator> ani;
  eng::Ref<DragObject> drag;
  eng::Ref<eng::NavAgent> agent;
  eng::Ref<eng::Object> arrow;
  eng::Ref<eng::Object> partner;
  eng::Ref<eng::Object> doubleScroll;
  eng::Quat coupleRotation{1.0f, 0.0f, 0.0f, 0.0f};

 private:
  void Wait(float seconds, std::function<void()> then);
  void StopWait();
  float PoseWait() const;
  void ArrowOff();

  eng::Component& owner_;
  PhotoPoseTraits traits_;
  eng::RoutineId wait_ = 0;
  bool registered_ = false;
};
