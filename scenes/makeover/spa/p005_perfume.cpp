/*
 * Runs a bottle's spray countdown and shows it as the fill of a child sprite. SetPerfumeEnable
 * starts or stops a value tween that writes through SetFill, and its completion raises
 * OnPerfumeFinish.
 */
#include "scenes/makeover/spa/p005_perfume.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_sprite.h"

void P005Perfume::OnCreate() {
  mTimeProgress = eng::Ref<eng::Object>(GetObject().FindChild(kProgressName));
  if (!mTimeProgress) eng::LogError("P005: no \"" + GetObject().GetName() + "/" + kProgressName + "\"");
}

// A missing bar or sprite reads as 0, the same as an empty one.
float P005Perfume::Fill() const {
  eng::Object* bar = mTimeProgress.Get();
  eng::UiSprite* sprite = bar ? bar->GetComponent<eng::UiSprite>() : nullptr;
  return sprite ? sprite->FillAmount() : 0.0f;
}

void P005Perfume::SetFill(float value) {
  eng::Object* bar = mTimeProgress.Get();
  if (eng::UiSprite* sprite = bar ? bar->GetComponent<eng::UiSprite>() : nullptr) sprite->SetFillAmount(value);
}

void P005Perfume::SetPerfumeEnable(bool isEnable) {
  // Completion leaves mIsRuning set, so a finished bottle must be disabled before it can count
  // again.
  if (isEnable == mIsRuning) return;
  mIsRuning = isEnable;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Object* bar = mTimeProgress.Get();
  SetFill(1.0f);
  if (bar) tweens.Kill(bar, eng::TweenMatch::Id);
  if (!isEnable) {
    if (bar) bar->SetActive(false);
    return;
  }
  if (bar) bar->SetActive(true);
  // The fill falls evenly: 2 s into the 5 s count it stands at 1 - 2/5 = 0.6.
  eng::Ref<P005Perfume> self(this);
  // The count runs without a sprite too, so a bottle missing its bar can still finish.
  tweens.Value<float>([self](float v) { if (self) self->SetFill(v); }, 1.0f, 0.0f, kSprayTime)
      .SetEase(eng::Ease::Linear)
      .SetId(bar ? eng::TweenId(bar) : eng::TweenId(this))
      .OnComplete([self] {
        if (self) self->OnPerfumeFinish.Invoke(self.Get());
      });
}
