#pragma once
// DragObject: makes one object pressable, draggable and clickable by one touch of the widget
// toolkit. Under a UI root (widget mode) drag steps move the local position by the finger's
// movement in UI units; elsewhere (scene mode) the finger is projected onto background
// colliders named or layered "DragObjectCollider" and the object follows at its own depth.
// A press takes the touch, raises the subtree's depths, saves the transform and plays a
// small press effect; a release tweens back home. Seven events let owners veto the default
// of their moment (the last handler's result counts; none counts as false).

#include <limits>

#include "engine/core/result_multicast.h"
#include "engine/core/runtime.h"
#include "engine/math/types.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_touch_dispatch.h"

namespace eng {
class Camera;
struct TouchRecord;
class UiRoot;
}  // namespace eng

class DragObject : public eng::Component {
  ENG_COMPONENT(DragObject, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<DragObject>& b);

  using EventTouchBegin = eng::ResultMulticast<DragObject*>;
  using EventTouchEnd = eng::ResultMulticast<DragObject*>;
  using EventMoveBegin = eng::ResultMulticast<DragObject*>;
  using EventMoveEnd = eng::ResultMulticast<DragObject*>;
  using EventMoving = eng::ResultMulticast<DragObject*, eng::Vec2>;
  using EventGoBack = eng::ResultMulticast<DragObject*>;
  using EventClick = eng::ResultMulticast<DragObject*>;

  // The name and layer name of the background colliders of scene-mode drags.
  static constexpr const char* kBackgroundName = "DragObjectCollider";
  static constexpr int kNoTouch = eng::kNoTouchId;
  // Duration of one smoothing step.
  static constexpr float kSmoothStep = 0.15f;

  eng::Vec3 TouchEffectPositionBy{0.0f, 0.0f, 0.0f};
  eng::Vec3 TouchEffectScaleBy{0.1f, 0.1f, 0.0f};
  eng::Vec3 TouchEffectRotationBy{0.0f, 0.0f, 0.0f};  // degrees
  float EffectDuration = 0.3f;  // go-back and removal; the press effect takes half
  int TouchIncreaseZorder = 1;  // 0: no depth changes at all
  bool CanDragMove = true;
  bool NoTouchEffect = false;
  eng::Ease TouchEffectEaseType = eng::Ease::Linear;
  int Tag = 0;                   // the owner's; never read here
  bool IsSmoothMove = false;     // drag steps move a target the object follows
  eng::Ref<eng::Object> TagGo;   // the owner's; never read here

  EventTouchBegin OnTouchBegin;  // true: no press effect
  EventTouchEnd OnTouchEnd;      // true: the object stays where it was released
  EventMoveBegin OnMoveBegin;
  EventMoveEnd OnMoveEnd;
  EventMoving OnMoving;          // true: this step does not move the object
  EventGoBack OnGoBack;
  EventClick OnClick;

  // Toolkit messages.
  void OnPress(bool isPressed);
  void OnDragStart();
  void OnDrag(eng::Vec2 delta);  // screen pixels since the previous step
  void OnDragEnd();

  eng::Vec3 StartPos() const { return mStartPos; }
  void SetStartPos(eng::Vec3 p) { mStartPos = p; }
  eng::Quat StartRotation() const { return mStartRotation; }
  void SetStartRotation(eng::Quat q) { mStartRotation = q; }
  eng::Vec3 StartScale() const { return mStartScale; }
  void SetStartScale(eng::Vec3 s) { mStartScale = s; }
  int TouchId() const { return mTouchID; }

  void GoBack(bool isRemoveEf = true) { GoBack(EffectDuration, 0.0f, isRemoveEf); }
  // Tweens back to the start transform after `delay`; the depths go down when it ends.
  void GoBack(float duration, float delay, bool isRemoveEf = true);
  // Drops the owned touch: the toolkit sends it here no more. Returns the id held before.
  int RemoveEventFocus();
  // Takes over the toolkit's current touch (or the touch `touchID`) as if it pressed here.
  void OccupyEventFocus();
  void OccupyEventFocus(int touchID);
  // Drops the touch, slides by `offset`, fades out and is destroyed after EffectDuration.
  void RemoveSelf(eng::Vec3 offset = eng::Vec3(0.0f));
  // The smooth target := the finger's point in the parent's space (z 0 in the world).
  void RunToTouchPos();
  void SetRealPos(eng::Vec3 pos) { mRealPosition = pos; }
  eng::Vec3 RealPos() const { return mRealPosition; }
  void SaveCurrentTransform();
  void SetStartTransform(eng::Vec3 startPos, eng::Quat startRotation, eng::Vec3 startScale);
  // Raises or lowers every widget depth of go's subtree by TouchIncreaseZorder.
  void IncreaseZorder(eng::Object* go, bool isPositive);
  // True while no go-back runs.
  bool IsGoback() const { return mIsGobackEnd; }
  // The hit of any collider under the finger, (0, 0, 0) when nothing is hit: in widget mode
  // what the toolkit's UI camera would press, in scene mode the nearest physics hit.
  eng::Vec3 CalcHitPosInWorld();

 protected:
  void OnCreate() override;

  virtual void SuperAwake() {}
  virtual void OnNotityPress(bool isPressed);
  virtual void OnNotifyDragStart();
  virtual void OnNotifyDrag(eng::Vec2 delta, bool isWidget = true);
  virtual void OnNotifyDragEnd();
  virtual void OnNotifyClick();
  virtual void OnNotifyGoBack();

  void OnToolGoback();
  float CalcGameObjectScaleFactorIn3D();
  void DoTouchToolEffect();
  eng::Vec3 CalculateTouchPointInWorld(bool& isHit);

 private:
  bool WidgetMode() const;
  // The message being delivered belongs to the owned touch.
  bool OwnsCurrentTouch() const;
  eng::UiRoot* RootForDrag() const;
  eng::TouchRecord* CurrentRecord() const;
  // The click test: the finger over the object's own toolkit collider, or over one of its
  // physics colliders through the main camera.
  bool FingerOverWidget(eng::Vec2 screen) const;
  bool FingerOverBody(eng::Vec2 screen) const;
  eng::Camera* UiCameraOrNone() const;
  eng::Camera* MainCameraOrNone() const;
  // Finishes, then stops, the single tweens bound to the object's transform.
  void FinishBoundTweens();
  void StopBoundTweens();
  // Glides to mRealPosition over kSmoothStep; a glide under way takes the new target at its end.
  void SmoothFollow(bool local);
  // Hands the record's press, drag and release to this object.
  void TakeRecord(eng::TouchRecord& rec);

  eng::Vec3 mStartPos{0.0f};
  eng::Quat mStartRotation{0.0f, 0.0f, 0.0f, 0.0f};
  eng::Vec3 mStartScale{1.0f};
  int mTouchID = kNoTouch;
  bool mIsGobackEnd = true;
  eng::Vec3 mDrag3DObjectLastPosInWorld{0.0f};
  float mScaleFactor = 0.0f;
  eng::Vec3 mRealPosition{0.0f};
  // Whether the press path's depth raise is standing: a press during a go-back adds none,
  // and a go-back lowers only a standing raise, and only once its finger has gone.
  bool depth_raised_ = false;
  eng::TweenHandle smooth_glide_;
};
