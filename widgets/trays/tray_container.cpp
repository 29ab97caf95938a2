/*
 * Runs a tool tray that slides in from the bottom edge, passes its tools' drag events on to its
 * own listeners and can show a looping finger hint. Tools cannot be touched until MoveIn has
 * finished, and lose touch again as soon as MoveOut begins. The finger's resting place is stored
 * in local space, and its world position is worked out again after each slide in, so the hint
 * should be switched on after that.
 */
#include "widgets/trays/tray_container.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_collider.h"
#include "framework/utils/scene_object_utils.h"
#include "widgets/keep_side_widget.h"

void TrayContainer::Describe(eng::TypeBuilder<TrayContainer>& b) {
  b.Field("mTargetFingerPosObj", &TrayContainer::mTargetFingerPosObj);
}

void TrayContainer::OnCreate() {
  eng::Object& go = GetObject();
  mControlRoot = eng::Ref<eng::Object>(YxUtilsSceneObjects::FindGameObjectByName(&go, "ControlRoot"));
  mBgRoot = eng::Ref<eng::Object>(YxUtilsSceneObjects::FindGameObjectByName(&go, "BgRoot"));
  mIsFinish = false;
  if (!mControlRoot) eng::LogError("TrayContainer " + go.GetName() + ": no child \"ControlRoot\"");
  if (!mBgRoot) eng::LogError("TrayContainer " + go.GetName() + ": no child \"BgRoot\"");
  mSideWidget = eng::Ref<KeepSideWidget>(go.AddComponent<KeepSideWidget>());
  mSideWidget->PlaceToSide(eng::AnchorSide::Bottom, false);
  if (mControlRoot) {
    eng::Ref<TrayContainer> self(this);
    for (eng::Object* tool : mControlRoot->Children()) {
      mControlItems.emplace_back(tool);
      auto* drag = tool->AddComponent<DragObject>();
      // The colliders start disabled because the tray is still parked; MoveIn turns them on when
      // the slide ends.
      if (auto* box = tool->GetComponent<eng::UiCollider>()) box->SetEnabled(false);
      drag->IsSmoothMove = true;
      drag->NoTouchEffect = true;
      // Each tool event is passed on with the tool as sender, and the listeners' answer is
      // returned to it. The Ref makes a tool that outlives the tray get false instead of reaching
      // a destroyed object.
      drag->OnTouchBegin.Add([self](DragObject* s) { return self && self->OnTouchBegin.Invoke(s); });
      drag->OnTouchEnd.Add([self](DragObject* s) { return self && self->OnTouchEnd.Invoke(s); });
      drag->OnMoving.Add([self](DragObject* s, eng::Vec2 d) { return self && self->OnMoving.Invoke(s, d); });
      drag->OnGoBack.Add([self](DragObject* s) { return self && self->OnGoBack.Invoke(s); });
    }
  }
  mFingerTip = eng::Ref<eng::Object>(YxUtilsSceneObjects::FindGameObjectByName(mBgRoot.Get(), "finger"));
  if (mFingerTip) {
    mFingerTip->SetActive(false);
    // The resting place is kept on the tray: a loop moves the finger, so a later "on" must
    // not read it from there, and the tray is parked off screen until it slides in.
    mFingerRestLocal = mFingerTip->GetTransform().LocalPosition();
    mFingerOriginPos = mFingerTip->GetTransform().Position();
  } else {
    eng::LogError("TrayContainer " + go.GetName() + ": no \"BgRoot/finger\"");
  }
}

void TrayContainer::SetColliderEnable(bool isEnable) {
  if (!mControlRoot) return;
  for (eng::Object* tool : mControlRoot->Children())
    if (tool->GetComponent<DragObject>())
      if (auto* box = tool->GetComponent<eng::UiCollider>()) box->SetEnabled(isEnable);
}

void TrayContainer::MoveIn(ED_Void callback, float delay) {
  eng::Ref<TrayContainer> self(this);
  mSideWidget->MoveIn(kSlideTime, eng::Ease::InOutBack, [self, callback](KeepSideWidget*) {
    if (self) {
      self->SetColliderEnable(true);
      if (eng::Object* finger = self->mFingerTip.Get()) {
        const eng::Object* holder = finger->Parent();
        // The world position read in OnCreate belonged to the parked tray. With the tray in place,
        // the stored local position gives the right one; a finger without a parent has the same
        // local and world position.
        self->mFingerOriginPos =
            holder ? holder->GetTransform().TransformPoint(self->mFingerRestLocal) : self->mFingerRestLocal;
      }
    }
    // Stands outside the self test, so the caller is told even if the tray was destroyed during
    // the slide.
    if (callback) callback();
  }, delay);
}

void TrayContainer::MoveOut(ED_Void callback, float delay) {
  // Switched off before the slide and not after it, so no tool can be grabbed while the tray is
  // leaving.
  SetColliderEnable(false);
  mSideWidget->MoveOut(kSlideTime, eng::Ease::InOutBack, [callback](KeepSideWidget*) {
    if (callback) callback();
  }, delay);
}

void TrayContainer::SetFingerTipEnable(bool isEnable) {
  if (!mFingerTip) return;
  eng::Object* finger = mFingerTip.Get();
  finger->SetActive(false);
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // The old loop must end before the finger is put back, or it would go on moving it. This also
  // means that switching on twice restarts the hint and never stacks two loops.
  tweens.Kill(finger, eng::TweenMatch::IdOrTarget);
  if (!isEnable) {
    finger->GetTransform().SetPosition(mFingerOriginPos);
    return;
  }
  finger->GetTransform().SetPosition(mFingerOriginPos);
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  if (!mTargetFingerPosObj || !main || !ui || !ui->GetCamera()) {
    eng::LogError("TrayContainer " + GetObject().GetName() + ": the hint needs its target, a main and a UI camera");
    return;
  }
  const eng::Vec3 screen = main->WorldToScreenPoint(mTargetFingerPosObj->GetTransform().Position());
  // The target lives in the main camera's world and the finger in the UI camera's, so the point
  // goes through screen coordinates. Its z is then replaced by the finger's own, which keeps the
  // movement in one plane.
  eng::Vec3 target = ui->GetCamera()->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0.0f));
  target.z = mFingerOriginPos.z;
  LoopHintFinger(finger, mFingerOriginPos, target, kHintWait, kHintMoves);
}

// One round is the wait, the optional callback, then for each pass: show, move, hide and return,
// gap. The round repeats without end, wait and callback included, until the finger's tweens are
// killed. The finger should stand at origin when this is called, since the first pass starts from
// where it is.
void TrayContainer::LoopHintFinger(eng::Object* finger, eng::Vec3 origin, eng::Vec3 target, float wait, int passes,
                                   ED_Void afterWait) {
  eng::TweenManager& tweens = eng::TweenManager::Of(finger->GetRuntime());
  const eng::Ref<eng::Object> ref(finger);
  eng::Sequence& loop = tweens.NewSequence();
  loop.AppendInterval(wait);
  if (afterWait) loop.AppendCallback(std::move(afterWait));
  for (int i = 0; i < passes; ++i) {
    loop.AppendCallback([ref] {
      if (ref) ref->SetActive(true);
    });
    loop.Append(tweens.Move(finger, target, kHintMove));
    loop.AppendCallback([ref, origin] {
      if (!ref) return;
      ref->SetActive(false);
      ref->GetTransform().SetPosition(origin);
    });
    loop.AppendInterval(kHintGap);
  }
  // The finger serves as the id, which lets SetFingerTipEnable find and kill the whole sequence.
  loop.SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Restart).SetId(finger);
}
