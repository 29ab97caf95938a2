#pragma once
// TrayContainer: the bottom tray holding one step's tools. Every child of "ControlRoot" becomes
// a drag tool whose events the tray passes on (the last subscriber's answer goes back to the
// tool); the tray slides in and out at the bottom edge, switches its tools' touch areas, and
// can loop a hint finger ("BgRoot/finger") from its resting place to a point of the 3D scene.

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "framework/timers/ed_callbacks.h"
#include "widgets/drag_object.h"

class KeepSideWidget;

class TrayContainer : public eng::Component {
  ENG_COMPONENT(TrayContainer, eng::Component)
 public:
  static constexpr float kSlideTime = 0.5f;
  static constexpr float kHintWait = 5.0f;
  static constexpr float kHintMove = 2.5f;
  static constexpr float kHintGap = 0.3f;
  static constexpr int kHintMoves = 3;

  static void Describe(eng::TypeBuilder<TrayContainer>& b);

  DragObject::EventTouchBegin OnTouchBegin;
  DragObject::EventTouchEnd OnTouchEnd;  // true keeps the dropped tool where it is
  DragObject::EventMoving OnMoving;      // true cancels the step
  DragObject::EventGoBack OnGoBack;

  bool mIsFinish = false;  // the scene's
  eng::Ref<eng::Object> mTargetFingerPosObj;

  void MoveIn(ED_Void callback = {}, float delay = 0.0f);
  void MoveOut(ED_Void callback = {}, float delay = 0.0f);
  void SetColliderEnable(bool isEnable);
  void SetFingerTipEnable(bool isEnable);
  // The hint loop, also for a finger of another scene: after `wait` s (then `afterWait`, when
  // given) the finger shows at `origin`, glides to `target` in kHintMove s, hides back at
  // `origin` and rests kHintGap s, `passes` times; eased in-out-sine as a whole, repeated
  // forever, with the finger as the loop's id (killing its tweens ends it).
  static void LoopHintFinger(eng::Object* finger, eng::Vec3 origin, eng::Vec3 target, float wait, int passes,
                             ED_Void afterWait = {});

  const std::vector<eng::Ref<eng::Object>>& ControlItems() const { return mControlItems; }
  eng::Object* FingerTip() const { return mFingerTip.Get(); }
  // The finger's resting world position, as the tray stood when it last finished sliding in.
  eng::Vec3 FingerOriginPos() const { return mFingerOriginPos; }

 protected:
  void OnCreate() override;

 private:
  eng::Ref<eng::Object> mControlRoot;
  eng::Ref<eng::Object> mBgRoot;
  eng::Ref<KeepSideWidget> mSideWidget;
  std::vector<eng::Ref<eng::Object>> mControlItems;
  eng::Ref<eng::Object> mFingerTip;
  eng::Vec3 mFingerOriginPos{0.0f};
  eng::Vec3 mFingerRestLocal{0.0f};  // the finger's place on the tray, before any loop moves it
};
