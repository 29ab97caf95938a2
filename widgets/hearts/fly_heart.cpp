/*
 * Runs a heart's flight as a chain of tweens, each step started by the completion of the one
 * before: Show, Fly, Hide, Land. CreateHeart checks the root and the bar, copies the template,
 * adds the component and starts the chain. OnCreate must have found the sprite and the destination
 * by then, since the later steps use only those stored references. The bar's value changes only in
 * Land, at the very end.
 */
#include "widgets/hearts/fly_heart.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/ui_widget.h"
#include "framework/app/framework_runtime.h"
#include "framework/utils/common.h"
#include "framework/utils/scene_object_utils.h"
#include "widgets/hearts/heart_progress_bar.h"
#include "widgets/yx_gui_tools.h"

namespace {

eng::UiWidget* WidgetOf(const eng::Ref<eng::Object>& o) { return o ? o->GetComponent<eng::UiWidget>() : nullptr; }

}  // namespace

void FlyHeart::Describe(eng::TypeBuilder<FlyHeart>& b) {
  b.Method("Show", &FlyHeart::Show).Method("Hide", &FlyHeart::Hide);
}

void FlyHeart::CreateHeart(float value, ED_Void_F callback) {
  eng::Object* root = YxGuiTools::GetActiveUIRootGameObject();
  if (!root) {
    eng::LogError("FlyHeart.CreateHeart: no active \"UI Root\"");
    return;
  }
  eng::Runtime& rt = root->GetRuntime();
  auto* bar_object = rt.Find(HeartProgressBar::kObjectName);
  HeartProgressBar* bar = bar_object ? bar_object->GetComponent<HeartProgressBar>() : nullptr;
  // Checked before the template is copied, so a missing bar leaves no stray heart under the root.
  if (!bar) {
    eng::LogError("FlyHeart.CreateHeart: no active \"HeartProgressBar\" with its bar");
    return;
  }
  eng::Object* copy = YxUtilsSceneObjects::InstantiatePrefab(kTemplatePath, root, true);
  if (!copy) {
    eng::LogError("FlyHeart.CreateHeart: no template at \"" + std::string(kTemplatePath) + "\"");
    return;
  }
  auto* heart = copy->AddComponent<FlyHeart>();
  // Assigned only after AddComponent, so OnCreate must not depend on the callback or the value.
  heart->mOnHide = callback;
  heart->mValue = value;
  // The report lives as long as the bar; it holds the callback and the bar, not the heart.
  if (callback) {
    const eng::Ref<HeartProgressBar> shown(bar);
    // Each call with a callback adds another handler to the bar and none is taken off here: after
    // two such hearts, one finished change makes two calls. The reference is tested at call time
    // because the bar may have gone.
    bar->changeFinish.Add([callback, shown] {
      if (shown) callback(shown->GetCurProgressBarValue());
    });
  }
  heart->Show();
}

void FlyHeart::OnCreate() {
  eng::Object& self = GetObject();
  eng::Object* bar_object = GetRuntime().Find(HeartProgressBar::kObjectName);
  if (bar_object) {
    mHeartProgressBar = bar_object->GetComponent<HeartProgressBar>();
    // The destination is read once, in world space; a bar that moves later is not followed.
    mDestPos = bar_object->GetTransform().Position();
  }
  mHeart = YxUtilsSceneObjects::FindGameObjectByName(&self, kHeartName);
  if (!mHeart) {
    eng::LogError("FlyHeart: \"" + self.GetName() + "\" has no child \"" + kHeartName + "\"");
    return;
  }
  // White with zero alpha, so the fade in Show changes the alpha alone and not the tint.
  if (eng::UiWidget* w = WidgetOf(mHeart)) w->SetColor(eng::Color(1, 1, 1, 0));
  mTrail = YxUtilsSceneObjects::FindGameObjectByName(mHeart.Get(), kTrailName);
  if (mTrail) mTrail->SetActive(false);
}

void FlyHeart::Show() {
  eng::UiWidget* w = WidgetOf(mHeart);
  // Without a sprite widget the chain does not start, so Land is not reached through it and the
  // bar is not raised.
  if (!w) return;
  // The tween's callback may run after the component has gone, so it holds a reference to test
  // instead of a bare this. Fly and Hide do the same.
  const eng::Ref<FlyHeart> self(this);
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::ColorTo(tweens, w, eng::Color(1, 1, 1, 1), kFadeInTime).SetEase(eng::Ease::InOutSine).OnComplete([self] {
    if (self) self->Fly();
  });
}

void FlyHeart::Fly() {
  if (mTrail) mTrail->SetActive(true);
  const eng::Ref<FlyHeart> self(this);
  eng::TweenManager::Of(GetRuntime())
      .Move(mHeart.Get(), mDestPos, kFlyTime)
      .SetEase(eng::Ease::InOutSine)
      .OnComplete([self] {
        if (self) self->Hide();
      });
}

void FlyHeart::Hide() {
  Common::PlaySoundEffect(kArriveSound);
  if (mTrail) mTrail->SetActive(false);
  eng::UiWidget* w = WidgetOf(mHeart);
  if (!w) return;
  const eng::Ref<FlyHeart> self(this);
  // The target is transparent black, so the sprite darkens as it fades: halfway in value it is
  // (0.5, 0.5, 0.5, 0.5).
  eng::ColorTo(eng::TweenManager::Of(GetRuntime()), w, eng::Color(0, 0, 0, 0), kFadeOutTime)
      .SetEase(eng::Ease::OutSine)
      .OnComplete([self] {
        if (self) self->Land();
      });
}

void FlyHeart::Land() {
  // The bar and the value are copied out first so that nothing is read from this component after
  // its object has been handed to Destroy.
  const eng::Ref<HeartProgressBar> bar = mHeartProgressBar;
  const float value = mValue;
  GetRuntime().Destroy(&GetObject());
  if (bar) bar->IncreaseValue(value);
}
