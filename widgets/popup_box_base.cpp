/*
 * Runs the show and hide cycle of a modal popup on tweens. Show and Hide check the content, run
 * their begin hook, then hand a guarded completion to the animation of the chosen mode. A tween on
 * the content calls that completion, which runs the end hook before the caller's callback. The
 * mask fades on a tween of its own, and the end of its fade-out sets canClick again. The mode
 * stored by the last show picks the hide animation, and SuperAwake must have found the content
 * before either can run.
 */
#include "widgets/popup_box_base.h"

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/res/instantiate.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_tweens.h"
#include "framework/app/framework_runtime.h"
#include "framework/utils/common.h"

namespace {

// Held by the runtime instead of a global, so the count belongs to one run.
struct PopupCounter {
  int alive = 0;
};

constexpr const char* kEventMaskName = "PopupMenu Event Mask";
constexpr int kEventMaskDepth = 999;
constexpr float kEventMaskSize = 9999.0f;

}  // namespace

void PopupBoxBase::Describe(eng::TypeBuilder<PopupBoxBase>& b) {
  b.Field("mMaskAlpha", &PopupBoxBase::mMaskAlpha);
}

eng::Object* PopupBoxBase::InstantiateUnderUiRoot(std::string_view path) {
  eng::Runtime& rt = FrameworkRuntime();
  eng::Object* ui_root = rt.Find("UI Root");
  eng::Check(ui_root != nullptr,
             "PopupBoxBase: no UI Root for " + std::string(path) + "; it is made at the scene root");
  eng::Object* copy = eng::Instantiate(rt, path, ui_root);
  if (!eng::Check(copy != nullptr, "PopupBoxBase: no template at " + std::string(path))) return nullptr;
  eng::AddChild(ui_root, copy);
  return copy;
}

int PopupBoxBase::PopupCount() { return FrameworkState<PopupCounter>().alive; }

void PopupBoxBase::OnCreate() {
  ++GetRuntime().Service<PopupCounter>().alive;
  // Lets OnDestroy take one off only for an instance that was added here, and only once.
  counted_ = true;
  SuperAwake();
}

void PopupBoxBase::OnStart() { SuperStart(); }

void PopupBoxBase::OnDestroy() {
  if (counted_) --GetRuntime().Service<PopupCounter>().alive;
  counted_ = false;
}

void PopupBoxBase::SuperAwake() {
  eng::Object& self = GetObject();
  eng::Object* content = self.FindChild("content");
  // A missing child is reported but does not stop the setup: without content, Show and Hide refuse
  // later; without a mask, only the fades are skipped.
  eng::Check(content != nullptr, "Need a content in the gameobject!");
  mContent = content;
  mContentWidget = content ? content->GetComponent<eng::UiWidget>() : nullptr;
  eng::Object* mask = self.FindChild("mask");
  eng::UiSprite* mask_sprite = mask ? mask->GetComponent<eng::UiSprite>() : nullptr;
  eng::Check(mask_sprite != nullptr, "Need a mask in the gameobject!");
  mMask = mask_sprite;

  self.SetActive(false);

  eng::UiWidget* blocker = eng::AddWidget<eng::UiWidget>(&self, kEventMaskDepth, kEventMaskName);
  auto* collider = blocker->GetObject().AddComponent<eng::UiCollider>();
  collider->size = eng::Vec3(kEventMaskSize, kEventMaskSize, 0.0f);
  blocker->GetObject().SetActive(true);
  mEventMask = blocker;
}

void PopupBoxBase::Show(ED_Void onshowed, PopupMode mode) {
  if (!eng::Check(mContent.Alive(), "PopupBoxBase: " + GetObject().GetName() + " has no content and cannot be shown"))
    return;
  mPopupMode = mode;
  OnBeginShow();
  eng::Ref<PopupBoxBase> self(this);
  // The end hook goes first, so mIsShowed is already true when the caller's callback runs.
  ED_Void done = Guarded([self, onshowed] {
    self->OnShowedOver();
    if (onshowed) onshowed();
  });
  switch (mode) {
    case PopupMode::ScaleOutback: Show_ScaleOutback(done); break;
    case PopupMode::ScaleOutbackWithAlpha: Show_ScaleOutbackWithAlpha(done); break;
    case PopupMode::RotateMoveWithAlpha: Show_RotateMoveWithAlpha(done); break;
  }
}

void PopupBoxBase::Show(float delay, ED_Void onshowed, PopupMode mode) {
  eng::Ref<PopupBoxBase> self(this);
  // Nothing changes until the timer ends; the content check and the begin hook run only then. The
  // timer targets this component, not the content, so the kill in StopContent leaves it running.
  eng::TweenManager::Of(GetRuntime()).Timer(delay).SetTarget(this).OnComplete([self, onshowed, mode] {
    if (PopupBoxBase* popup = self.Get()) popup->Show(onshowed, mode);
  });
}

void PopupBoxBase::Hide(ED_Void onhide, bool autoDestroy) {
  if (!eng::Check(mContent.Alive(), "PopupBoxBase: " + GetObject().GetName() + " has no content and cannot be hidden"))
    return;
  OnBeginHide();
  eng::Ref<PopupBoxBase> self(this);
  // By the time onhide runs, the popup is switched off and mIsShowed is false. Destruction comes
  // last, so the callback can still use the popup.
  ED_Void done = Guarded([self, onhide, autoDestroy] {
    self->OnHidedOver();
    if (onhide) onhide();
    // The callback may have destroyed the popup already.
    if (autoDestroy && self.Alive()) self->GetRuntime().Destroy(&self->GetObject());
  });
  // A popup hidden before its first show still has the default mode here, ScaleOutback.
  switch (mPopupMode) {
    case PopupMode::ScaleOutback: Hide_ScaleOutback(done); break;
    case PopupMode::ScaleOutbackWithAlpha: Hide_ScaleOutbackWithAlpha(done); break;
    case PopupMode::RotateMoveWithAlpha: Hide_RotateMoveWithAlpha(done); break;
  }
}

void PopupBoxBase::OnBeginShow() {
  Common::PlaySoundEffect("Common:popup");
  if (eng::UiWidget* blocker = mEventMask.Get()) blocker->GetObject().SetActive(true);
  GetObject().SetActive(true);
}

void PopupBoxBase::OnShowedOver() {
  if (eng::UiWidget* blocker = mEventMask.Get()) blocker->GetObject().SetActive(false);
  mIsShowed = true;
}

void PopupBoxBase::OnBeginHide() {
  Common::PlaySoundEffect("Common:close");
  if (eng::UiWidget* blocker = mEventMask.Get()) blocker->GetObject().SetActive(true);
}

void PopupBoxBase::OnHidedOver() {
  GetObject().SetActive(false);
  if (eng::UiWidget* blocker = mEventMask.Get()) blocker->GetObject().SetActive(false);
  mIsShowed = false;
}

void PopupBoxBase::FadeinMask(float duration) {
  // Cleared before the mask check, so a show counts as not clickable even without a mask.
  canClick = false;
  eng::UiSprite* mask = mMask.Get();
  if (!mask) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Drops a fade still running from the last show or hide. A killed fade-out does not complete, so
  // it cannot set canClick to true in the middle of this show.
  tweens.Kill(mask, eng::TweenMatch::Id);
  mask->SetAlpha(0.0f);
  eng::AlphaTo(tweens, mask, mMaskAlpha, duration).SetId(mask).SetEase(eng::Ease::InOutSine);
}

void PopupBoxBase::FadeoutMask(float duration) {
  eng::Ref<PopupBoxBase> self(this);
  eng::UiSprite* mask = mMask.Get();
  // With no fade to wait for, canClick comes back at once; otherwise it would stay false after the
  // first show.
  if (!mask) {
    canClick = true;
    return;
  }
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  tweens.Kill(mask, eng::TweenMatch::Id);
  // The fade starts from the alpha the mask has now. A hide at 0.6 s into a show meets a mask
  // still on its 1 s fade-in and takes it down from there without a jump.
  eng::AlphaTo(tweens, mask, 0.0f, duration).SetId(mask).SetEase(eng::Ease::Linear).OnComplete([self] {
    if (PopupBoxBase* popup = self.Get()) popup->canClick = true;
  });
}

bool PopupBoxBase::StopContent(bool alpha) {
  eng::Object* content = mContent.Get();
  if (!content) return false;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Scale, move and rotate tweens are found by their target, the content, while alpha tweens are
  // found by the widget set as their id. The completion goes with the killed tween, so a show cut
  // short by a hide never calls its onshowed.
  tweens.Kill(content, eng::TweenMatch::Target);
  if (alpha) {
    if (eng::UiWidget* widget = mContentWidget.Get())
      tweens.Kill(widget, eng::TweenMatch::Id);
    else
      eng::LogError("Need ContentWidget!!!!");
  }
  // Also true when only the widget is missing: the content then still moves, and FadeContent does
  // nothing.
  return true;
}

void PopupBoxBase::FadeContent(float alpha) {
  eng::UiWidget* widget = mContentWidget.Get();
  if (!widget) return;
  eng::AlphaTo(eng::TweenManager::Of(GetRuntime()), widget, alpha, kAlphaTime).SetId(widget).SetEase(eng::Ease::Linear);
}

std::string PopupBoxBase::CurrentButtonName() const {
  eng::UiButton* current = eng::UiButton::Current(GetRuntime());
  return current ? current->GetObject().GetName() : std::string();
}

// Checking the handle here is what lets the completions in Show and Hide use self without a test
// of their own.
ED_Void PopupBoxBase::Guarded(ED_Void done) {
  eng::Ref<PopupBoxBase> self(this);
  return [self, done = std::move(done)] {
    if (self.Alive()) done();
  };
}

// Callers run StopContent first, which proves that the content exists and that no older tween
// works against this one. The scale restarts from 0.3 even if a hide was only half done.
void PopupBoxBase::ScaleContentIn(ED_Void done) {
  eng::Object* content = mContent.Get();
  content->GetTransform().SetLocalScale(eng::Vec3(kHiddenScale));
  eng::TweenManager::Of(GetRuntime()).Scale(content, 1.0f, kShowTime).SetEase(eng::Ease::OutBack).OnComplete(done);
}

// Sets no start value, so a hide in the middle of a show shrinks from the scale reached so far.
void PopupBoxBase::ScaleContentOut(ED_Void done) {
  eng::TweenManager::Of(GetRuntime())
      .Scale(mContent.Get(), kHiddenScale, kShowTime)
      .SetEase(eng::Ease::InBack)
      .OnComplete(done);
}

void PopupBoxBase::Show_ScaleOutback(ED_Void done) {
  if (!StopContent(false)) return;
  ScaleContentIn(done);
  FadeinMask(kMaskShowTime);
}

void PopupBoxBase::Hide_ScaleOutback(ED_Void done) {
  if (!StopContent(false)) return;
  ScaleContentOut(done);
  FadeoutMask(kMaskHideTime);
}

void PopupBoxBase::Show_ScaleOutbackWithAlpha(ED_Void done) {
  if (!StopContent(true)) return;
  // Without this the fade would start from whatever alpha the widget has, such as the template's
  // own on the first show.
  if (eng::UiWidget* widget = mContentWidget.Get()) widget->SetAlpha(0.0f);
  ScaleContentIn(done);
  // Takes 0.5 s against 0.6 s for the scale, so the content is opaque before the completion runs.
  FadeContent(1.0f);
  FadeinMask(kMaskShowTime);
}

void PopupBoxBase::Hide_ScaleOutbackWithAlpha(ED_Void done) {
  if (!StopContent(true)) return;
  ScaleContentOut(done);
  FadeContent(0.0f);
  FadeoutMask(kMaskHideTime);
}

void PopupBoxBase::Show_RotateMoveWithAlpha(ED_Void done) {
  if (!StopContent(true)) return;
  if (eng::UiWidget* widget = mContentWidget.Get()) widget->SetAlpha(0.0f);
  eng::Object* content = mContent.Get();
  eng::Transform& t = content->GetTransform();
  t.SetLocalEulerAngles(eng::Vec3(0.0f, 0.0f, kRotateMoveTilt));
  // Dropped first so that the relative move up ends where the content stood: from y = 100 it is
  // set to -120, then rises 220 back to 100.
  t.SetLocalPosition(t.LocalPosition() - eng::Vec3(0.0f, kRotateMoveDrop, 0.0f));
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  tweens.MoveLocal(content, eng::Vec3(0.0f, kRotateMoveDrop, 0.0f), kShowTime)
      .SetRelative()
      .SetEase(eng::Ease::InOutSine);
  // Waits 0.3 s and turns for 0.3 s, ending together with the 0.6 s move; this is why one
  // completion on the turn is enough for both.
  tweens.RotateLocal(content, eng::Vec3(0.0f), kShowTime / 2, eng::RotateMode::Shortest)
      .SetDelay(kShowTime / 2)
      .SetEase(eng::Ease::InOutSine)
      .OnComplete(done);
  FadeContent(1.0f);
  FadeinMask(kMaskShowTime);
}

void PopupBoxBase::Hide_RotateMoveWithAlpha(ED_Void done) {
  if (!StopContent(true)) return;
  eng::Object* content = mContent.Get();
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  tweens.MoveLocal(content, eng::Vec3(0.0f, -kRotateMoveDrop, 0.0f), kShowTime)
      .SetRelative()
      .SetEase(eng::Ease::InOutSine);
  // The tilt to -5 degrees fills only the second half, from 0.3 s to 0.6 s. It carries the
  // completion, so the popup is not switched off before the tilt is over.
  tweens.RotateLocal(content, eng::Vec3(0.0f, 0.0f, kRotateMoveTilt), kShowTime / 2, eng::RotateMode::Shortest)
      .SetDelay(kShowTime / 2)
      .SetEase(eng::Ease::InOutSine)
      .OnComplete(done);
  FadeContent(0.0f);
  FadeoutMask(kMaskHideTime);
}
